import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import SensorQualityModeType.enum 1.0
import SensorStandardQualityType.enum 1.0
import korvane.standard.style 1.0
import "qrc:/tessaro/qml/Measurement"
import "qrc:/tessaro/qml/Measurement/ChartView"
import "qrc:/tessaro/qml/Measurement/Export/subView"
import "../../../../core/tests/qmlsupport"

// One picture of each measuring view at the instrument's 1024 x 600.
Item {
    id: window
    width: 1024
    height: 600

    FakeFreeMeasurement { id: freeMeas }
    FakeSettingsController { id: settings; resolution: 1 }
    FakeAutoReadHandler { id: handler }
    QtObject { id: sensorManager; property int maxConnectedSensorCount: 4 }
    QtObject { id: airPressure; property real pressureValue: 1013.2; property string pressureUnit: "mbar"
               function startPolling() {} function stopPolling() {} }
    QtObject { id: temperature; property string temperatureUnit: "\u00B0C"; function temperatureValue(c) { return c } }

    Rectangle { id: page; anchors.fill: parent; color: "#ffffff" }
    StackView { id: stack; anchors.fill: parent }

    Component { id: screenComponent; FullScreenSensorView { width: 1024; height: 552 } }
    Component { id: cardComponent; SensorView {} }
    Component { id: idCommentComponent; IdComment {} }
    Component { id: chartComponent; LineChart { resultGraph: true } }
    Component { id: pxrComponent; PXRControl {} }
    Component { id: capComponent; SensorCapCoefficients {} }

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "MeasurementGrabs"
        when: windowShown

        function init() {
            _context.clearSensors()
            freeMeas.connectedSensors = _context.sensorList
            sensorManager.maxConnectedSensorCount = 4
            _context.set("_freeMeas", freeMeas)
            _context.set("sensorSettingCtrl", settings)
            _context.set("_vexAutoReadStateHandler", handler)
            _context.set("_sensorManager", sensorManager)
            _context.set("_airPressureUtil", airPressure)
            _context.set("_temperatureUtil", temperature)
            stack.clear()
        }
        function save(item, name, expected) {
            pictures.shot(item, name, expected)
        }
        function fourSensors() {
            const ph = _context.addSensor({ uuid: "ph", type: "pH", slot: "A", channel: 1, value: 7.02, temperature: 24.8,
                                            buffers: [4.01, 7.0, 10.01] })
            ph.qualityMode = SensorQualityModeType.StandardMode
            ph.stdQualityValue = SensorStandardQualityType.ThreePlusQuality
            const cond = _context.addSensor({ uuid: "cond", type: "Conductivity", parameter: "Conductivity", slot: "B", channel: 2,
                                              mode: "Conductivity", unit: "\u00B5S/cm", value: 1413.2, temperature: 25.1 })
            const o2 = _context.addSensor({ uuid: "o2", type: "LYR_Oxygen", parameter: "Oxygen", slot: "C", channel: 3,
                                            mode: "Saturation", unit: "%", value: 98.7, temperature: 22.4 })
            const turb = _context.addSensor({ uuid: "turb", type: "Turbidity", parameter: "Turbidity", slot: "D", channel: 4,
                                              mode: "NTU", unit: "NTU", value: 3.4, temperature: 21.0 })
            return [ph, cond, o2, turb]
        }

        function test_fullScreenSensorView() {
            fourSensors()
            const screen = createTemporaryObject(screenComponent, window)
            save(screen, "fullScreenSensorView", { "texts": ["7.02", "1413.0", "\u00B5S/cm", "98.7", "Saturation", "[1013.2 mbar]", "NTU", "24.8 \u00B0C"] })
        }
        // The cards stay, marked not live, under the notice of values that are not current and the
        // cut run.
        function test_fullScreenSensorViewBackendLost_data() {
            return [{ tag: "en", language: "en_US", texts: ["Not live", "The sensors' values are not current",
                                                            "The AutoRead run on B, D was cut"] },
                    { tag: "de", language: "de_DE", texts: ["Nicht aktuell", "Die Werte der Sensoren sind nicht aktuell",
                                                            "AutoRead-Messung auf B, D wurde abgebrochen"] }]
        }
        function test_fullScreenSensorViewBackendLost(data) {
            verify(_catalogue.use(data.language))
            fourSensors()
            freeMeas.backendLost = true
            freeMeas.runCutChannels = ["B", "D"]
            freeMeas.runCut = true
            const screen = createTemporaryObject(screenComponent, window)
            save(screen, "fullScreenSensorViewBackendLost-" + data.tag, { "texts": data.texts })
            freeMeas.backendLost = false
            freeMeas.runCut = false
            freeMeas.runCutChannels = []
            verify(_catalogue.use("en_US"))
        }
        // One sensor's values not current while the backend answers: only its card is marked.
        function test_fullScreenSensorViewNotCurrent_data() {
            return [{ tag: "en", language: "en_US", mark: "Not live" }, { tag: "de", language: "de_DE", mark: "Nicht aktuell" }]
        }
        function test_fullScreenSensorViewNotCurrent(data) {
            verify(_catalogue.use(data.language))
            const sensors = fourSensors()
            const screen = createTemporaryObject(screenComponent, window)
            _context.setReadAge(sensors[1], 3000)
            save(screen, "fullScreenSensorViewNotCurrent-" + data.tag, { "texts": [data.mark, "7.02"] })
            verify(_catalogue.use("en_US"))
        }
        function test_fullScreenSensorViewTwoChannel() {
            sensorManager.maxConnectedSensorCount = 2
            _context.addSensor({ uuid: "ph", type: "pH", slot: "A", channel: 1, value: 6.98, buffers: [4.01, 7.0, 10.01] })
            _context.addSensor({ uuid: "cond", type: "Conductivity", parameter: "Conductivity", slot: "B", channel: 2,
                                 mode: "Conductivity", unit: "\u00B5S/cm", value: 1412.8 })
            const screen = createTemporaryObject(screenComponent, window)
            save(screen, "fullScreenSensorViewTwoChannel", { "texts": ["6.98", "1413.0", "No electrode connected"] })
        }
        function test_sensorCardModes() {
            const grid = Qt.createQmlObject("import QtQuick 2.15; Grid { columns: 2; spacing: 5; x: 8; y: 8 }", window)
            const running = _context.addSensor({ uuid: "e", channel: 1, value: 4.0 })
            const invalid = _context.addSensor({ uuid: "b", channel: 2 }); invalid.calibrationIsValid = false
            const expired = _context.addSensor({ uuid: "c", channel: 3 })
            expired.calibrationIsExpired = true; expired.calibrationIntervalActiveStatus = true
            const sensors = [running, invalid, expired, null]
            const cards = []
            for (let i = 0; i < 4; ++i)
                cards.push(cardComponent.createObject(grid, { sensor: sensors[i], width: 501, height: 265 }))
            tryVerify(function() { return cards[0].card !== null })
            cards[0].card.handleARStartStop()
            freeMeas.autoReadStatusUpdate("e", true)
            save(grid, "sensorCardModes", { "texts": ["STABLE", "No valid calibration", "The calibration interval has expired.", "No electrode connected"] })
            grid.destroy()
        }
        function test_finishAutoReadView() {
            fourSensors()
            const screen = createTemporaryObject(screenComponent, window)
            wait(100)
            freeMeas.allAutoReadDoneChanged()
            tryVerify(function() { return screen.frozen })
            // The frozen cards end above the bar: no temperature or quality under it.
            const image = findChild(screen, "frozenImage")
            const band = findChild(screen.finishStack.currentItem, "finishBand")
            verify(image.paintedHeight > 0)
            const bottom = image.mapToItem(band, 0, (image.height + image.paintedHeight) / 2).y
            verify(bottom <= 0, "the frozen cards above the finish bar (" + bottom + ")")
            save(screen, "finishAutoReadView", {})
        }
        function test_idComment() {
            freeMeas.idResult = "S-0042"
            freeMeas.exportComment = "River sample, inlet"
            stack.push(idCommentComponent, { parentStackView: stack })
            save(stack, "idComment", { "title": "ID / Comment", "texts": ["ID:", "S-0042", "Comment:", "River sample, inlet"] })
        }
        // A calibration's comment has no ID: the page is titled by what it holds.
        function test_commentOnly_data() {
            return [{ tag: "en", language: "en_US", title: "Comment", label: "Comment:" },
                    { tag: "de", language: "de_DE", title: "Kommentar", label: "Kommentar:" }]
        }
        function test_commentOnly(data) {
            verify(_catalogue.use(data.language))
            const page = stack.push(idCommentComponent, { parentStackView: stack, calibrationHistory: true })
            verify(!findChild(page, "idField").visible)
            save(stack, "commentOnly-" + data.tag, { "title": data.title, "texts": [data.label] })
            verify(_catalogue.use("en_US"))
        }
        // A save the backend has not answered: the page stays drawn and says what it waits for.
        function test_idCommentSaving_data() {
            return [{ tag: "en", language: "en_US", title: "ID / Comment",
                      text: "Saving the comment: waiting for the backend to answer." },
                    { tag: "de", language: "de_DE", title: "ID / Kommentar",
                      text: "Der Kommentar wird gespeichert: warte auf Antwort des Backends." }]
        }
        function test_idCommentSaving(data) {
            verify(_catalogue.use(data.language))
            freeMeas.idResult = "S-0042"
            freeMeas.exportComment = "River sample, inlet"
            const page = stack.push(idCommentComponent, { parentStackView: stack })
            findChild(page, "commentField").contentText = "River sample, outlet"
            page.apply()
            verify(page.saving)
            save(stack, "idCommentSaving-" + data.tag, { "title": data.title, "texts": [data.text, "S-0042"] })
            freeMeas.updateResultReturn({ "status": true, "reason": "" })
            verify(!page.saving)
            verify(_catalogue.use("en_US"))
        }
        // Over the measuring screen's finish stack the page hides the frozen cards below it.
        function test_idCommentOverTheMeasurement() {
            fourSensors()
            const screen = createTemporaryObject(screenComponent, window)
            wait(100)
            freeMeas.allAutoReadDoneChanged()
            tryVerify(function() { return screen.frozen })
            mouseClick(findChild(screen.finishStack.currentItem, "commentButton"))
            tryCompare(screen.finishStack, "busy", false)
            const page = screen.finishStack.currentItem
            compare(page.objectName, "idComment")
            save(screen, "idCommentOverMeasurement")
            // Beside the fields and below them, where the pH and turbidity cards lie.
            const image = grabImage(screen)
            for (const point of [[12, 200], [12, 480], [700, 470]]) {
                const x = point[0], y = point[1]
                compare([image.red(x, y), image.green(x, y), image.blue(x, y)], [255, 255, 255], "white at " + point)
            }
        }
        function test_lineChart() {
            const values = []
            for (let i = 0; i < 40; ++i) values.push(8 + Math.sin(i / 5) * 0.8 - i * 0.03)
            const chart = createTemporaryObject(chartComponent, window, { width: 1024, height: 600, sensorType: "LYR_Oxygen",
                                                                          labelStepSeconds: 15, xAxisMaxValue: 10,
                                                                          datasetLabel: "Oxygen" })
            chart.chartValues = values
            chart.lineChart.requestPaint()
            save(chart, "lineChart", {})
        }
        // Samples appended within both scales are drawn onto the kept picture, which then matches
        // the chart drawn whole; one past the time axis or the values so far redraws it all.
        function test_lineChartAppendedSamples() {
            const values = []
            for (let i = 0; i < 40; ++i) values.push(8 + Math.sin(i / 3) * 0.8)
            values[0] = 8.9  // the extremes come first: later samples keep the value axis
            values[1] = 7.1
            const options = { width: 512, height: 300, sensorType: "LYR_Oxygen", labelStepSeconds: 15, xAxisMaxValue: 12 }
            const whole = createTemporaryObject(chartComponent, window, Object.assign({ x: 512 }, options))
            whole.chartValues = values
            whole.lineChart.requestPaint()
            const appended = createTemporaryObject(chartComponent, window, options)
            appended.chartValues = values.slice(0, 30)
            appended.lineChart.requestPaint()
            tryCompare(appended, "drawnCount", 30)
            let fullDraws = 0
            const c = appended.lineChart.chart
            const draw = c.draw
            c.draw = function() { ++fullDraws; return draw.apply(c, arguments) }
            for (let i = 30; i < 40; ++i) {
                appended.appendSample(values[i])
                appended.lineChart.requestPaint()
                tryCompare(appended, "drawnCount", i + 1)
            }
            compare(fullDraws, 0)
            tryCompare(whole, "drawnCount", 40)
            const left = grabImage(appended)
            const right = grabImage(whole)
            // Only the anti-aliased edges of the redrawn joins may blend a little darker.
            let differing = 0
            for (let y = 0; y < 300; ++y) {
                for (let x = 0; x < 512; ++x) {
                    const a = left.pixel(x, y), b = right.pixel(x, y)
                    if (Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b)) > 0.3) ++differing
                }
            }
            save(appended, "lineChartAppended", {})
            verify(differing < 40, differing + " pixels differ from the chart drawn whole")
            appended.appendSample(20)  // above every value so far: the value axis changes
            appended.lineChart.requestPaint()
            tryCompare(appended, "drawnCount", 41)
            compare(fullDraws, 1)
            appended.appendSample(8)
            appended.lineChart.requestPaint()
            tryCompare(appended, "drawnCount", 42)
            compare(fullDraws, 1)
        }
        function test_pxrControl() {
            const holder = Qt.createQmlObject("import QtQuick 2.15; Column { x: 20; y: 20; spacing: 30 }", window)
            pxrComponent.createObject(holder, { buffers: [4.01, 7.0, 10.01], pHValue: 6.2 })
            pxrComponent.createObject(holder, { buffers: [1.68, 12.45], pHValue: 9.1 })
            pxrComponent.createObject(holder, { buffers: [4.01, 7.0], pHValue: 14.5 })
            save(holder, "pxrControl", { "texts": ["0", "14"] })
            holder.destroy()
        }
        function test_sensorCapCoefficients() {
            settings.stored = ["0x1A2B3C4D", "5E6F7081", "92A3B4C5", "D6E7F809", "", ""]
            stack.push(capComponent, { parentStackView: stack, sensorUuid: "o2", sensorType: "LYR_Oxygen" })
            save(stack, "sensorCapCoefficients", { "title": "Sensor Cap Coefficients", "texts": ["K1 Coefficient", "0X1A2B3C4D", "Coefficient Checksum"] })
        }
    }
}
