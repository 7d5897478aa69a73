import QtQuick 2.15
import QtTest 1.15
import "qrc:/tessaro/qml/SensorSettings"

// The popup's surroundings as the start-up leaves them, with fakes in the context names, and the
// steps of an opener: read the sensor's settings, then open the popup.
Item {
    id: bed
    width: 1024
    height: 600

    property alias ctrl: fakeCtrl
    readonly property var parameter: _settingsFixture.settingParameter
    property alias connectedSensors: freeMeas.connectedSensors
    property alias infoController: info
    property var popup: null
    // A new popup takes input once it has been rendered; pictures wait for rendering themselves.
    property bool waitForInput: true

    FakeSettingsController { id: fakeCtrl }
    QtObject {
        id: freeMeas
        property QtObject connectedSensors: QtObject { property int sensorsCount: 1 }
    }
    QtObject {
        id: dateTime
        property int date: 19
        property int month: 12
        property int year: 2026
        function lastloginDateTimeIsoToLocal(iso) { return "local " + iso }
    }
    QtObject {
        id: info
        property var loaded: []
        property ListModel sensorCalibrationInfoModel: ListModel {
            ListElement { key: "Slope"; value: "-58.9 mV/pH" }
            ListElement { key: "Offset"; value: "1.2 mV" }
        }
        function loadpHCalibrationData(page) { loaded.push(["pH", page]) }
        function loadO2CalibrationData(page) { loaded.push(["O2", page]) }
        function loadCondCalibrationData(page) { loaded.push(["Cond", page]) }
        function loadTurbidityCalibrationData(page) { loaded.push(["Turbidity", page]) }
    }

    Component {
        id: popupComponent
        SensorSettingsPage {}
    }

    function install(withInfoController) {
        _context.set("sensorSettingCtrl", fakeCtrl)
        _context.set("sensorSettingParameter", parameter)
        _context.set("_freeMeas", freeMeas)
        _context.set("_setDateTime", dateTime)
        _context.set("sensorCalibrationInfoController", withInfoController === false ? null : info)
    }

    // Opens the popup on a sensor of the type with the canned row changed by overrides; answers
    // the page shown.
    function open(testCase, type, overrides, withInfoController) {
        install(withInfoController)
        fakeCtrl.sensorType = type
        fakeCtrl.currentSensorId = "uuid-1"
        fakeCtrl.rowOverrides = overrides || {}
        fakeCtrl.sensorConnected = true
        fakeCtrl.capSerial = "CAP-1"
        fakeCtrl.written = []
        fakeCtrl.resets = []
        fakeCtrl.writeError = ""
        parameter.uuid = "uuid-1"
        parameter.type = type
        fakeCtrl.getSensorCurrentPersistedSetting(parameter)
        popup = testCase.createTemporaryObject(popupComponent, bed)
        popup.sensorSettingPageActive = true
        popup.open()
        testCase.tryCompare(popup, "opened", true)
        testCase.tryVerify(() => page() !== null)
        if (waitForInput) testCase.waitForRendering(popup.contentItem)
        return page()
    }
    function page() {
        const delegate = popup ? popup.subViewWindow.contentArea.itemAtIndex(0) : null
        return delegate ? delegate.item : null
    }
    function row(testCase, name) { return testCase.findChild(page(), name) }
}
