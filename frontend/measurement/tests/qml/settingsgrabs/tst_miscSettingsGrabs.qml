import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15

// The miscellaneous settings page as the device settings menu shows it, in English and in German,
// and the audit trail's export target page it shares with the other exports.
Item {
    id: window
    width: 1024
    height: 600

    FakeMiscSettings { id: misc }
    Rectangle { anchors.fill: parent; color: "#ffffff" }
    // The page where the device settings menu shows it, right of the tabs.
    StackView { id: stack; x: 300; width: 724; height: 552 }

    TestCase {
        name: "MiscSettingsGrabs"
        when: windowShown

        function init() {
            misc.reset()
            _context.set("_miscSettings", misc)
            stack.clear(StackView.Immediate)
        }
        function cleanup() {
            stack.clear(StackView.Immediate)
            _catalogue.use("en_US")
        }
        function save(name) {
            wait(200)
            waitForRendering(stack.currentItem)
            const image = grabImage(window)
            verify(image.width > 0)
            if (_artifactsDir !== "") image.save(_artifactsDir + "/" + name + ".png")
        }

        function test_miscSettings_data() {
            return [{ tag: "en", language: "en_US" }, { tag: "de", language: "de_DE" }]
        }
        function test_miscSettings(data) {
            verify(_catalogue.use(data.language))
            misc.temperatureUnitModel.selectedIndex = 1
            misc.manualTemperatureMin = "32.0"
            misc.manualTemperatureMax = "140.0"
            misc.manualTemperature = 77
            stack.push("qrc:/tessaro/qml/Settings/subView/MiscSettings.qml", { "mainStackView": stack }, StackView.Immediate)
            save("miscSettings-" + data.tag)
        }
        function test_auditTrailExportTarget_data() {
            return [{ tag: "en", language: "en_US" }, { tag: "de", language: "de_DE" }]
        }
        function test_auditTrailExportTarget(data) {
            verify(_catalogue.use(data.language))
            const component = Qt.createComponent("qrc:/tessaro/qml/Extensions/AuditTrailExportHandler.qml")
            const handler = component.createObject(window)
            handler.handleExport(stack)
            tryCompare(stack, "busy", false)
            save("auditTrailExportTarget-" + data.tag)
        }
    }
}
