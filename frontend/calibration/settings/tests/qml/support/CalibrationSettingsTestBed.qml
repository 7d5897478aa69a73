import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import "qrc:/core/components"

// A 1024 x 600 window with the methods list's stack, fake setting controllers in their context
// names and a fake session manager in the registry; open() pushes the calibration settings page
// above a stand-in of the list.
Item {
    id: bed
    width: 1024
    height: 600

    property alias stack: mainStack
    property alias o2: fakeO2
    property alias cond: fakeCond
    property alias turb: fakeTurb
    property alias session: fakeSession

    SubViewStack { id: mainStack; anchors.fill: parent }
    Component { id: listPage; Item { objectName: "calibrationMethodsStandIn" } }

    // Each fake records its calls, answers with `answer`, and fails as the controller does.
    component FakeController: QtObject {
        property bool has_error: false
        property string error_message: ""
        property bool answer: true
        property var calls: []
        property int resets: 0
        signal has_error_Changed()
        signal error_message_Changed()
        function record(call) {
            calls = calls.concat([call])
            if (!answer) {
                has_error = true
                error_message = "Communication error with backend."
            }
            return answer
        }
        function fetchBackendData(force) { calls = calls.concat([["fetch", force === true]]); return true }
        function resetError() { resets++; has_error = false; error_message = "" }
        function callsNamed(name) { return calls.filter(function(c) { return c[0] === name }) }
    }

    FakeController {
        id: fakeO2
        property bool lyr_check: true
        property bool zero_cal: false
        property int procedure: 0
        property double reference_value: 9.2
        signal zero_cal_Changed()
        signal procedure_Changed()
        signal reference_value_Changed()
        function setStored(zero, proc, value) {
            zero_cal = zero; zero_cal_Changed()
            procedure = proc; procedure_Changed()
            reference_value = value; reference_value_Changed()
        }
        function updateO2CalibrationSetting(value, proc) { return record(["o2", value, proc]) }
        function updateBODCalibrationSetting(zero) { return record(["bod", zero]) }
    }
    FakeController {
        id: fakeCond
        property int calibration_type: 0
        signal calibration_type_Changed()
        function setStored(type) { calibration_type = type; calibration_type_Changed() }
        function updateCondCalibrationSetting(type) { return record(["cond", type]) }
    }
    FakeController {
        id: fakeTurb
        property int calibType: 1
        signal calibType_Changed()
        function setStored(type) { calibType = type; calibType_Changed() }
        function updateTurbCalibrationSetting(type) { return record(["turb", type]) }
    }
    QtObject {
        id: fakeSession
        property var denied: []
        property var asked: []
        function checkPermission(name) {
            asked = asked.concat([name])
            return denied.indexOf(name) < 0
        }
    }

    function install(withSession) {
        for (const fake of [fakeO2, fakeCond, fakeTurb]) {
            fake.calls = []
            fake.resets = 0
            fake.answer = true
            fake.has_error = false
            fake.error_message = ""
        }
        fakeSession.denied = []
        fakeSession.asked = []
        _context.set("_O2CalibrationSesttingController", fakeO2)
        _context.set("_CondCalibrationSesttingController", fakeCond)
        _context.set("_TurbCalibrationSettingController", fakeTurb)
        CoreControllers.sessionManager = withSession ? fakeSession : null
    }
    function uninstall() {
        mainStack.clear(StackView.Immediate)
        for (const name of ["_O2CalibrationSesttingController", "_CondCalibrationSesttingController",
                            "_TurbCalibrationSettingController", "_temperatureUtil"])
            _context.set(name, null)
        CoreControllers.sessionManager = null
    }
    // The calibration settings page of a type, as the calibration methods list opens it.
    function open(type, properties) {
        mainStack.push(listPage, {}, StackView.Immediate)
        const props = Object.assign({ "sensorTypeIndex": type, "mainStackView": mainStack,
                                      "isLYRCheckSettings": true }, properties || {})
        return mainStack.push("qrc:/tessaro/qml/Calibration/CalibrationSettings.qml", props, StackView.Immediate)
    }
    // The page shown in the menu's content stack.
    function subView(menu) { return menu.subMenuStackView.currentItem }
}
