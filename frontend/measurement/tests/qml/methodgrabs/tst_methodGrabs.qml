import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import SensorViewMode.enum 1.0
import korvane.standard.style 1.0
import "qrc:/tessaro/qml/Method"
import "qrc:/tessaro/qml/Method/OurAndSourMethod"
import "qrc:/tessaro/qml/Measurement"
import "qrc:/tessaro/qml/Measurement/MeasurementPreview"
import "../../../../core/tests/qmlsupport"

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
    Component { id: wideTileComponent; TessaroSensorViewPreview { width: 1024; height: 552; fillsWidth: true } }
    Component { id: screenComponent; OurAndSourMethod { width: 1024; height: 552 } }
    Component { id: tileComponent; RidUridSensorView { width: 472; height: 250 } }
    Component { id: resultComponent; RidUridResultScreenView { width: 1024; height: 552 } }
    Component { id: settingsComponent; RidUridSettingsSubViewAreaWindow { width: 1024; height: 552 } }
    Component { id: underlayComponent; Rectangle { width: 1024; height: 552; color: "red" } }

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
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
        function save(item, name, expected) {
            waitForRendering(item)
            pictures.shot(window, name, expected)
        }
        function oxygen() {
            measurement.sensor = _context.addSensor({ uuid: "o2", type: "LYR_Oxygen", parameter: "Oxygen", slot: "A", channel: 1,
                                                      mode: "DO concentration", unit: "mg/l", value: 7.46, temperature: 21.3 })
            return measurement.sensor
        }

        function test_measurementMethods() {
            save(createTemporaryObject(measurementComponent, window, { "parentStackView": stack }), "measurementMethods",
                 { "title": "Measurement methods", "texts": ["Free Measurement", "LYR Check", "OUR and SOUR", "Data Logger", "Tank 3"] })
        }
        function test_calibrationMethods() {
            save(createTemporaryObject(calibrationComponent, window, { "parentStackView": stack }), "calibrationMethods",
                 { "title": "Calibration methods", "texts": ["Default pH-Cal", "Default Ralvix-Cal"] })
        }
        // The refusal without buttons, in English and in German.
        function test_calibrationStartRefused_data() {
            return [{ tag: "en", language: "en_US", suffix: "", text: "Missing permission: Start Cal" },
                    { tag: "de", language: "de_DE", suffix: "-de", text: "Fehlendes Recht: Kal. starten" }]
        }
        function test_calibrationStartRefused(data) {
            verify(_catalogue.use(data.language))
            session.permissions = ["Cal settings"]
            const view = createTemporaryObject(calibrationComponent, window, { "parentStackView": stack })
            view.startCalibration("pH")
            const popup = findChild(view, "accessPopup")
            tryCompare(popup, "opened", true)
            verify(popup.message.indexOf(data.text) >= 0, popup.message)
            save(view, "calibrationStartRefused" + data.suffix)
            popup.close()
            session.permissions = ["Start Cal", "Cal settings"]
            verify(_catalogue.use("en_US"))
        }
        function test_additionalFunctionsMethod() {
            save(createTemporaryObject(functionsComponent, window, { "methodUUID": "copy", "methodName": "Tank 3" }),
                 "additionalFunctionsMethod", { "title": "Additional functions", "texts": ["Copy", "Delete"] })
        }
        // The delete confirmation of a method named longer than the popup, and a refused deletion
        // with its reason on a line of its own, in English and in German.
        function test_deleteConfirmationAndRefusal_data() {
            return [{ tag: "en", language: "en_US", suffix: "", question: "Are you sure you want to delete method 'Tank",
                      failure: "Failed to delete method setting\nThe backend did not answer." },
                    { tag: "de", language: "de_DE", suffix: "-de", question: "Methode 'Tank",
                      failure: "Methodeneinstellung konnte nicht gelöscht werden\nDas Backend hat nicht geantwortet." }]
        }
        function test_deleteConfirmationAndRefusal(data) {
            verify(_catalogue.use(data.language))
            try {
                const view = createTemporaryObject(functionsComponent, window, { "parentStackView": stack, "methodUUID": "copy",
                                                                                "methodName": "Tank".repeat(625) })
                view.selectedIndex = 1
                view.apply()
                const confirmation = findChild(view, "deleteConfirmation")
                tryCompare(confirmation, "opened", true)
                save(view, "deleteMethodConfirmationLongName" + data.suffix, { "texts": [data.question] })
                confirmation.close()
                methods.deleteOk = false
                methods.failure = data.failure
                view.deleteMethod()
                const refused = findChild(view, "deleteErrorPopup")
                tryCompare(refused, "opened", true)
                save(view, "deleteMethodRefused" + data.suffix, { "texts": data.failure.split("\n") })
                refused.close()
            } finally {
                methods.deleteOk = true
                verify(_catalogue.use("en_US"))
            }
        }
        function test_measurementPreview() {
            _context.addSensor({ uuid: "ph", type: "pH", slot: "A", channel: 1, value: 7.02, temperature: 24.8 })
            _context.addSensor({ uuid: "cond", type: "Conductivity", parameter: "Conductivity", slot: "B", channel: 2,
                                 mode: "Conductivity", unit: "\u00B5S/cm", value: 1413.2, temperature: 25.1 })
            _context.addSensor({ uuid: "o2", type: "LYR_Oxygen", parameter: "Oxygen", slot: "C", channel: 3,
                                 mode: "DO concentration", unit: "mg/l", value: 8.12, temperature: 22.4, cap: "" })
            const preview = createTemporaryObject(previewComponent, window, { "x": 64, "y": 47 })
            save(preview, "measurementPreview", { "texts": ["7.02", "24.8 \u00B0C", "\u00B5S/cm", "1413.00", "No cap"] })
        }
        // One pH sensor at three decimals fills the home screen: its value stays inside the tile.
        function test_wideTile() {
            sensorSettings.phDecimals = 3
            const sensor = _context.addSensor({ uuid: "ph", type: "pH", slot: "A", channel: 1, value: 10.01, temperature: 24.8 })
            const tile = createTemporaryObject(wideTileComponent, window, { "sensor": sensor,
                                                                             "currentSensorViewMode": SensorViewMode.SensorConnectedMode })
            save(tile, "wideTile", { "texts": ["10.010", "24.8 \u00B0C"] })
            sensorSettings.phDecimals = 2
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
            save(screen, "ourAndSourMethod", { "texts": ["OUR and SOUR", "SOUR", "mg/g/h", "1013.2 mbar", "Status: Running and Measuring"] })
            stack.clear()
        }
        // Samples not taken while the sensor's values were not current, in English and in German:
        // the method screen with its notice and the marked value, and the run's result.
        function refusedTexts() {
            return [{ tag: "en", language: "en_US", mark: "Not live",
                      text: "The sensor's values were not current: 1 of 9 samples were not taken." },
                    { tag: "de", language: "de_DE", mark: "Nicht aktuell",
                      text: "Die Werte des Sensors waren nicht aktuell: 1 von 9 Messpunkten wurden nicht \u00FCbernommen." }]
        }
        function test_ourAndSourMethodRefused_data() { return refusedTexts() }
        function test_ourAndSourMethodRefused(data) {
            verify(_catalogue.use(data.language))
            const sensor = oxygen()
            const screen = screenComponent.createObject(null, { "sensor": sensor, "navigationCompRef": stack })
            stack.push(screen)
            for (let i = 0; i < 75; ++i) {
                _context.setValue(sensor, 7.46 - i * 0.004)
                measurement.pending = 1000
                screen.clockTick()
            }
            _context.setReadAge(sensor, 3000)
            measurement.refusedSamplesMessage = data.text
            save(screen, "ourAndSourMethodRefused-" + data.tag, { "texts": [data.text, data.mark] })
            measurement.refusedSamplesMessage = ""
            stack.clear()
            verify(_catalogue.use("en_US"))
        }
        function test_ridUridResultScreenViewRefused_data() { return refusedTexts() }
        function test_ridUridResultScreenViewRefused(data) {
            verify(_catalogue.use(data.language))
            // The samples refused between the second and the third and after the fourth: the time
            // is the span of the samples taken, the curve drawn over their own times.
            const elapsed = data.language === "de_DE" ? "Vergangene Testzeit (Sekunden)" : "Elapsed Test Time (seconds)"
            const rows = [{ "name": "SOUR value", "value": "15.60 mg/g/h" }, { "name": "Current DO Value", "value": "7.46 mg/l" },
                          { "name": elapsed, "value": "106.5" }]
            save(createTemporaryObject(resultComponent, window, { "subTitle": "OUR", "dataModel": rows, "refusedMessage": data.text,
                                                                  "chartValues": [8.0, 7.9, 7.7, 7.46], "xAxisMaxValue": 2,
                                                                  "sampleSeconds": [0, 15, 60, 106.5] }),
                 "ridUridResultScreenViewRefused-" + data.tag, { "texts": [data.text, "15.60 mg/g/h", "106.5"] })
            verify(_catalogue.use("en_US"))
        }
        function test_ridUridSensorView() {
            measurement.ourValue = 31.2
            measurement.sourValue = 15.6
            save(createTemporaryObject(tileComponent, window, { "sensor": oxygen(), "x": 276, "y": 175 }), "ridUridSensorView",
                 { "texts": ["SOUR", "15.60", "mg/g/h", "7.46", "mg/l"] })
        }
        function test_ridUridResultScreenView() {
            const rows = [{ "name": "SOUR value", "value": "15.60 mg/g/h" }, { "name": "Current DO Value", "value": "7.46 mg/l" },
                          { "name": "Current Temperature", "value": "21.3 \u00B0C" },
                          { "name": "Elapsed Test Time (seconds)", "value": "300" },
                          { "name": "Configured Max Time (seconds)", "value": "900" }, { "name": "Comment", "value": "-" }]
            save(createTemporaryObject(resultComponent, window, { "subTitle": "OUR", "dataModel": rows,
                                                                  "chartValues": [8.0, 7.9, 7.8, 7.7], "xAxisMaxValue": 15 }),
                 "ridUridResultScreenView", { "title": "Results screen 1 / 2 - OUR",
                                             "texts": ["SOUR value", "15.60 mg/g/h", "Elapsed Test Time (seconds)", "New Test"] })
        }
        function test_ridUridSettingsSubViewAreaWindow() {
            save(createTemporaryObject(settingsComponent, window, { "mainStackView": stack }), "ridUridSettingsSubViewAreaWindow",
                 { "texts": ["Type", "Sample / Total (1/n)", "Minimum time in min", "Maximum time in min"] })
        }
        // In German, the width of the settings page's tab area: the choices end inside it.
        function test_ridUridSettingsGerman() {
            verify(_catalogue.use("de_DE"))
            const view = createTemporaryObject(settingsComponent, window, { "mainStackView": stack, "width": 724 })
            const type = findChild(view, "typeChoice")
            verify(type.mapToItem(view, type.width, 0).x <= view.width)
            save(view, "ridUridSettingsSubViewAreaWindow-de", { "texts": ["Typ"] })
            verify(_catalogue.use("en_US"))
        }
        // The copy is pushed over the method list: nothing below it shows through.
        function test_ridUridSettingsCopy() {
            settings.method_type = 0
            createTemporaryObject(underlayComponent, window)
            const view = createTemporaryObject(settingsComponent, window, { "mainStackView": stack, "isCopyMethodMode": true })
            save(view, "ridUridSettingsCopy", { "title": "Copy method OUR and SOUR", "texts": ["New Method name", "OUR  \u00BB"] })
            const image = grabImage(view)
            for (let x = 10; x < view.width; x += 50)
                for (let y = 10; y < view.height; y += 50) {
                    const c = image.pixel(x, y)
                    verify(!(c.r > 0.8 && c.g < 0.3 && c.b < 0.3), "the view below shows at " + x + ", " + y)
                }
            settings.method_type = 1
        }
    }
}
