import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import Korvane.Core 1.0
import "qrc:/tessaro/qml/Method/MeasurementLogger"
import "qrc:/tessaro/qml/Measurement/Export/subView"
import "../../../../core/tests/qmlsupport"

// Pictures of the logger screens and the export target view at 1024 x 600.
Item {
    id: window
    width: 1024
    height: 600

    Item { id: mainApplicationWindow; property bool isMeasurmentScreenOpen: true }
    FakeLogger { id: logger }
    FakeExport { id: exporter }
    FakePicker { id: picker }
    FakeSettingsController { id: sensorSettings }
    QtObject { id: temperature; property string temperatureUnit: "\u00B0C"; function temperatureValue(c) { return c } }
    QtObject { id: fahrenheit; property string temperatureUnit: "\u00B0F"; function temperatureValue(c) { return c * 9 / 5 + 32 } }
    // Red under the stack while a test checks that its screen covers what it is pushed over.
    Rectangle { id: underlay; anchors.fill: parent; color: "#FF0000"; visible: false }
    StackView { id: stack; anchors.fill: parent }

    Component { id: loggerComponent; MeasurementLogger {} }
    Component { id: resultComponent; MeasurementLoggerResult {} }
    Component { id: sampleIdComponent; MeasurementLoggerSampleIdView {} }
    Component { id: targetComponent; ExportTargetView {} }

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "LoggerGrabs"
        when: windowShown

        function init() {
            _context.clearSensors()
            _context.set("sensorSettingCtrl", sensorSettings)
            _context.set("_temperatureUtil", temperature)
            _context.set("_measurementLoggerController", logger)
            _context.set("_exportCtrl", exporter)
            CoreControllers.locationPicker = picker
            logger.sampleId = "E-1"
            logger.runCutMessage = ""
            logger.maxDurationMinutes = 10
            underlay.visible = false
            stack.clear()
        }
        // The charts are created asynchronously; the views go only once theirs exist.
        function settleCharts() {
            for (let i = 0; i < stack.depth; ++i) {
                const item = stack.get(i)
                if (!item) continue
                if (item.objectName === "measurementLogger") tryVerify(function() { return item.chart !== null }, 30000)
                if (item.objectName === "measurementLoggerResultView")
                    tryVerify(function() { return findChild(item, "resultChart") !== null }, 30000)
            }
        }
        function cleanup() {
            settleCharts()
            stack.clear()
            CoreControllers.locationPicker = null
        }
        function save(name, expected) {
            pictures.shot(window, name, expected)
        }
        // The screen on the stack hides the underlay everywhere (points every 8 pixels).
        function verifyCovers(name) {
            underlay.visible = true
            wait(300)
            waitForRendering(window)
            const image = grabImage(window)
            let shown = 0
            for (let y = 4; y < window.height; y += 8)
                for (let x = 4; x < window.width; x += 8)
                    if (Qt.colorEqual(image.pixel(x, y), "#FF0000")) ++shown
            underlay.visible = false
            verify(shown === 0, name + " lets the screen below show through at " + shown + " points")
        }
        function sensor(uuid, slot, value) {
            return _context.addSensor({ uuid: uuid, type: "pH", parameter: "pH", mode: "pH", unit: "pH", slot: slot,
                                        channel: slot === "A" ? 1 : 2, value: value, temperature: 24.8 })
        }
        function openLogger() {
            const a = sensor("a", "A", 7.02)
            const b = sensor("b", "B", 4.01)
            logger.measuredValueSensors = [{ "sensor": a, "displayMode": "pH" }, { "sensor": b, "displayMode": "pH" }]
            const screen = loggerComponent.createObject(null, { "sensor": a, "navigationCompRef": stack })
            stack.push(screen)
            tryVerify(function() { return screen.allSensorsConnected })
            for (let second = 1; second <= 95; ++second) {
                if (second % 15 === 0) { logger.nextValue = 7.0 + second / 1000; screen.takeSample() }
                screen.clockTick()
            }
            return screen
        }

        function test_measurementLoggerSampleIdView() {
            const view = sampleIdComponent.createObject(null, { "navigationCompRef": stack })
            stack.push(view)
            findChild(view, "loggerSampleIdField").contentText = "Tank 4"
            verifyCovers("the sample id page")
            save("measurementLoggerSampleIdView", { "title": "Enter sample ID", "texts": ["Sample ID", "Tank 4"] })
        }
        function test_measurementLogger() {
            openLogger()
            verifyCovers("the logger screen")
            save("measurementLogger", { "title": "Measurement Logger \u2013 E-1", "texts": ["7.02", "4.01", "01:35 min", "Status: Logging"] })
        }
        // The sample id page and the logger in German: the stop question, then a lost sensor.
        function test_measurementLoggerGerman() {
            verify(_catalogue.use("de_DE"))
            const view = sampleIdComponent.createObject(null, { "navigationCompRef": stack })
            stack.push(view)
            save("measurementLoggerSampleIdView-de", { "title": "Proben-ID eingeben", "texts": ["Proben-ID"] })
            stack.clear()
            const screen = openLogger()
            logger.runCutMessage = cutTexts()[1].running
            // The second sensor stalled: its card marks its value.
            _context.setReadAge(screen.loggerSensors[1].sensor, 3000)
            save("measurementLogger-cut-de", { "texts": [logger.runCutMessage, "Status: Aufzeichnung", "Nicht aktuell"] })
            _context.setValue(screen.loggerSensors[1].sensor, 4.01)
            logger.runCutMessage = ""
            mouseClick(findChild(screen, "stopButton"))
            const stop = findChild(screen, "stopPopup")
            tryCompare(stop, "opened", true)
            save("measurementLogger-de-stop", { "title": "Messwertlogger \u2013 E-1",
                                                "texts": ["Status: Aufzeichnung", "Messung beenden und speichern?"] })
            stop.close()
            screen.loggerSensors[1].sensor.sensorConnected = false
            tryVerify(function() { return screen.sensorDisconnected })
            tryCompare(findChild(screen, "disconnectPopup"), "opened", true)
            save("measurementLogger-de-disconnected", { "texts": ["Status: Abgebrochen", "Die Messung wurde abgebrochen."] })
            verify(_catalogue.use("en_US"))
        }
        // A run whose sensors' values were not current says how many samples are missing, in
        // English and in German, on the logging screen and on its result.
        function cutTexts() {
            return [{ tag: "en", language: "en_US",
                      running: "The log was cut: the sensors' values were not current for 1 sample; 1 sample could not be "
                               + "stored. 2 of the 7 samples so far are missing.",
                      text: "The log was cut: the sensors' values were not current for 1 sample; 1 sample could not be "
                            + "stored. 2 of 10 samples are missing." },
                    { tag: "de", language: "de_DE",
                      running: "Die Aufzeichnung wurde unterbrochen: Die Werte der Sensoren waren bei 1 Messpunkt nicht "
                               + "aktuell; 1 Messpunkt konnte nicht gespeichert werden. Bisher fehlen 2 von 7 Messpunkten.",
                      text: "Die Aufzeichnung wurde unterbrochen: Die Werte der Sensoren waren bei 1 Messpunkt nicht "
                            + "aktuell; 1 Messpunkt konnte nicht gespeichert werden. 2 von 10 Messpunkten fehlen." }]
        }
        // The logging screen opens once a process: its German picture is taken with the others.
        function test_measurementLoggerCut() {
            const screen = openLogger()
            logger.runCutMessage = cutTexts()[0].running
            _context.setReadAge(screen.loggerSensors[1].sensor, 3000)
            save("measurementLogger-cut-en", { "texts": [logger.runCutMessage, "Status: Logging", "Not live"] })
        }
        function test_measurementLoggerResultViewCut_data() { return cutTexts() }
        function test_measurementLoggerResultViewCut(data) {
            verify(_catalogue.use(data.language))
            logger.runCutMessage = data.text
            logger.resultPages = [{ "parameterType": "pH", "unit": "pH", "channel": "CHANNEL_1_VEX", "sensorType": "pH",
                                    "startValue": 7.015, "endValue": 7.09, "startTemperature": 24.8, "endTemperature": 25.1 }]
            logger.resultChartValues = [7.015, 7.03, 7.06, 7.09]
            stack.push(resultComponent.createObject(null, { "parentStackView": stack }))
            verifyCovers("the result screen of a cut run")
            save("measurementLoggerResultView-cut-" + data.tag, { "texts": [data.text, "7.015"] })
            verify(_catalogue.use("en_US"))
        }
        function test_measurementLoggerChart() {
            const screen = openLogger()
            findChild(screen, "loggerPages").currentIndex = screen.graphPageIndex
            tryVerify(function() { return screen.chart !== null })
            screen.reloadChart()
            save("measurementLoggerChart", { "title": "Measurement Logger \u2013 E-1", "texts": ["Status: Logging"] })
        }
        function test_measurementLoggerResultView() {
            logger.resultPages = [{ "parameterType": "pH", "unit": "pH", "channel": "CHANNEL_1_VEX", "sensorType": "pH",
                                    "startValue": 7.015, "endValue": 7.09, "startTemperature": 24.8, "endTemperature": 25.1 },
                                  { "parameterType": "pH", "unit": "pH", "channel": "CHANNEL_2_VEX", "sensorType": "pH" }]
            logger.resultChartValues = [7.015, 7.03, 7.045, 7.06, 7.075, 7.09]
            stack.push(resultComponent.createObject(null, { "parentStackView": stack }))
            verifyCovers("the result screen")
            save("measurementLoggerResultView", { "title": "Results screen 1 / 3",
                                                 "texts": ["Start measured value 1 [pH]", "7.015", "End temperature 1 [\u00B0C]", "25.1"] })
        }
        // A stored run in German with the temperatures in °F.
        function test_measurementLoggerResultViewGermanFahrenheit() {
            verify(_catalogue.use("de_DE"))
            _context.set("_temperatureUtil", fahrenheit)
            const pages = [{ "parameterType": "pH", "unit": "pH", "channel": "CHANNEL_1_VEX", "sensorType": "pH",
                             "startValue": 7.015, "endValue": 7.09, "startTemperature": 20.0, "endTemperature": 25.0 }]
            stack.push(resultComponent.createObject(null, { "parentStackView": stack, "measurementHistory": true,
                                                            "historyPages": pages, "subTitle": "Data Logger" }))
            verifyCovers("the result screen")
            save("measurementLoggerResultView-de-F", { "texts": ["68.0", "77.0"] })
            _context.set("_temperatureUtil", temperature)
            verify(_catalogue.use("en_US"))
        }
        // A stored run that was cut says how many of its samples it holds, in English and in German.
        function test_measurementLoggerResultViewStoredCut_data() {
            return [{ tag: "en", language: "en_US", text: "This log was cut: it holds 8 of 10 samples.",
                      title: "Results screen 1 / 2" },
                    { tag: "de", language: "de_DE",
                      text: "Diese Aufzeichnung wurde unterbrochen: Sie enthält 8 von 10 Messpunkten.",
                      title: "Ergebnisse 1 / 2" }]
        }
        function test_measurementLoggerResultViewStoredCut(data) {
            verify(_catalogue.use(data.language))
            // The notice as the logger words it for a stored run.
            const notice = qsTranslate("korvane::frontend::logsession", "T_Log_cut_holds_VAR1_of_VAR2_samples",
                                       "This log was cut: it holds %1 of %2 samples.").arg(8).arg(10)
            compare(notice, data.text)
            const pages = [{ "parameterType": "pH", "unit": "pH", "channel": "CHANNEL_1_VEX", "sensorType": "pH",
                             "startValue": 7.015, "endValue": 7.09, "startTemperature": 24.8, "endTemperature": 25.1 }]
            stack.push(resultComponent.createObject(null, { "parentStackView": stack, "measurementHistory": true,
                                                            "historyPages": pages, "subTitle": "Data Logger",
                                                            "historyCutNotice": notice }))
            verifyCovers("the result screen of a stored cut run")
            save("measurementLoggerResultView-stored-cut-" + data.tag, { "title": data.title, "texts": [data.text, "7.015"] })
            verify(_catalogue.use("en_US"))
        }
        function test_exportTargetView() {
            const view = targetComponent.createObject(null, { "parentStackView": stack })
            stack.push(view)
            picker.selected = ["/media/usb0"]
            const selector = findChild(view, "targetSelector")
            selector.selectedPaths = ["/media/usb0"]
            selector.selectedNames = ["USBSTICK"]
            verifyCovers("the export target page")
            save("exportTargetView", { "title": "Target", "texts": ["Select the target directory", "USBSTICK  \u00BB"] })
        }
        function test_exportTargetViewError() {
            const view = targetComponent.createObject(null, { "parentStackView": stack })
            stack.push(view)
            exporter.exportFinished({ "status": false, "mountPath": "/mnt/nas", "connName": "office",
                                      "errorMsg": "Error at Target office" })
            tryCompare(findChild(view, "exportErrorPopup"), "opened", true)
            save("exportTargetViewError", { "title": "Target", "texts": ["Error at Target office", "Repeat", "Next"] })
        }
        // Next with every target excluded: nothing was written, in English and in German.
        function test_exportTargetViewNothingExported_data() {
            return [{ tag: "en", language: "en_US", text: "Nothing was exported" },
                    { tag: "de", language: "de_DE", text: "Es wurde nichts exportiert." }]
        }
        function test_exportTargetViewNothingExported(data) {
            verify(_catalogue.use(data.language))
            const view = targetComponent.createObject(null, { "parentStackView": stack })
            stack.push(view)
            exporter.exportFinished({ "status": false, "mountPath": "/mnt/nas", "connName": "office",
                                      "errorMsg": "Error at Target office" })
            tryCompare(findChild(view, "exportErrorPopup"), "opened", true)
            findChild(view, "exportNextButton").clicked()
            exporter.exportFinished({})
            const done = findChild(view, "exportDonePopup")
            tryCompare(done, "opened", true)
            save("exportTargetViewNothingExported-" + data.tag, { "texts": [data.text] })
            verify(_catalogue.use("en_US"))
        }
        // A full USB drive names the stick and the backend's reason, in English and in German.
        function test_exportTargetViewFullStick_data() {
            return [{ tag: "en", language: "en_US", text: "Error at Target STICK2(No space left on device)" },
                    { tag: "de", language: "de_DE", text: "Fehler am Ziel STICK2 (No space left on device)" }]
        }
        function test_exportTargetViewFullStick(data) {
            verify(_catalogue.use(data.language))
            const view = twoSticks()
            exporter.exportFinished({ "status": false, "mountPath": "/media/usb1", "connName": "",
                                      "reason": "No space left on device", "errorMsg": "" })
            const error = findChild(view, "exportErrorPopup")
            tryCompare(error, "opened", true)
            compare(error.message, data.text)
            save("exportTargetViewFullStick-" + data.tag, { "texts": [data.text] })
            verify(_catalogue.use("en_US"))
        }
        // A stick pulled after the page listed it is named, not found; after Next the success
        // names the stick that got nothing.
        function test_exportTargetViewPulledStick_data() {
            return [{ tag: "en", language: "en_US", error: "Error at Target STICK2(Not found)",
                      done: "Export successful; nothing was exported to STICK2." },
                    { tag: "de", language: "de_DE", error: "Fehler am Ziel STICK2 (nicht gefunden)",
                      done: "Export erfolgreich; nach STICK2 wurde nichts exportiert." }]
        }
        function test_exportTargetViewPulledStick(data) {
            verify(_catalogue.use(data.language))
            const view = twoSticks()
            // The reason as the export controller words it.
            const notFound = qsTranslate("korvane::sensor::MeasurementExportController", "T_Not_found", "Not found")
            exporter.exportFinished({ "status": false, "mountPath": "/media/usb1", "connName": "",
                                      "reason": notFound, "errorMsg": "" })
            const error = findChild(view, "exportErrorPopup")
            tryCompare(error, "opened", true)
            compare(error.message, data.error)
            save("exportTargetViewPulledStick-" + data.tag, { "texts": [data.error] })
            findChild(view, "exportNextButton").clicked()
            exporter.exportFinished({ "status": true })
            const done = findChild(view, "exportDonePopup")
            tryCompare(done, "opened", true)
            compare(done.message, data.done)
            save("exportTargetViewSkippedStick-" + data.tag, { "texts": [data.done] })
            verify(_catalogue.use("en_US"))
        }
        // The target page with two sticks chosen.
        function twoSticks() {
            const view = targetComponent.createObject(null, { "parentStackView": stack })
            stack.push(view)
            picker.selected = ["/media/usb0", "/media/usb1"]
            const selector = findChild(view, "targetSelector")
            selector.selectedPaths = picker.selected
            selector.selectedNames = ["USBSTICK", "STICK2"]
            return view
        }
    }
}
