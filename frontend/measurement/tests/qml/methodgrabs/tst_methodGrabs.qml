import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/tessaro/qml/Method"
import "qrc:/tessaro/qml/Method/OurAndSourMethod"
import "qrc:/tessaro/qml/Measurement"
import "qrc:/tessaro/qml/Measurement/MeasurementPreview"

// One picture of each method view at the instrument's 1024 x 600.
Item {
    id: window
    width: 1024
    height: 600

    Loader { id: mainLoader }
    Component { id: dashboardViewComponent; Item {} }
    Item { id: mainApplicationWindow; property string typeOfCalibration: ""; property bool isMeasurmentScreenOpen: true }
    FakeSession { id: session; permissions: ["Start Cal", "Cal settings"] }
    FakeMethodModel { id: methods }
    FakeRidUridSettings { id: settings }
    FakeRidUridMeasurement { id: measurement }
    FakeSettingsController { id: sensorSettings; resolution: 2 }
    QtObject { id: freeMeas; property var connectedSensors: null }
    QtObject { id: sensorManager; property int maxConnectedSensorCount: 4 }
    QtObject { id: temperature; property string temperatureUnit: "\u00B0C"; function temperatureValue(c) { return c } }
    QtObject { id: airPressure; property real pressureValue: 1013.2; property string pressureUnit: "mbar"
               function startPolling() {} function stopPolling() {} }

    Rectangle { anchors.fill: parent; color: "#ffffff" }
    StackView { id: stack; anchors.fill: parent }

    Component { id: measurementComponent; MeasurementMethods { width: 1024; height: 552 } }
    Component { id: calibrationComponent; CalibrationMethods { width: 1024; height: 552 } }
    Component { id: functionsComponent; AdditionalFunctionsMethod { width: 1024; height: 552 } }
    Component { id: previewComponent; MeasurementPreview { width: 256; height: 232 } }
    Component { id: screenComponent; OurAndSourMethod { width: 1024; height: 552 } }
    Component { id: tileComponent; RidUridSensorView { width: 472; height: 250 } }
    Component { id: resultComponent; RidUridResultScreenView { width: 1024; height: 552 } }
    Component { id: settingsComponent; RidUridSettingsSubViewAreaWindow { width: 1024; height: 552 } }

    TestCase {
        name: "MethodGrabs"
        when: windowShown

        function init() {
            _context.clearSensors()
            freeMeas.connectedSensors = _context.sensorList
            methods.clear()
            methods.addMethod("free", "Free_Measurement", "Free Measurement", false, true)
            methods.addMethod("lyr", "LYR_Check", "LYR Check", false, true)
            methods.addMethod("our-sour", "OUR_SOUR", "OUR and SOUR", true, true)
            methods.addMethod("logger", "GENERIC", "Data Logger", true, true)
            methods.addMethod("copy", "OUR_SOUR", "Tank 3", true, false)
            for (const [name, object] of [["_sessionManager", session], ["_methodSettingModel", methods],
                                          ["_RidUridMethodSettingController", settings],
                                          ["_RidUridMeasurementController", measurement], ["sensorSettingCtrl", sensorSettings],
                                          ["_freeMeas", freeMeas], ["_sensorManager", sensorManager],
                                          ["_temperatureUtil", temperature], ["_airPressureUtil", airPressure]])
                _context.set(name, object)
            stack.clear()
        }
        function save(item, name) {
            wait(200)
            waitForRendering(item)
            const image = grabImage(window)
            verify(image.width > 0)
            if (_artifactsDir !== "") image.save(_artifactsDir + "/" + name + ".png")
        }
        function oxygen() {
            return _context.addSensor({ uuid: "o2", type: "LYR_Oxygen", parameter: "Oxygen", slot: "A", channel: 1,
                                        mode: "DO concentration", unit: "mg/l", value: 7.46, temperature: 21.3 })
        }

        function test_measurementMethods() {
            save(createTemporaryObject(measurementComponent, window, { "parentStackView": stack }), "measurementMethods")
        }
        function test_calibrationMethods() {
            save(createTemporaryObject(calibrationComponent, window, { "parentStackView": stack }), "calibrationMethods")
        }
        function test_calibrationStartRefused() {
            session.permissions = ["Cal settings"]
            const view = createTemporaryObject(calibrationComponent, window, { "parentStackView": stack })
            view.startCalibration("pH")
            const popup = findChild(view, "accessPopup")
            tryCompare(popup, "opened", true)
            save(view, "calibrationStartRefused")
            popup.close()
            session.permissions = ["Start Cal", "Cal settings"]
        }
        function test_additionalFunctionsMethod() {
            save(createTemporaryObject(functionsComponent, window, { "methodUUID": "copy", "methodName": "Tank 3" }),
                 "additionalFunctionsMethod")
        }
        function test_measurementPreview() {
            _context.addSensor({ uuid: "ph", type: "pH", slot: "A", channel: 1, value: 7.02, temperature: 24.8 })
            _context.addSensor({ uuid: "cond", type: "Conductivity", parameter: "Conductivity", slot: "B", channel: 2,
                                 mode: "Conductivity", unit: "\u00B5S/cm", value: 1413.2, temperature: 25.1 })
            _context.addSensor({ uuid: "o2", type: "LYR_Oxygen", parameter: "Oxygen", slot: "C", channel: 3,
                                 mode: "DO concentration", unit: "mg/l", value: 8.12, temperature: 22.4, cap: "" })
            const preview = createTemporaryObject(previewComponent, window, { "x": 64, "y": 47 })
            save(preview, "measurementPreview")
        }
        function test_ourAndSourMethod() {
            const sensor = oxygen()
            const screen = screenComponent.createObject(null, { "sensor": sensor, "navigationCompRef": stack })
            stack.push(screen)
            for (let i = 0; i < 75; ++i) {
                _context.setValue(sensor, 7.46 - i * 0.004)
                measurement.pending = 1000
                screen.clockTick()
            }
            save(screen, "ourAndSourMethod")
            stack.clear()
        }
        function test_ridUridSensorView() {
            measurement.ourValue = 31.2
            measurement.sourValue = 15.6
            save(createTemporaryObject(tileComponent, window, { "sensor": oxygen(), "x": 276, "y": 175 }), "ridUridSensorView")
        }
        function test_ridUridResultScreenView() {
            const rows = [{ "name": "SOUR value", "value": "15.60 mg/g/h" }, { "name": "Current DO Value", "value": "7.46 mg/l" },
                          { "name": "Current Temperature", "value": "21.3 \u00B0C" },
                          { "name": "Elapsed Test Time (seconds)", "value": "300" },
                          { "name": "Configured Max Time (seconds)", "value": "900" }, { "name": "Comment", "value": "-" }]
            save(createTemporaryObject(resultComponent, window, { "subTitle": "OUR", "dataModel": rows,
                                                                  "chartValues": [8.0, 7.9, 7.8, 7.7], "xAxisMaxValue": 15 }),
                 "ridUridResultScreenView")
        }
        function test_ridUridSettingsSubViewAreaWindow() {
            save(createTemporaryObject(settingsComponent, window, { "mainStackView": stack }), "ridUridSettingsSubViewAreaWindow")
        }
        function test_ridUridSettingsCopy() {
            settings.method_type = 0
            save(createTemporaryObject(settingsComponent, window, { "mainStackView": stack, "isCopyMethodMode": true }),
                 "ridUridSettingsCopy")
            settings.method_type = 1
        }
    }
}
