import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import Korvane.Core 1.0
import ExportReportType.enum 1.0
import "qrc:/tessaro/qml/Method/MeasurementLogger"
import "qrc:/tessaro/qml/Measurement/Export/subView"

// The logger screens on a clock the test advances, over a fake logger controller, and the
// export target view over a fake export and storage picker.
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
    QtObject { id: session; property string activeMethodDisplayName: "Data Logger" }
    StackView { id: stack; anchors.fill: parent }

    Component { id: loggerComponent; MeasurementLogger {} }
    Component { id: resultComponent; MeasurementLoggerResult {} }
    Component { id: listComponent; Rectangle { objectName: "historyList"; color: "white" } }
    Component { id: sampleIdComponent; MeasurementLoggerSampleIdView {} }
    Component { id: targetComponent; ExportTargetView {} }

    TestCase {
        name: "Logger"
        when: windowShown

        property var sensors: []

        function init() {
            _context.clearSensors()
            logger.calls = []
            logger.measurementRunning = false
            logger.maxDurationMinutes = 1
            logger.measureInterval = 15000
            logger.resultPages = []
            logger.resultChartValues = []
            logger.resultSampleSeconds = []
            logger.nextSeconds = NaN
            logger.exportError = ""
            logger.sampleId = ""
            logger.runCutMessage = ""
            exporter.calls = []
            picker.selected = []
            _context.set("sensorSettingCtrl", sensorSettings)
            _context.set("_temperatureUtil", temperature)
            _context.set("_measurementLoggerController", logger)
            _context.set("_exportCtrl", exporter)
            CoreControllers.locationPicker = picker
            stack.clear()
            sensors = []
            for (const slot of ["a", "b", "c"])
                sensors.push(_context.addSensor({ uuid: slot, type: "pH", parameter: "pH", mode: "pH", unit: "pH",
                                                  value: 7.0, temperature: 25.0 }))
            logger.measuredValueSensors = []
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
            CoreControllers.sessionManager = null
        }
        function openLogger(sensor) {
            const screen = loggerComponent.createObject(null, { "sensor": sensor, "navigationCompRef": stack })
            stack.push(screen)
            return screen
        }
        function count(call) { return logger.calls.filter(function(c) { return c === call }).length }

        function test_pagesOfThreeMeasuredValues() {
            logger.measuredValueSensors = sensors.map(function(s) { return { "sensor": s, "displayMode": "pH" } })
            const screen = openLogger(sensors[0])
            compare(screen.sensorPages.length, 2)
            compare(screen.sensorPages[0].length, 2)
            compare(screen.sensorPages[1].length, 1)
            compare(screen.graphPageIndex, 2)
            const pages = findChild(screen, "loggerPages")
            compare(pages.count, 3)
            verify(!findChild(screen, "channelBadge").visible)
            tryVerify(function() { return screen.chart !== null })
        }

        function test_runsSensorAloneWithoutMeasuredValues() {
            const screen = openLogger(sensors[0])
            compare(logger.calls[0], "start a")
            compare(screen.loggerSensors.length, 1)
            compare(screen.loggerSensors[0].sensor, sensors[0])
            compare(findChild(screen, "loggerPages").count, 2)
            verify(findChild(screen, "channelBadge").visible)
        }

        function test_oneMinuteStopsAtSixtyOneSecondsWithFourSamples() {
            const screen = openLogger(sensors[0])
            tryVerify(function() { return screen.allSensorsConnected })
            verify(findChild(screen, "sampleTimer").running)
            compare(findChild(screen, "statusText").text, "Status: Logging")
            for (let second = 1; second <= 61; ++second) {
                if (second % 15 === 0) screen.takeSample()
                screen.clockTick()
                if (second === 60) {
                    compare(findChild(screen, "clockText").text, "01:00 min")
                    compare(count("stop a 60"), 0)
                }
            }
            compare(count("sample"), 4)
            compare(logger.calls.filter(function(c) { return c.indexOf("stop ") === 0 }), ["stop a 61"])
            compare(stack.currentItem.objectName, "measurementLoggerResultView")
            compare(stack.depth, 2)
        }

        // The live chart draws the samples logged before and while it is shown, axes and line.
        function test_liveChartDrawsTheSamples() {
            // As the home screen opens it: the sample id page, replaced by the logger on Apply.
            const view = sampleIdComponent.createObject(null, { "sensor": sensors[0], "navigationCompRef": stack })
            stack.push(view)
            tryCompare(stack, "busy", false)
            findChild(view, "loggerSampleIdField").contentText = "S-1"
            view.footerApplyClicked()
            tryCompare(stack.currentItem, "objectName", "measurementLogger")
            const screen = stack.currentItem
            tryVerify(function() { return screen.allSensorsConnected && screen.chart !== null }, 30000)
            screen.takeSample()
            screen.takeSample()
            const pages = findChild(screen, "loggerPages")
            mouseDrag(pages, pages.width - 50, pages.height / 2, -(pages.width - 150), 0)
            tryCompare(pages, "currentIndex", screen.graphPageIndex)
            tryVerify(function() { return screen.chart.lineChart.chart !== null }, 5000, "the chart was never drawn")
            tryCompare(screen.chart, "drawnCount", 2)
            screen.takeSample()
            tryCompare(screen.chart, "drawnCount", 3)
            compare(screen.chart.plotPoints.map(function(p) { return p.x }), [15, 30, 45])
            // A sample whose reading came a little after its tick is drawn when it is stored.
            logger.sampleLoggedLate(7.25)
            tryCompare(screen.chart, "drawnCount", 4)
            compare(screen.chart.plotPoints[3].y, 7.25)
        }

        function test_disconnectCancelsWithPopup() {
            logger.measuredValueSensors = sensors.map(function(s) { return { "sensor": s, "displayMode": "pH" } })
            const screen = openLogger(sensors[0])
            tryVerify(function() { return screen.allSensorsConnected })
            sensors[2].sensorConnected = false
            tryVerify(function() { return screen.sensorDisconnected })
            compare(count("cancel"), 1)
            compare(findChild(screen, "loggerPages").currentIndex, 1)
            const popup = findChild(screen, "disconnectPopup")
            tryCompare(popup, "opened", true)
            compare(popup.message, "A sensor was disconnected.\nThe measurement was cancelled.")
            compare(findChild(screen, "statusText").text, "Status: Cancelled")
            verify(!findChild(screen, "stopButton").visible)
        }

        // Samples missing because the sensors' values were not current: said on the logging screen
        // and on the result of the live run; a stored run says only its own notice.
        function test_runCutIsSaid() {
            const screen = openLogger(sensors[0])
            tryVerify(function() { return screen.allSensorsConnected })
            const banner = findChild(screen, "runCutBanner")
            verify(!banner.visible)
            const cut = "The log was cut: the sensors' values were not current, 2 of 10 samples are missing."
            logger.runCutMessage = cut
            verify(banner.visible)
            compare(findChild(screen, "runCutText").text, cut)
            const cards = findChild(screen, "loggerPages")
            tryVerify(function() { return cards.y + cards.height <= banner.y }, 2000, "the banner covers the cards")
            verify(findChild(screen, "sampleTimer").running)
            const live = resultComponent.createObject(null, { "parentStackView": stack })
            stack.push(live)
            const notice = findChild(live, "runCutNotice")
            verify(notice.visible)
            compare(notice.text, cut)
            const pages = findChild(live, "resultPages")
            verify(pages.y >= notice.y + notice.height)
            const whole = resultComponent.createObject(null, { "parentStackView": stack, "measurementHistory": true })
            stack.push(whole)
            verify(!findChild(whole, "runCutNotice").visible)
            const storedCut = "This log was cut: it holds 8 of 10 samples."
            const stored = resultComponent.createObject(null, { "parentStackView": stack, "measurementHistory": true,
                                                                "historyCutNotice": storedCut })
            stack.push(stored)
            const storedNotice = findChild(stored, "runCutNotice")
            verify(storedNotice.visible)
            compare(storedNotice.text, storedCut)
            verify(findChild(stored, "resultPages").y >= storedNotice.y + storedNotice.height)
            logger.runCutMessage = ""
            verify(!banner.visible)
            verify(!notice.visible)
            compare(storedNotice.text, storedCut)
        }

        function test_missingSensorHoldsTheTimers() {
            sensors[1].sensorConnected = false
            logger.measuredValueSensors = [{ "sensor": sensors[0], "displayMode": "" }, { "sensor": sensors[1], "displayMode": "" }]
            const screen = openLogger(sensors[0])
            tryVerify(function() { return !screen.allSensorsConnected })
            verify(!findChild(screen, "sampleTimer").running)
            verify(!findChild(screen, "clockTimer").running)
            compare(count("cancel"), 0)
            verify(!findChild(screen, "clockText").visible)
        }

        // The titles name the active method, else the logger; the run's sample id follows.
        function test_titlesNameTheActiveMethod() {
            logger.sampleId = "E-1"
            const screen = openLogger(sensors[0])
            compare(findChild(screen, "loggerTitle").text, "Measurement Logger \u2013 E-1")
            const result = resultComponent.createObject(null, { "parentStackView": stack })
            stack.push(result)
            compare(findChild(result, "resultSubTitle").text, "Measurement Logger")
            CoreControllers.sessionManager = session
            compare(findChild(screen, "loggerTitle").text, "Data Logger \u2013 E-1")
            compare(findChild(result, "resultSubTitle").text, "Data Logger")
            logger.sampleId = ""
            compare(findChild(screen, "loggerTitle").text, "Data Logger")
        }

        function test_resultRowsAndExportError() {
            logger.resultPages = [{ "parameterType": "pH", "unit": "pH", "channel": "CHANNEL_1_VEX", "sensorType": "pH",
                                    "startValue": 7.0, "endValue": 7.1234, "startTemperature": 25.04, "endTemperature": 25.06 },
                                  { "parameterType": "O2 (mg/l)", "unit": "", "channel": "CHANNEL_2_VEX", "sensorType": "LYR_Oxygen" }]
            logger.exportError = "The results could not be exported automatically.\ndisk full"
            const result = resultComponent.createObject(null, { "parentStackView": stack })
            stack.push(result)
            compare(findChild(result, "resultHeader").text, "Results screen 1 / 3")
            const first = result.rowsOf(logger.resultPages[0], 1)
            compare(first[0].name, "Start measured value 1 [pH]")
            compare(first[0].value, "7.000")
            compare(first[2].value, "7.123")
            compare(first[1].value, "25.0")
            const second = result.rowsOf(logger.resultPages[1], 2)
            compare(second[0].name, "Start measured value 2 [O2 (mg/l)]")
            compare([second[0].value, second[1].value, second[2].value, second[3].value], ["-", "-", "-", "-"])
            const popup = findChild(result, "exportErrorPopup")
            tryCompare(popup, "opened", true)
            compare(popup.message, "The results could not be exported automatically.\ndisk full")
            popup.close()
            logger.exportError = "again"
            logger.autoExportFailed()
            tryCompare(popup, "opened", true)
            compare(popup.message, "again")
        }

        // A sample taken late or after a left-out one is drawn at its own time, live as it comes.
        function test_liveChartOverTheSamplesTimes() {
            const screen = openLogger(sensors[0])
            tryVerify(function() { return screen.allSensorsConnected && screen.chart !== null }, 30000)
            for (const seconds of [15.02, 30.4, 60.01]) {
                logger.nextSeconds = seconds
                screen.takeSample()
            }
            compare(screen.chart.plotPoints.map(function(p) { return p.x }), [15.02, 30.4, 60.01])
            // Opened again, the chart is rebuilt from the run's times.
            screen.reloadChart()
            compare(screen.chart.plotPoints.map(function(p) { return p.x }), [15.02, 30.4, 60.01])
            logger.lastSampleSeconds = 75.5
            logger.sampleLoggedLate(7.3)
            compare(screen.chart.plotPoints[3].x, 75.5)
        }

        // A 120 s run at 12 s that left one sample out: the result's chart, live and from the
        // history, draws each sample at its own time and ends at 120 s.
        function test_resultChartOverTheSamplesTimes_data() {
            return [{ tag: "live", history: false }, { tag: "history", history: true },
                    { tag: "history without times", history: true, noTimes: true }]
        }
        function test_resultChartOverTheSamplesTimes(data) {
            const values = [7.0, 7.1, 7.2, 7.3, 7.4, 7.5, 7.6, 7.7, 7.8]
            const times = [12.1, 24, 36, 60, 72, 84, 96, 108, 120]
            const pages = [{ "parameterType": "pH", "unit": "pH", "sensorType": "pH", "startValue": 7.0, "endValue": 7.8 }]
            logger.measureInterval = 12000
            logger.maxDurationMinutes = 2
            logger.resultPages = pages
            logger.resultChartValues = values
            logger.resultSampleSeconds = times
            stack.push(resultComponent, { "parentStackView": stack, "measurementHistory": data.history,
                                          "historyPages": pages, "historyChartValues": values,
                                          "historySampleSeconds": data.noTimes ? [] : times,
                                          "historyXAxisMaxValue": 2, "historyLabelStepSeconds": 12 })
            const result = stack.currentItem
            tryVerify(function() { return findChild(result, "resultChart") !== null }, 30000)
            const chart = findChild(result, "resultChart")
            const grid = values.map(function(v, i) { return (i + 1) * 12 })
            compare(chart.plotPoints.map(function(p) { return p.x }), data.noTimes ? grid : times)
            compare(chart.axisMaxSeconds, 120)
        }

        // The result pages follow a swipe, the values page to the chart and back.
        function test_resultPagesFollowASwipe() {
            logger.resultPages = [{ "parameterType": "pH", "unit": "pH", "sensorType": "pH", "startValue": 7.0, "endValue": 7.1 }]
            const result = resultComponent.createObject(null, { "parentStackView": stack })
            stack.push(result)
            tryCompare(stack, "busy", false)
            const pages = findChild(result, "resultPages")
            waitForRendering(pages)
            mouseDrag(pages, pages.width - 50, pages.height / 2, -(pages.width - 150), 0)
            tryCompare(pages, "currentIndex", 1)
            compare(findChild(result, "resultHeader").text, "Results screen 2 / 2")
            tryVerify(function() { return findChild(result, "resultChart") !== null }, 30000)
            mouseDrag(pages, 50, pages.height / 2, pages.width - 150, 0)
            tryCompare(pages, "currentIndex", 0)
        }

        // The start and end values as the live screen shows them; a page without them keeps three decimals.
        function test_resultValuesAsShownLive() {
            const pages = [{ "parameterType": "Conductivity", "unit": "\u00B5S/cm", "sensorType": "Conductivity",
                             "startValue": 1413.0, "endValue": 150.25, "startText": "1413", "endText": "150.3" },
                           { "parameterType": "pH", "unit": "pH", "sensorType": "pH", "startValue": 7.0, "endValue": 7.1 }]
            const result = resultComponent.createObject(null, { "parentStackView": stack, "measurementHistory": true,
                                                                "historyPages": pages })
            stack.push(result)
            compare([result.rowsOf(pages[0], 1)[0].value, result.rowsOf(pages[0], 1)[2].value], ["1413", "150.3"])
            compare([result.rowsOf(pages[1], 2)[0].value, result.rowsOf(pages[1], 2)[2].value], ["7.000", "7.100"])
        }

        // Temperatures are logged in °C: shown and labelled in the display unit.
        function test_resultTemperaturesInTheDisplayUnit() {
            _context.set("_temperatureUtil", fahrenheit)
            const pages = [{ "parameterType": "pH", "unit": "pH", "sensorType": "pH", "startValue": 7.0, "endValue": 7.1,
                             "startTemperature": 20.0, "endTemperature": 25.0 }]
            const result = resultComponent.createObject(null, { "parentStackView": stack, "measurementHistory": true,
                                                                "historyPages": pages })
            stack.push(result)
            const rows = result.rowsOf(pages[0], 1)
            compare([rows[1].name, rows[1].value], ["Start temperature 1 [\u00B0F]", "68.0"])
            compare([rows[3].name, rows[3].value], ["End temperature 1 [\u00B0F]", "77.0"])
            compare(rows[0].name, "Start measured value 1 [pH]")
        }

        // Back on a stored run's result, from either page, goes back to the list below it; on a
        // live run's result it closes the run's whole stack.
        function test_resultBackFromEitherPage_data() {
            return [{ tag: "history, values", history: true, page: 0, depth: 1 },
                    { tag: "history, chart", history: true, page: 1, depth: 1 },
                    { tag: "live, chart", history: false, page: 1, depth: 0 }]
        }
        function test_resultBackFromEitherPage(data) {
            stack.push(listComponent)
            const list = stack.currentItem
            const pages = [{ "parameterType": "pH", "unit": "pH", "sensorType": "pH", "startValue": 7.0 }]
            logger.resultPages = pages
            stack.push(resultComponent, { "parentStackView": stack, "measurementHistory": data.history,
                                          "historyPages": pages, "historyChartValues": [7.0, 7.1] })
            const result = stack.currentItem
            tryVerify(function() { return findChild(result, "resultChart") !== null }, 30000)
            findChild(result, "resultPages").currentIndex = data.page
            tryCompare(stack, "busy", false)
            mouseClick(findChild(result, "backButton"))
            tryCompare(stack, "busy", false)
            compare(stack.depth, data.depth)
            if (data.depth === 1) {
                compare(stack.currentItem, list)
                verify(list.visible)
            }
        }

        function test_sampleIdTrimmedAndBlankRefused() {
            const view = sampleIdComponent.createObject(null, { "sensor": sensors[0], "navigationCompRef": stack })
            stack.push(view)
            const field = findChild(view, "loggerSampleIdField")
            field.contentText = "   "
            verify(!view.footerApplyButton.enabled)
            field.contentText = "  E-1 "
            verify(view.footerApplyButton.enabled)
            view.footerApplyClicked()
            compare(logger.calls[0], "sampleId E-1")
            tryCompare(stack.currentItem, "objectName", "measurementLogger")
        }

        function test_targetView() {
            stack.push(resultComponent.createObject(null, { "parentStackView": stack, "measurementHistory": true }))
            const view = targetComponent.createObject(null, { "parentStackView": stack,
                                                              "reportType": ExportReportType.Historical_Measurement_Type })
            stack.push(view)
            compare(view.header.text, "Target")
            verify(String(findChild(view, "exportTimer")).startsWith("QmlTimer"), "a precise timer")
            picker.selected = ["/media/usb0", "/mnt/nas"]
            findChild(view, "targetSelector").selectedPaths = picker.selected
            findChild(view, "targetSelector").selectedNames = ["USBSTICK", "office"]
            verify(view.footerApplyButton.enabled)
            view.footerApplyClicked()
            tryCompare(exporter, "calls", ["clear", "export /media/usb0,/mnt/nas 1"])

            // A USB target fails: named by the page's name for it, with the reason when there is
            // one; Repeat runs again; Next excludes it.
            exporter.exportFinished({ "status": false, "mountPath": "/media/usb0", "connName": "",
                                      "reason": "Not found", "errorMsg": "Error at Target (Not found)" })
            const error = findChild(view, "exportErrorPopup")
            tryCompare(error, "opened", true)
            compare(error.message, "Error at Target USBSTICK(Not found)")
            // A full drive: the backend's reason is named.
            exporter.exportFinished({ "status": false, "mountPath": "/media/usb0", "connName": "",
                                      "reason": "No space left on device",
                                      "errorMsg": "Error at Target (No space left on device)" })
            tryCompare(error, "message", "Error at Target USBSTICK(No space left on device)")
            // No reason: the target alone is named.
            exporter.exportFinished({ "status": false, "mountPath": "/media/usb0", "connName": "", "errorMsg": "Error at Target " })
            tryCompare(error, "message", "Error at Target USBSTICK")
            // No stick at all: the unnamed USB row is not found.
            exporter.exportFinished({ "status": false, "mountPath": "", "connName": "", "errorMsg": "Error at Target " })
            tryCompare(error, "message", "Error at Target USB(Not found)")
            exporter.exportFinished({ "status": false, "mountPath": "/media/usb0", "connName": "", "errorMsg": "Error at Target " })
            tryCompare(error, "message", "Error at Target USBSTICK")
            error.okClicked()
            tryCompare(exporter, "calls", ["clear", "export /media/usb0,/mnt/nas 1", "export /media/usb0,/mnt/nas 1"])
            exporter.exportFinished({ "status": false, "mountPath": "/mnt/nas", "connName": "office", "errorMsg": "Error at Target office" })
            tryCompare(error, "opened", true)
            compare(error.message, "Error at Target office")
            findChild(view, "exportNextButton").clicked()
            tryVerify(function() { return exporter.calls.indexOf("exclude /mnt/nas") >= 0 })
            tryVerify(function() { return exporter.calls.length === 5 }, 5000, JSON.stringify(exporter.calls))

            // A retry that exported: the success names the target left out, OK leaves the view;
            // nothing exported at the first try leaves at once.
            exporter.exportFinished({ "status": true })
            const done = findChild(view, "exportDonePopup")
            tryCompare(done, "opened", true)
            compare(done.message, "Export successful; nothing was exported to office.")
            compare(stack.depth, 2)
            findChild(done, "confirmationOk").clicked()
            tryCompare(stack, "depth", 1)
            view.destroy()
            wait(0)  // the deferred destroy runs
            const empty = targetComponent.createObject(null, { "parentStackView": stack })
            stack.push(empty)
            exporter.exportFinished({})
            tryCompare(stack, "depth", 1)
            empty.destroy()
            wait(0)  // the deferred destroy runs

            // Next with every target now excluded: the empty answer is no success.
            const excluded = targetComponent.createObject(null, { "parentStackView": stack })
            stack.push(excluded)
            exporter.exportFinished({ "status": false, "mountPath": "/mnt/nas", "connName": "office", "errorMsg": "Error at Target office" })
            tryCompare(findChild(excluded, "exportErrorPopup"), "opened", true)
            exporter.calls = []
            findChild(excluded, "exportNextButton").clicked()
            tryCompare(exporter, "calls", ["exclude /mnt/nas", "export /media/usb0,/mnt/nas 0"])
            exporter.exportFinished({})
            const nothing = findChild(excluded, "exportDonePopup")
            tryCompare(nothing, "opened", true)
            compare(nothing.message, "Nothing was exported")
            compare(stack.depth, 2)
            findChild(nothing, "confirmationOk").clicked()
            tryCompare(stack, "depth", 1)
            excluded.destroy()
            wait(0)  // the deferred destroy runs

            // Cancel in the error popup cancels and leaves.
            const again = targetComponent.createObject(null, { "parentStackView": stack })
            stack.push(again)
            exporter.calls = []
            exporter.exportFinished({ "status": false, "mountPath": "/x", "connName": "c", "errorMsg": "E" })
            const popup = findChild(again, "exportErrorPopup")
            tryCompare(popup, "opened", true)
            popup.cancelClicked()
            compare(exporter.calls, ["cancel"])
            tryCompare(stack, "depth", 1)
        }
    }
}
