import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15

// The miscellaneous settings page over a fake controller, the device settings' entry that opens
// it and the audit trail's export handler.
Item {
    id: window
    width: 1024
    height: 600

    FakeMiscSettings { id: misc }
    StackView { id: stack; anchors.fill: parent }
    Item { id: home }

    TestCase {
        name: "MiscSettings"
        when: windowShown

        function init() {
            misc.reset()
            _context.set("_miscSettings", misc)
            stack.clear(StackView.Immediate)
            stack.push(home, {}, StackView.Immediate)
        }
        function cleanup() {
            tryCompare(stack, "busy", false)
            stack.clear(StackView.Immediate)
            _context.set("_miscSettings", null)
        }
        function openPage() {
            const page = stack.push("qrc:/tessaro/qml/Settings/subView/MiscSettings.qml",
                                    { "mainStackView": stack }, StackView.Immediate)
            waitForRendering(page)
            return page
        }
        // An extension document made as the start-up makes it.
        function make(url) {
            const component = Qt.createComponent(url)
            compare(component.status, Component.Ready, component.errorString())
            const made = component.createObject(window)
            verify(made)
            return made
        }
        function choose(control, index) {
            mouseClick(findChild(control, "selectionBox"))
            const popup = control.selectionPopup
            tryVerify(function() { return popup.opened })
            waitForRendering(popup.listView)
            mouseClick(popup.listView.itemAtIndex(index))
            tryVerify(function() { return !popup.visible })
        }

        function test_opensWithTheStoredValues() {
            misc.temperatureUnitModel.selectedIndex = 1
            misc.barometricPressureUnitModel.selectedIndex = 2
            misc.externalCalibrationModel.selectedIndex = 1
            misc.manualTemperature = 77
            const page = openPage()
            compare(misc.calls[0], ["fetch"])
            compare(page.unitSelection.selectionBoxText, "\u00B0F")
            compare(page.externalSelection.selectionBoxText, "Not Accepted")
            compare(page.pressureSelection.selectionBoxText, "inHg")
            compare(page.manualTemperatureInput.contentText, "77.0")
            verify(page.manualTemperatureInput.title.indexOf("\u00B0F") >= 0, page.manualTemperatureInput.title)
        }

        // A unit choice converts the shown temperature and its range at once; nothing is stored.
        function test_unitChoiceConvertsTheManualTemperature() {
            misc.manualTemperature = 20
            const page = openPage()
            choose(page.unitSelection, 1)
            verify(misc.calls.some(function(call) { return call[0] === "convert" && call[1] === "FARANHEIT" }))
            compare(page.manualTemperatureInput.contentText, "68.0")
            verify(page.manualTemperatureInput.titleView.indexOf("32.0") >= 0, page.manualTemperatureInput.titleView)
            verify(page.manualTemperatureInput.titleView.indexOf("140.0") >= 0)
            verify(!misc.calls.some(function(call) { return call[0] === "update" }))
        }

        function test_applyStoresTheChoices_data() {
            return [
                { tag: "stored", ok: true, depth: 1, errorShown: false },
                { tag: "refused", ok: false, depth: 2, errorShown: true }
            ]
        }
        function test_applyStoresTheChoices(data) {
            misc.saveOk = data.ok
            const page = openPage()
            choose(page.pressureSelection, 1)
            choose(page.externalSelection, 1)
            page.manualTemperatureInput.contentText = "21.5"
            page.footerApplyClicked()
            const update = misc.calls.filter(function(call) { return call[0] === "update" })
            compare(update.length, 1)
            compare(update[0], ["update", "CELCIUS", 21.5, "NOT_ACCEPTED", "MMHG"])
            compare(stack.depth, data.depth)
            if (data.errorShown) tryCompare(page.errorPopup, "opened", true)
            if (data.errorShown) page.errorPopup.close()
        }

        // Typed on the field's keyboard: an accepted entry shows and is stored as the number it
        // stands for; a refused one keeps the keyboard's Apply off and says why.
        function test_typedManualTemperature_data() {
            return [
                { tag: "point zero", typed: ".0", shown: "0.0", stored: 0 },
                { tag: "zero", typed: "0.0", shown: "0.0", stored: 0 },
                { tag: "whole", typed: "25", shown: "25.0", stored: 25 },
                { tag: "trailing point", typed: "7.", shown: "7.0", stored: 7 },
                { tag: "top", typed: "60.0", shown: "60.0", stored: 60 },
                { tag: "point", typed: ".", error: "Please enter a valid interval [0.0 - 60.0]" },
                { tag: "negative", typed: "-5.5", error: "Please enter a valid interval [0.0 - 60.0]" },
                { tag: "above", typed: "60.5", error: "Please enter a valid interval [0.0 - 60.0]" },
                { tag: "two decimals", typed: "5.25", error: "Max 1 decimal places allowed." }
            ]
        }
        function test_typedManualTemperature(data) {
            const page = openPage()
            const field = page.manualTemperatureInput
            mouseClick(field.textInputBox)
            const popup = field.textEditPopup
            tryVerify(function() { return popup.opened })
            const box = popup.textInputBox
            box.clear()
            for (let i = 0; i < data.typed.length; ++i) keyClick(data.typed[i])
            compare(box.text, data.typed)
            if (data.error) {
                verify(popup.hasValidationError)
                compare(popup.validationErrorMessage, data.error)
                popup.cancelTextEdit()
                compare(field.contentText, "25.0")
                return
            }
            verify(!popup.hasValidationError)
            popup.applyTextEdit()
            compare(field.contentText, data.shown)
            verify(page.footerApplyButton.enabled)
            page.footerApplyClicked()
            const update = misc.calls.filter(function(call) { return call[0] === "update" })
            compare(update, [["update", "CELCIUS", data.stored, "ACCEPTED", "MBAR"]])
        }

        function test_outOfRangeTemperatureBlocksApply() {
            const page = openPage()
            verify(page.footerApplyButton.enabled)
            page.manualTemperatureInput.contentText = "75.0"
            verify(!page.footerApplyButton.enabled)
        }

        // Cancel leaves the stored record in charge again, also after a unit choice.
        function test_cancelReadsTheStoredRecordAgain() {
            const page = openPage()
            choose(page.unitSelection, 1)
            misc.calls = []
            page.footerCancelClicked()
            compare(misc.calls, [["fetch"]])
            compare(stack.depth, 1)
        }

        function test_deviceSettingsListTheProductPage() {
            const extensions = make("qrc:/tessaro/qml/Extensions/SettingsExtensions.qml")
            compare(extensions.count, 1)
            compare(extensions.get(0).componentFileName, "qrc:/tessaro/qml/Settings/subView/MiscSettings.qml")
            compare(extensions.get(0).controlName, "Miscellaneous")
            verify(!extensions.get(0).objectName)
        }

        function test_auditTrailExportOpensTheTargetPage() {
            const handler = make("qrc:/tessaro/qml/Extensions/AuditTrailExportHandler.qml")
            verify(typeof handler.handleExport === "function")
            handler.handleExport(stack)
            tryCompare(stack, "busy", false)
            const page = stack.currentItem
            compare(page.objectName, "exportTargetView")
            compare(page.reportType, 5)
            compare(page.parentStackView, stack)
        }
    }
}
