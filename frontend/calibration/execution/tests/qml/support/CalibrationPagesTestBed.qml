import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/core/components"

// A 1024 x 600 window with a navigation stack and fake controllers in the context names the
// calibration pages read: each execution controller records its calls in order and answers
// from `answers` (true unless told), the settings controller records the hand-overs.
Item {
    id: bed
    width: 1024
    height: 600

    property alias stack: mainStack
    property alias ph: fakePh
    property alias o2: fakeO2
    property alias cond: fakeCond
    property alias turb: fakeTurb
    property alias phSettings: fakePhSettings
    property alias sensorSettings: fakeSensorSettings
    property alias info: fakeInfo
    property alias air: fakeAir
    property alias o2Settings: fakeO2Settings
    property alias condSettings: fakeCondSettings
    property alias turbSettings: fakeTurbSettings
    property alias sensorsData: fakeSensorsData

    SubViewStack { id: mainStack; anchors.fill: parent }

    // The main window's names the pages reach for on OK: the loader holding the home screen,
    // the home screen's component (counting its builds) and the window's calibration type.
    property alias mainLoader: mainLoader
    property int homeBuilds: 0
    Loader { id: mainLoader; anchors.fill: parent; z: -1 }
    Component {
        id: dashboardViewComponent
        Item { objectName: "homeScreen"; Component.onCompleted: bed.homeBuilds++ }
    }
    QtObject {
        id: mainApplicationWindow
        property string typeOfCalibration: ""
        property Item contentItem: windowContent
    }
    Item { id: windowContent; anchors.fill: parent; z: 1 }
    property alias windowContent: windowContent
    property alias mainApplicationWindow: mainApplicationWindow

    component FakeExecution: QtObject {
        property string state: "STATE_IDLE"
        property bool has_error: false
        property string error_message: ""
        // The backend lost the run (it answered idle while the run was under way).
        property bool runLost: false
        // The error text says that the backend stored a failed transfer's result.
        property bool resultStoredShown: false
        property var calls: []
        property var answers: ({})
        // A call out to the backend, and its end as the controllers send it.
        property bool callPending: false
        property string pendingOperation: ""
        // A reset's cancel that did not reach the backend, sent again until it answers.
        property bool cancelOwed: false
        signal callFinished(string operation, bool accepted)
        property string calibratedSensorSerial: ""
        property string calibratedSensorType: ""
        property string calibratedSensorName: ""
        property string calibratedSensorModel: ""
        property string calibratedSensorUnit: ""
        property string currentUserForCalibration: ""
        property string currentCalibratedSensorUuid: "old-sensor"
        property string currentCalibratedSensorCaliVerId: "old-version"
        property bool isHmkCalibration: false
        property bool isManualTemperatureComp: false
        property var sensorQuality: 3
        property var sensorQualityHmk: false
        property int qmlPage: 0
        function record(name, args) {
            calls = calls.concat([[name].concat(args || [])])
            var given = answers[name]
            return given === undefined ? true : given
        }
        function names() { return calls.map(function(c) { return c[0] }) }
        // Ends as the controllers' reset does, with callFinished once the backend answered.
        function resetController() {
            record("resetController")
            held("resetController")
            return true
        }
        function initializeCalibration(id, a, b) {
            calls = calls.concat([["identity", calibratedSensorSerial, calibratedSensorType, calibratedSensorName,
                                   calibratedSensorModel, currentUserForCalibration]])
            return record("initializeCalibration", [id, a, b])
        }
        function executeNextCalibrationStep() { return record("executeNextCalibrationStep") }
        function repeatCalibration(a) { return record("repeatCalibration", [a]) }
        function cancelCalibration() { return record("cancelCalibration") }
        function tryToRecoverFromError() { return record("tryToRecoverFromError") }
        // The result fetch answers at once unless held; answerHeld ends a held call.
        property bool holdCalls: false
        function finalizeAndGenerateResults(a) {
            record("finalizeAndGenerateResults", [a])
            held("finalizeAndGenerateResults")
            return true
        }
        function held(name) {
            pendingOperation = name
            callPending = true
            if (!holdCalls) answerHeld()
        }
        function answerHeld() {
            var ended = pendingOperation
            var given = answers[ended]
            var ok = given === undefined ? true : given
            if (ok && ended === "finalizeAndGenerateResults") {
                currentCalibratedSensorUuid = "new-sensor"
                currentCalibratedSensorCaliVerId = "new-version"
            }
            callPending = false
            callFinished(ended, ok)
        }
    }

    FakeExecution {
        id: fakePh
        property string ph_calibration_comment: "x"
        function setIsHmkCalibration(value) { isHmkCalibration = value; record("setIsHmkCalibration", [value]) }
    }
    FakeExecution {
        id: fakeO2
        property string sensor_cap_serial: "CAP-7"
        property string o2_calibration_comment: "x"
        property string settingsNotice: ""
        property string cancelEndNote: ""
        function resetControllerAndLogEvent(lyr) {
            record("resetControllerAndLogEvent", [lyr])
            held("resetController")
        }
        function cancelBodCalibration() { return record("cancelBodCalibration") }
    }
    FakeExecution {
        id: fakeCond
        property bool auto_calib_supported: true
        property string temp_comp: "Linear"
        property string ref_temp: "25"
        property double current_cell_constant: 0.475
        property double initial_cell_constant: 0.475
        property double min_cell_constant: 0.45
        property double max_cell_constant: 0.5
        property double calib_result_cell_constant: 0.48
        property int calib_result_quality_index: 3
        property double manual_conductance_value: 0
        property string cond_calibration_comment: "x"
        function calculateManualConductanceValue(conductance, temperature, cellConstant) { return conductance }
        function fetchCondSensorSettings(id) {
            record("fetchCondSensorSettings", [id])
            held("fetchCondSensorSettings")
            return true
        }
        function manualCalibrationUpArrow() { record("up"); current_cell_constant += 0.001 }
        function manualCalibrationDownArrow() { record("down"); current_cell_constant -= 0.001 }
        function prepareManualCalibrationResult(s) { return record("prepareManualCalibrationResult", [s ? s.sensorUuid : ""]) }
    }
    FakeExecution {
        id: fakeTurb
        property bool step_one_calibrated: false
        property bool step_two_calibrated: false
        property bool step_three_calibrated: false
        property bool step_one_failed: false
        property bool step_two_failed: false
        property bool step_three_failed: false
        property string turb_calibration_comment: "x"
    }

    component FakeBuffer: QtObject {
        property string defaultValue
        property bool calibRunning: false
        property bool calibFinished: false
        property bool calibStepFailed: false
        property string calibValue: ""
    }
    FakeBuffer { id: buffer4; defaultValue: "4.01" }
    FakeBuffer { id: buffer7; defaultValue: "7.00" }
    FakeBuffer { id: buffer10; defaultValue: "10.01" }
    QtObject {
        id: standardSet
        property string buffersetName: "Standard set"
        property var buffers: [{ "buffer": buffer7 }, { "buffer": buffer4 }]
    }
    // The five buffers of the DIN/NIST set.
    QtObject {
        id: dinNist
        property string buffersetName: "DIN/NIST"
        property var buffers: ["1.679", "4.006", "6.865", "9.180", "12.454"].map(function(v) {
            return { "buffer": Qt.createQmlObject('import QtQml 2.15; QtObject { property string defaultValue: "' + v
                                                  + '"; property bool calibRunning: false; property bool calibFinished: false; '
                                                  + 'property bool calibStepFailed: false; property string calibValue: "" }',
                                                  dinNist) }
        })
    }
    readonly property var dinNistSet: dinNist
    QtObject {
        id: hmkSet
        property string buffersetName: "HMK set"
        property var buffers: [{ "buffer": buffer10 }, { "buffer": buffer4 }, { "buffer": buffer7 }]
    }
    QtObject {
        id: fakePhSettings
        property bool autoCalib: false
        property int noOfCalibPoints: 2
        property var selectedBufferset: standardSet
        property var selectedHMKBufferset: hmkSet
        readonly property var buffer4: buffer4
        readonly property var buffer7: buffer7
        readonly property var buffer10: buffer10
    }
    QtObject {
        id: fakeSensorSettings
        property string currentCalibratedSensorUuid: ""
        property string currentCalibratedSensorCaliVerId: ""
        property var calls: []
        function beforeCalibrationAddEntryInKnownDevice(id, type) { calls = calls.concat([["before", id, type]]) }
        function updateCalibrationVersionUuidInDeviceSettingVersion(type) {
            calls = calls.concat([["link", currentCalibratedSensorUuid, currentCalibratedSensorCaliVerId, type]])
        }
        function checkMeasurementValueAndResolution(type, mode, unit, value) { return { "isOverflow": false, "resolution": 2 } }
        function convertVexModeToModeShortForm(mode) { return mode }
        function linked() { return calls.filter(function(c) { return c[0] === "link" }) }
    }
    QtObject {
        id: fakeInfo
        property var loads: []
        property var sensorCalibrationInfoModel: infoRows
        function loadpHCalibrationData(p) { loads = loads.concat([["ph", p]]) }
        function loadO2CalibrationData(p) { loads = loads.concat([["o2", p]]) }
        function loadCondCalibrationData(p) { loads = loads.concat([["cond", p]]) }
        function loadTurbidityCalibrationData(p) { loads = loads.concat([["turb", p]]) }
    }
    ListModel { id: infoRows }
    property alias infoRows: infoRows
    QtObject {
        id: fakeAir
        property double pressureValue: 1013.25
        property string pressureUnit: "mbar"
        property int polling: 0
        function startPolling() { polling++ }
        function stopPolling() { polling = 0 }
    }
    QtObject {
        id: fakeO2Settings
        property int procedure: 0
        property bool zero_cal: false
        property double reference_value: 9.2
    }
    QtObject {
        id: fakeCondSettings
        property int calibration_type: 0
    }
    QtObject {
        id: fakeTurbSettings
        property int calibType: 1
    }
    QtObject {
        id: fakeSensorsData
        property var calibrationSensorModel: _context.sensorList
        property var selectedCalibSensor: null
    }
    QtObject {
        id: fakeUsers
        property string currentUser: "anna"
    }
    QtObject {
        id: fakeSession
        property bool isRidUridMethod: false
    }
    // The free measurement as far as the pages read it: whether the backend is lost.
    QtObject {
        id: fakeFreeMeas
        property bool backendLost: false
    }
    property alias freeMeas: fakeFreeMeas

    readonly property var names: ({
        "_PHCalibrationExeController": fakePh, "_O2CalibrationExeController": fakeO2,
        "_CondCalibrationExeController": fakeCond, "_TurbCalibrationExeController": fakeTurb,
        "_PHCalibrationSettingsController": fakePhSettings, "sensorSettingCtrl": fakeSensorSettings,
        "sensorCalibrationInfoController": fakeInfo, "_airPressureUtil": fakeAir,
        "_O2CalibrationSesttingController": fakeO2Settings, "_CondCalibrationSesttingController": fakeCondSettings,
        "_TurbCalibrationSettingController": fakeTurbSettings, "_userManagement": fakeUsers, "_sensorsData": fakeSensorsData,
        "_sessionManager": fakeSession, "_freeMeas": fakeFreeMeas
    })

    function install() {
        for (var fake of [fakePh, fakeO2, fakeCond, fakeTurb]) {
            fake.calls = []
            fake.answers = {}
            fake.state = "STATE_IDLE"
            fake.error_message = ""
            fake.runLost = false
            fake.resultStoredShown = false
            fake.callPending = false
            fake.pendingOperation = ""
            fake.holdCalls = false
            fake.currentCalibratedSensorUuid = "old-sensor"
            fake.currentCalibratedSensorCaliVerId = "old-version"
        }
        fakeO2.cancelEndNote = ""
        for (var b of [buffer4, buffer7, buffer10]) { b.calibFinished = false; b.calibStepFailed = false; b.calibRunning = false }
        fakeSensorSettings.calls = []
        fakeInfo.loads = []
        infoRows.clear()
        fakeAir.polling = 0
        mainLoader.sourceComponent = undefined
        homeBuilds = 0
        mainApplicationWindow.typeOfCalibration = ""
        fakeSensorsData.selectedCalibSensor = null
        fakeCondSettings.calibration_type = 0
        fakeSession.isRidUridMethod = false
        fakeFreeMeas.backendLost = false
        fakePhSettings.selectedBufferset = standardSet
        for (var name in names) _context.set(name, names[name])
    }
    function uninstall() {
        mainStack.clear(StackView.Immediate)
        // A test's shield over the window ends with it.
        for (var i = windowContent.children.length - 1; i >= 0; --i) windowContent.children[i].destroy()
        for (var name in names) _context.set(name, null)
        _context.clearSensors()
    }
    function sensor(type, extra) {
        var modes = { "pH": ["pH", "pH"], "LYR_Oxygen": ["Saturation", "%"], "Ralvix_Oxygen": ["Saturation", "%"],
                      "Conductivity": ["Conductivity", "µS/cm"], "Turbidity": ["Turbidity", "FNU"] }
        var mode = modes[type] || ["pH", "pH"]
        return _context.addSensor(Object.assign({ "uuid": "s-" + type, "type": type, "mode": mode[0], "unit": mode[1],
                                                  "parameter": type }, extra || {}))
    }
    property alias session: fakeSession
    function open(url, properties) {
        return mainStack.push(url, Object.assign({ "navigationCompRef": mainStack }, properties || {}), StackView.Immediate)
    }
}
