import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import korvane.standard.style 1.0
import "../support"

// The calibration pages over fake controllers: the generic footer by state, each page's texts and
// calling order, the pH cups, the oxygen, conductivity and turbidity particulars, the result bar,
// the selection's routing, and the device-setting link only after a stored result.
CalibrationPagesTestBed {
    id: bed

    readonly property string phUrl: "qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationPreView.qml"
    readonly property string o2Url: "qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml"
    readonly property string condUrl: "qrc:/tessaro/qml/Calibration/Conductivity/ConductivityCalibrationPreView.qml"
    readonly property string turbUrl: "qrc:/tessaro/qml/Calibration/TurbidityCalibration/TurbidityCalibrationPreView.qml"

    TestCase {
        name: "CalibrationPages"
        when: windowShown

        function init() { bed.install() }
        function cleanup() { bed.uninstall() }

        function shown(page) {
            return ["Start", "Back", "Next", "Cancel", "Repeat", "Retry", "Report", "OK", "Accept"].filter(function(n) {
                const b = findChild(page, "footer" + n)
                return b && b.visible
            })
        }
        function button(page, name) { return findChild(page, "footer" + name) }
        function openPh(props) {
            return bed.open(bed.phUrl, Object.assign({ "sensor": bed.sensor("pH") }, props || {}))
        }

        function test_footerByState_data() {
            return [
                { tag: "idle", state: "STATE_IDLE", buttons: ["Start", "Back"] },
                { tag: "initialized", state: "STATE_INITIALIZED", buttons: ["Next", "Cancel"] },
                { tag: "running", state: "STATE_STEP_IN_PROGRESS", buttons: ["Cancel", "Repeat"] },
                { tag: "step failed", state: "STATE_STEP_FAILED", buttons: ["Cancel", "Repeat"] },
                { tag: "step completed", state: "STATE_STEP_COMPLETED", buttons: ["Next", "Cancel"] },
                { tag: "failed", state: "STATE_FAILED", buttons: ["Cancel", "Repeat"] },
                { tag: "cancelled", state: "STATE_CANCELLED", buttons: ["Cancel", "Repeat"] },
                { tag: "communication", state: "STATE_INTERNAL_COMMUNICATION_ERROR", buttons: ["Cancel", "Retry"] }
            ]
        }
        function test_footerByState(data) {
            const page = openPh()
            bed.ph.state = data.state
            compare(shown(page), data.buttons)
            if (data.state === "STATE_IDLE") verify(button(page, "Start").enabled)
        }

        // The example page is in the resources and walks the generic view by its own footer.
        function test_examplePage() {
            const page = bed.open("qrc:/tessaro/qml/Calibration/example_generic_calibration_view.qml",
                                  { "sensor": bed.sensor("pH") })
            verify(page)
            compare(page.objectName, "exampleGenericCalibrationView")
            compare(shown(page), ["Start", "Back"])
            mouseClick(button(page, "Start"))
            compare(page.state, "STATE_INITIALIZED")
            compare(shown(page), ["Next", "Cancel"])
            mouseClick(button(page, "Cancel"))
            compare(shown(page), ["Start", "Back"])
        }

        // Repeat stays off while the step's counter runs; the elapsed text shows after a second.
        function test_runningStepCountsAndRevealsTime() {
            const page = openPh()
            bed.ph.state = "STATE_STEP_IN_PROGRESS"
            verify(!button(page, "Repeat").enabled)
            verify(findChild(page, "calibrationBusy").visible)
            verify(!findChild(page, "calibrationElapsed").visible)
            tryCompare(findChild(page, "calibrationElapsed"), "visible", true, 5000)
            tryVerify(function() { return page.elapsedTimeInSec >= 1 }, 5000)
            verify(String(findChild(page, "calibrationClock")).startsWith("QmlTimer"), "a precise clock")
            bed.ph.state = "STATE_STEP_FAILED"
            verify(button(page, "Repeat").enabled)
            verify(!findChild(page, "calibrationElapsed").visible)
        }

        // A disconnected sensor disables Start; a missing cap disables Next and Repeat.
        function test_connectionAndCap() {
            const sensor = bed.sensor("LYR_Oxygen", { "cap": "" })
            const page = bed.open(bed.o2Url, { "sensor": sensor })
            verify(page.sensorCapChanged)
            bed.o2.state = "STATE_INITIALIZED"
            verify(button(page, "Next").visible)
            verify(!button(page, "Next").enabled)
            bed.o2.state = "STATE_STEP_FAILED"
            verify(!button(page, "Repeat").enabled)

            bed.uninstall(); bed.install()
            const ph = bed.sensor("pH")
            const phPage = bed.open(bed.phUrl, { "sensor": ph })
            ph.sensorConnected = false
            verify(!button(phPage, "Start").enabled)
        }

        // Start writes the identity before initializing; a refusal gives the failed look.
        function test_phStartOrderAndFailure() {
            const page = openPh()
            compare(bed.ph.names(), ["setIsHmkCalibration", "resetController"])
            bed.ph.answers = { "initializeCalibration": false }
            bed.ph.error_message = "Sensor not connected."
            mouseClick(button(page, "Start"))
            compare(bed.sensorSettings.calls[0], ["before", "s-pH", "pH"])
            const identity = bed.ph.calls[2]
            compare(identity, ["identity", "SN-s-pH", "pH", identity[3], identity[4], "anna"])
            compare(bed.ph.calls[3][0], "initializeCalibration")
            compare(bed.ph.calls[3][1], "s-pH")
            compare(page.statusMessage, "Sensor not connected.")
            compare(String(page.statusIcon), "qrc:/core/assets/images/PopUp/warning.svg")
        }

        // A refused Repeat leaves Cancel alone, except in the communication error.
        function test_refusedRepeat_data() {
            return [{ tag: "failed", state: "STATE_STEP_FAILED", buttons: ["Cancel"] },
                    { tag: "communication", state: "STATE_INTERNAL_COMMUNICATION_ERROR", buttons: ["Cancel", "Retry"] }]
        }
        function test_refusedRepeat(data) {
            const page = openPh()
            bed.ph.state = data.state
            bed.ph.answers = { "repeatCalibration": false }
            page.footerRepeatClicked()
            compare(shown(page), data.buttons)
            verify(page.isFailed)
        }

        // While a call waits for the backend the actions are off, Cancel stays, and the status line
        // says what waits; a call that ends refused gives the failed look on every page.
        function test_pendingCall_data() {
            return [{ tag: "ph", url: bed.phUrl, type: "pH", fake: "ph", state: "STATE_STEP_COMPLETED", action: "Next" },
                    { tag: "oxygen", url: "qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml", type: "LYR_Oxygen", fake: "o2", state: "STATE_STEP_FAILED", action: "Repeat" },
                    { tag: "conductivity", url: "qrc:/tessaro/qml/Calibration/Conductivity/ConductivityCalibrationPreView.qml", type: "Conductivity", fake: "cond", state: "STATE_INTERNAL_COMMUNICATION_ERROR", action: "Retry" },
                    { tag: "turbidity", url: "qrc:/tessaro/qml/Calibration/TurbidityCalibration/TurbidityCalibrationPreView.qml", type: "Turbidity", fake: "turb", state: "STATE_IDLE", action: "Start" }]
        }
        function test_pendingCall(data) {
            const fake = bed[data.fake]
            const page = bed.open(data.url, { "sensor": bed.sensor(data.type) })
            fake.state = data.state
            verify(button(page, data.action).enabled)
            fake.pendingOperation = "executeNextCalibrationStep"
            fake.callPending = true
            verify(!button(page, data.action).enabled)
            if (data.state !== "STATE_IDLE") verify(button(page, "Cancel").enabled)
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, "Starting the next step: waiting for the backend to answer.")
            verify(findChild(page, "calibrationBusy").visible)
            fake.error_message = "Communication Error: Failed to start calibration."
            fake.callPending = false
            fake.callFinished("executeNextCalibrationStep", false)
            compare(status.text, "Communication Error: Failed to start calibration.")
            verify(button(page, data.action).enabled)
        }

        // A read or fetch the page starts says it waits, and the page fills in when it ends.
        function test_lateAnswer_data() {
            return [{ tag: "ph result", url: "ph", operation: "finalizeAndGenerateResults", text: "Fetching the result: waiting for the backend to answer." },
                    { tag: "oxygen result", url: "o2", operation: "finalizeAndGenerateResults", text: "Fetching the result: waiting for the backend to answer." },
                    { tag: "conductivity result", url: "cond", operation: "finalizeAndGenerateResults", text: "Fetching the result: waiting for the backend to answer." },
                    { tag: "turbidity result", url: "turb", operation: "finalizeAndGenerateResults", text: "Fetching the result: waiting for the backend to answer." },
                    { tag: "conductivity sensor settings", url: "cond", operation: "fetchCondSensorSettings", text: "Reading the sensor's settings: waiting for the backend to answer." }]
        }
        function test_lateAnswer(data) {
            const kinds = { "ph": [bed.phUrl, bed.ph, "pH"], "o2": [bed.o2Url, bed.o2, "LYR_Oxygen"],
                            "cond": [bed.condUrl, bed.cond, "Conductivity"], "turb": [bed.turbUrl, bed.turb, "Turbidity"] }
            const kind = kinds[data.url]
            kind[1].holdCalls = true
            if (data.url === "cond") bed.cond.initial_cell_constant = 0.475
            const page = bed.open(kind[0], { "sensor": bed.sensor(kind[2]) })
            if (data.operation === "finalizeAndGenerateResults") {
                if (data.url === "cond") kind[1].answerHeld()  // the page's sensor-settings read
                kind[1].state = "STATE_SUCCEEDED"
            }
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.text)
            verify(findChild(page, "calibrationBusy").visible)
            compare(bed.sensorSettings.linked(), [])
            verify(!findChild(page, "calibrationResultBar").visible)
            if (data.url === "cond") bed.cond.initial_cell_constant = 0.482
            kind[1].answerHeld()
            verify(!findChild(page, "calibrationBusy").visible)
            if (data.operation === "finalizeAndGenerateResults") {
                compare(bed.sensorSettings.linked(), [["link", "new-sensor", "new-version", kind[2]]])
                verify(findChild(page, "calibrationResultBar").visible)
            } else {
                compare(page.cellConstantBefore, "0.482")
                verify(status.text.indexOf("waiting") < 0)
            }
        }

        // Cancel resets unless idle and leaves; the page's end resets again.
        function test_cancelAndDestruction_data() {
            return [{ tag: "idle", state: "STATE_IDLE", resets: 2 }, { tag: "running", state: "STATE_STEP_IN_PROGRESS", resets: 3 }]
        }
        function test_cancelAndDestruction(data) {
            const page = openPh()
            bed.ph.state = data.state
            page.footerCancelClicked()
            compare(bed.stack.depth, 0)
            tryVerify(function() { return bed.ph.names().filter(function(n) { return n === "resetController" }).length === data.resets })
        }

        // Texts per state, with the next buffer of the set.
        function test_phTexts_data() {
            return [
                { tag: "initialized", state: "STATE_INITIALIZED", text: "Rinse sensor and hold in buffer ph  solution" },
                { tag: "step completed", state: "STATE_STEP_COMPLETED", text: "Rinse sensor and hold in buffer ph  solution. Then click Next." },
                { tag: "running", state: "STATE_STEP_IN_PROGRESS", text: "Calibration is running" },
                { tag: "cancelled", state: "STATE_CANCELLED", text: "Calibration is Cancelled" }
            ]
        }
        function test_phTexts(data) {
            const page = openPh()
            bed.ph.state = data.state
            compare(page.statusMessage, data.text)
        }

        // A cancelled run keeps the warning icon with its own text; a failed one shows the controller's.
        function test_cancelledAndFailedTexts_data() {
            return [
                { tag: "oxygen", url: bed.o2Url, type: "LYR_Oxygen", fake: "o2" },
                { tag: "conductivity", url: bed.condUrl, type: "Conductivity", fake: "cond" },
                { tag: "turbidity", url: bed.turbUrl, type: "Turbidity", fake: "turb" }
            ]
        }
        function test_cancelledAndFailedTexts(data) {
            const page = bed.open(data.url, { "sensor": bed.sensor(data.type) })
            const fake = bed[data.fake]
            fake.error_message = "The sensor was disconnected."
            fake.state = "STATE_CANCELLED"
            compare(page.statusMessage, "Calibration is Cancelled")
            compare(String(page.statusIcon), "qrc:/core/assets/images/PopUp/warning.svg")
            fake.state = "STATE_FAILED"
            compare(page.statusMessage, "The sensor was disconnected.")
            compare(String(page.statusIcon), "qrc:/core/assets/images/PopUp/warning.svg")
        }

        // A Cancel that did not reach the backend keeps every page: it says so and offers Cancel
        // again or Back, never Retry; once the backend has ended the run the page shows it, and
        // Cancel then leaves.
        function test_cancelNotReachedStays_data() {
            return [
                { tag: "pH", url: bed.phUrl, type: "pH", fake: "ph" },
                { tag: "oxygen", url: bed.o2Url, type: "LYR_Oxygen", fake: "o2" },
                { tag: "BOD", url: bed.o2Url, type: "Ralvix_Oxygen", fake: "o2", bod: true },
                { tag: "conductivity", url: bed.condUrl, type: "Conductivity", fake: "cond" },
                { tag: "turbidity", url: bed.turbUrl, type: "Turbidity", fake: "turb" }
            ]
        }
        function test_cancelNotReachedStays(data) {
            const page = bed.open(data.url, Object.assign({ "sensor": bed.sensor(data.type) },
                                                          data.bod ? { "bodCalibration": true } : {}))
            const fake = bed[data.fake]
            fake.state = "STATE_STEP_IN_PROGRESS"
            fake.holdCalls = true
            page.footerCancelClicked()
            verify(fake.callPending)
            compare(bed.stack.depth, 1)
            const notYet = "Not cancelled yet: the backend does not answer, and the calibration still runs there. It is "
                         + "ended as soon as the backend answers, also after Back; Cancel tries again now."
            fake.cancelOwed = true
            fake.error_message = notYet
            fake.state = "STATE_INTERNAL_COMMUNICATION_ERROR"
            fake.answers = { "resetController": false }
            // The sensor stream says the backend is gone as well: the run still going on is said first.
            bed.freeMeas.backendLost = true
            fake.answerHeld()
            compare(bed.stack.depth, 1)
            compare(page.statusMessage, notYet)
            compare(findChild(page, "calibrationStatusText").text, notYet)
            compare(String(page.statusIcon), "qrc:/core/assets/images/PopUp/warning.svg")
            compare(shown(page), ["Back", "Cancel"])
            if (data.bod) verify(fake.names().indexOf("cancelBodCalibration") >= 0)
            // The backend answers again and ends the run.
            fake.cancelOwed = false
            fake.error_message = "Cancelled: the backend answers again and has ended the calibration."
            fake.state = "STATE_CANCELLED"
            compare(shown(page), ["Cancel", "Repeat"])
            fake.holdCalls = false
            fake.answers = {}
            page.footerCancelClicked()
            compare(bed.stack.depth, 0)
        }

        // A run the backend lost drops every page to its start, which says so.
        function test_runLostSaidOnTheStartPage_data() {
            return [
                { tag: "pH", url: bed.phUrl, type: "pH", fake: "ph" },
                { tag: "oxygen", url: bed.o2Url, type: "LYR_Oxygen", fake: "o2" },
                { tag: "conductivity", url: bed.condUrl, type: "Conductivity", fake: "cond" },
                { tag: "turbidity", url: bed.turbUrl, type: "Turbidity", fake: "turb" }
            ]
        }
        function test_runLostSaidOnTheStartPage(data) {
            const page = bed.open(data.url, { "sensor": bed.sensor(data.type) })
            const fake = bed[data.fake]
            fake.state = "STATE_STEP_IN_PROGRESS"
            const cut = "The calibration was cut by the loss of the backend. Nothing was stored; start it again."
            fake.error_message = cut
            fake.runLost = true
            fake.state = "STATE_IDLE"
            compare(page.statusMessage, cut)
            compare(String(page.statusIcon), "qrc:/core/assets/images/PopUp/warning.svg")
            compare(shown(page), ["Start", "Back"])
            // A new start clears it.
            fake.runLost = false
            fake.error_message = ""
            fake.state = "STATE_INITIALIZED"
            verify(page.statusMessage !== cut)
        }

        // Accept takes the reading only when it is current; refused, the page says why and sends
        // nothing, and the warning lasts as long as the values are not current.
        function test_manualAcceptOnAValueNotCurrent() {
            const notCurrent = "The sensors' values are not current; waiting for new readings."
            const arrows = "Correct the cell constant using the arrow keys."
            bed.condSettings.calibration_type = 1
            const sensor = bed.sensor("Conductivity")
            const page = bed.open(bed.condUrl, { "sensor": sensor })
            bed.cond.state = "STATE_INITIALIZED"
            page.footerNextClicked()
            _context.setReadAge(sensor, 60000)
            bed.cond.answers = { "prepareManualCalibrationResult": false }
            page.footerAcceptClicked()
            compare(bed.cond.names().indexOf("executeNextCalibrationStep"), -1)
            compare(bed.cond.calls.filter(function(c) { return c[0] === "prepareManualCalibrationResult" })[0][1],
                    "s-Conductivity")
            compare(page.statusMessage, notCurrent)
            compare(String(page.statusIcon), "qrc:/core/assets/images/PopUp/warning.svg")
            compare(Qt.colorEqual(page.statusColor, AppStyle.componentErrorColor), true)
            compare(shown(page), ["Cancel", "Accept"])
            // A new reading ends the warning at once; values that are old again without a refused
            // Accept say nothing.
            _context.setValue(sensor, 1410)
            compare(page.statusMessage, arrows)
            compare(String(page.statusIcon), "qrc:/core/assets/images/PopUp/info.svg")
            verify(!Qt.colorEqual(page.statusColor, AppStyle.componentErrorColor))
            _context.setReadAge(sensor, 60000)
            compare(page.statusMessage, arrows)
            // Refused again, then the sensor is reported back: the same.
            page.footerAcceptClicked()
            compare(page.statusMessage, notCurrent)
            _context.setReadAge(sensor, 0)
            compare(page.statusMessage, arrows)
            bed.cond.answers = {}
            page.footerAcceptClicked()
            verify(bed.cond.names().indexOf("executeNextCalibrationStep") >= 0)
            verify(page.statusMessage !== notCurrent)
        }

        // The cups: green when finished with the value, red when failed, grey otherwise.
        function test_phCups() {
            const page = openPh()
            bed.ph.state = "STATE_INITIALIZED"
            const first = findChild(page, "phPoint0")
            verify(first)
            compare(first.buffer.defaultValue, "4.01")   // ascending
            compare(String(findChild(first, "cupImage").source), "qrc:/tessaro/assets/images/Calibration/measure_cup.svg")
            bed.phSettings.buffer4.calibFinished = true
            bed.phSettings.buffer4.calibValue = "178"
            compare(String(findChild(first, "cupImage").source), "qrc:/tessaro/assets/images/Calibration/measure_cup_green.svg")
            compare(findChild(first, "cupValue").text, "\u2192 178 mV")
            verify(findChild(first, "cupValue").visible)
            bed.phSettings.buffer7.calibStepFailed = true
            compare(String(findChild(findChild(page, "phPoint1"), "cupImage").source),
                    "qrc:/tessaro/assets/images/Calibration/measure_cup_red.svg")
        }

        function test_phFirstStep_data() {
            return [
                { tag: "standard", hmk: false, set: true, points: "2", name: "Standard set", buffers: "pH\u00A04.01   pH\u00A07.00" },
                { tag: "hmk", hmk: true, set: true, points: "3", name: "HMK-Kit", buffers: "pH\u00A04.01   pH\u00A07.00   pH\u00A010.01" },
                { tag: "DIN/NIST", hmk: false, set: true, din: true, points: "2", name: "DIN/NIST",
                  buffers: "pH\u00A01.679   pH\u00A04.006   pH\u00A06.865   pH\u00A09.180   pH\u00A012.454" },
                { tag: "no set", hmk: false, set: false, points: "-", name: "-", buffers: "" }
            ]
        }
        function test_phFirstStep(data) {
            if (!data.set) bed.phSettings.selectedBufferset = null
            if (data.din) bed.phSettings.selectedBufferset = bed.dinNistSet
            const page = openPh({ "phHMKCalibration": data.hmk })
            compare(findChild(page, "phCalibrationPoints").valueText, data.points)
            compare(findChild(page, "phBufferset").valueText, data.name)
            const row = findChild(page, "phBufferRow")
            compare(row.text, data.buffers)
            // Every buffer shown whole, within the content area, on as many lines as it takes.
            verify(!row.truncated)
            verify(row.contentWidth <= row.width + 0.5, row.contentWidth + " in " + row.width)
            const area = findChild(page, "calibrationContent")
            verify(row.mapToItem(area, 0, row.height).y <= area.height, "the buffers leave the content area")
            compare(bed.ph.isHmkCalibration, data.hmk)
        }

        // A stored result is handed to the settings controller; a failed one leaves the old link.
        function test_linkOnlyAfterStoredResult_data() {
            return [
                { tag: "ph stored", url: "ph", finalize: true, linked: true },
                { tag: "ph failed", url: "ph", finalize: false, linked: false },
                { tag: "o2 stored", url: "o2", finalize: true, linked: true },
                { tag: "o2 failed", url: "o2", finalize: false, linked: false },
                { tag: "lyr check", url: "o2", lyr: true, finalize: true, linked: false },
                { tag: "cond failed", url: "cond", finalize: false, linked: false },
                { tag: "turb failed", url: "turb", finalize: false, linked: false },
                { tag: "turb stored", url: "turb", finalize: true, linked: true }
            ]
        }
        function test_linkOnlyAfterStoredResult(data) {
            const kinds = { "ph": [bed.phUrl, bed.ph, "pH"], "o2": [bed.o2Url, bed.o2, "LYR_Oxygen"],
                            "cond": [bed.condUrl, bed.cond, "Conductivity"], "turb": [bed.turbUrl, bed.turb, "Turbidity"] }
            const kind = kinds[data.url]
            const page = bed.open(kind[0], { "sensor": bed.sensor(kind[2]), "lyrCheckCalibration": data.lyr === true })
            kind[1].answers = { "finalizeAndGenerateResults": data.finalize }
            kind[1].state = "STATE_SUCCEEDED"
            const links = bed.sensorSettings.linked()
            if (data.linked) {
                compare(links, [["link", "new-sensor", "new-version", kind[2]]])
                verify(findChild(page, "calibrationResultBar").visible)
                verify(!page.footer.visible)
            } else {
                compare(links, [])
                verify(!findChild(page, "calibrationResultBar").visible)
            }
            if (data.lyr) {
                compare(kind[1].names().indexOf("finalizeAndGenerateResults"), -1)
                compare(shown(page), ["OK"])
            }
            if (!data.finalize) verify(page.statusIcon.toString().indexOf("warning") >= 0)
        }

        // The result bar: comment, export, result (the report with the run's rows) and OK.
        function test_resultBar() {
            const page = openPh()
            page.footerStartClicked()
            bed.ph.state = "STATE_SUCCEEDED"
            compare(bed.info.loads, [["ph", 0]])
            const report = findChild(page, "calibrationReport")
            verify(report.opened)
            compare(report.sensorSerial, "SN-s-pH")
            report.close()
            for (const name of ["resultCommentButton", "resultExportButton", "resultResultButton", "resultOkButton"])
                verify(findChild(page, name).visible, name)
            mouseClick(findChild(page, "resultResultButton"))
            compare(bed.info.loads.length, 2)
            tryVerify(function() { return report.opened })
            report.close()
            mouseClick(findChild(page, "resultOkButton"))
            compare(bed.ph.ph_calibration_comment, "")
            compare(bed.stack.depth, 0)
        }

        // The report's rows, twelve of them in German, can all be read: each text whole inside its
        // column, each row wholly in view once scrolled to, and the last one reached by a tap on
        // the scroll bar.
        function test_reportRowsAllReadable() {
            const page = openPh()
            const rows = [["Sensorname", "pH 1"], ["Sensormodell", "PX-1"], ["Seriennummer", "SN-s-pH"],
                          ["Datum und Uhrzeit", "20.12.2026 01:00:00"], ["Steigung [Nullpunkt]", "97,2 %  [pH 7,05]"],
                          ["Qualität", "+++"], ["4,010 / 25,0 °C", "174,9 mV / 25,0 °C"], ["7,000 / 25,0 °C", "3,0 mV / 25,0 °C"],
                          ["Temperaturkompensation der Referenzmessung", "linear, 2,00 %/°C bei 25,0 °C Referenztemperatur"],
                          ["Kalibrierpunkte", "2"], ["Benutzername", "anna.mustermann@labor.example"],
                          ["Kommentar", "Nach dem Puffern gespült und erneut eingesetzt"]]
            for (const row of rows)
                bed.infoRows.append({ "key": row[0], "value": row[1] })
            const report = findChild(page, "calibrationReport")
            report.open()
            tryCompare(report, "opened", true)
            const list = findChild(report.contentItem, "calibrationReportRows")
            verify(list.y + list.height <= findChild(report.contentItem, "calibrationReportClose").y, "the rows stay above the footer")
            function wholeInView(i) {
                const item = list.itemAtIndex(i)
                if (!item) return false
                const top = item.y - list.contentY
                return top >= -0.5 && top + item.height <= list.height + 0.5
            }
            for (let i = 0; i < rows.length; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                verify(wholeInView(i), "row " + i + " in view")
                const item = list.itemAtIndex(i)
                for (const name of ["rowKey", "rowValue"]) {
                    const text = findChild(item, name)
                    verify(!text.truncated && text.contentWidth <= text.width + 0.5, rows[i][0] + " " + name)
                    verify(text.contentHeight <= item.height + 0.5, rows[i][0] + " " + name + " height")
                    verify(text.x + text.width <= item.width + 0.5)
                }
            }
            list.positionViewAtBeginning()
            verify(!wholeInView(rows.length - 1), "the fixture needs scrolling")
            const bar = list.ScrollBar.vertical
            verify(bar.visible)
            mouseClick(bar, bar.width / 2, bar.height - 2)
            tryVerify(function() { return wholeInView(rows.length - 1) })
            report.close()
        }

        // OK on every page returns to the home screen, even when the page sits on a stack over a
        // list (the method drawer's): the stack emptied, the home screen built afresh, no type left.
        function test_okReturnsHome_data() {
            return [{ tag: "pH", url: bed.phUrl, type: "pH" }, { tag: "oxygen", url: bed.o2Url, type: "LYR_Oxygen" },
                    { tag: "conductivity", url: bed.condUrl, type: "Cond", sensor: "Conductivity" }, { tag: "turbidity", url: bed.turbUrl, type: "Turbidity" }]
        }
        function test_okReturnsHome(data) {
            bed.stack.push(listItem, {}, StackView.Immediate)
            bed.mainApplicationWindow.typeOfCalibration = data.type
            const page = bed.open(data.url, { "sensor": bed.sensor(data.sensor || data.type) })
            compare(bed.stack.depth, 2)
            findChild(page, "calibrationResultBar").okClicked()
            compare(bed.stack.depth, 0)
            compare(bed.homeBuilds, 1)
            compare(bed.mainLoader.item.objectName, "homeScreen")
            compare(bed.mainApplicationWindow.typeOfCalibration, "")
        }
        Component { id: listItem; Item { objectName: "calibrationMethods" } }
        // The taps after OK land on a shield over the window, not on the home screen; it goes.
        function test_tapsAfterOkAreShielded() {
            const page = bed.open(bed.phUrl, { "sensor": bed.sensor("pH") })
            findChild(page, "calibrationResultBar").okClicked()
            const shield = findChild(bed.windowContent, "tapShield")
            verify(shield)
            verify(shield.enabled)
            tryVerify(function() { return findChild(bed.windowContent, "tapShield") === null }, 3000)
        }


        // A Cancel whose end left the sensor's settings owed: the page stays and says so (the
        // reset answers false); Cancel again leaves.
        function test_oxygenCancelWithTheWriteBackOwed() {
            const note = "Cancelled, but the sensor did not take its settings back."
            const page = bed.open(bed.o2Url, { "sensor": bed.sensor("LYR_Oxygen") })
            bed.o2.state = "STATE_STEP_IN_PROGRESS"
            bed.o2.holdCalls = true
            page.footerCancelClicked()
            bed.o2.answers = { "resetController": false }
            bed.o2.cancelEndNote = note
            bed.o2.state = "STATE_CANCELLED"
            bed.o2.answerHeld()
            compare(bed.stack.depth, 1)
            compare(page.statusMessage, note)
            verify(findChild(page, "footerCancel").visible)
            bed.o2.holdCalls = false
            bed.o2.answers = {}
            page.footerCancelClicked()
            compare(bed.stack.depth, 0)
        }

        // A cap changed during the run: the page names the cap fitted now, none while the
        // optical sensor reads it, not the cap the ended run's status still names.
        function test_oxygenCapShownIsTheOneFitted() {
            const sensor = bed.sensor("LYR_Oxygen")
            const page = bed.open(bed.o2Url, { "sensor": sensor })
            bed.o2.sensor_cap_serial = "CS-SIM01"
            sensor.capSerial = "CS-SIM01"
            compare(findChild(page, "o2Cap").valueText, "CS-SIM01")
            sensor.capSerial = ""
            bed.o2.state = "STATE_FAILED"
            compare(findChild(page, "o2Cap").valueText, "")
            sensor.capSerial = "CS-OTHER9"
            compare(findChild(page, "o2Cap").valueText, "CS-OTHER9")
            bed.o2.state = "STATE_IDLE"
            bed.o2.sensor_cap_serial = "CAP-7"
            bed.stack.clear(StackView.Immediate)
        }

        function test_oxygenKinds_data() {
            return [
                { tag: "oxygen", lyr: false, bod: false, header: "O2 Calibration - ", info: "Moisten sponge. Leave sensor in storage vessel to adapt ambient temp.", mode: "Saturation" },
                { tag: "check", lyr: true, bod: false, header: "LYR Check - ", info: "Moisten sponge. Leave sensor in storage vessel to adapt ambient temp.", mode: "Saturation" },
                { tag: "bod", lyr: false, bod: true, header: "BOD Calibration - ", info: "Place BOD sensor into a BOD bottle that contains a small amount of clean water (approx. 40 ml). Allow 10 minutes in this environment to acclimate before calibration.", mode: "Saturation" },
                { tag: "bod zero", lyr: false, bod: true, zero: true, header: "BOD Calibration - ", info: "Place sensor in a solution that does not contain any dissolved oxygen.", mode: "Saturation" },
                { tag: "adjust", lyr: false, bod: false, adjust: true, header: "O2 Calibration - ", info: "Immerse the oxygen sensor in the reference solution.", mode: "Concentration" }
            ]
        }
        function test_oxygenKinds(data) {
            bed.o2Settings.zero_cal = data.zero === true
            bed.o2Settings.procedure = data.adjust ? 1 : 0
            const sensor = bed.sensor(data.bod ? "Ralvix_Oxygen" : "LYR_Oxygen")
            const page = bed.open(bed.o2Url, { "sensor": sensor, "lyrCheckCalibration": data.lyr, "bodCalibration": data.bod })
            verify(page.headerText.indexOf(data.header) === 0, page.headerText)
            compare(page.statusMessage, data.info)
            compare(sensor.currentSensorMode, data.mode)
            compare(findChild(page, "o2Pressure").valueText, "1013.3 mbar")
            // The sensor's cap, not the one the run's status still names.
            compare(findChild(page, "o2Cap").valueText, "CAP-1")
            compare(findChild(page, "o2ZeroCal").visible, data.bod)
            compare(findChild(page, "o2Reference").visible, data.adjust === true)
            verify(bed.air.polling > 0)
            // The opened run's word on a cut run's settings comes in its own popup; the
            // status line keeps the instruction.
            bed.o2.settingsNotice = "Settings restored."
            bed.o2.state = "STATE_INITIALIZED"
            compare(page.statusMessage, data.info)
            const noticePopup = findChild(page, "o2SettingsNoticePopup")
            tryVerify(function() { return noticePopup.opened })
            compare(noticePopup.message, "Settings restored.")
            noticePopup.okClicked()
            noticePopup.close()
            bed.o2.settingsNotice = ""
            // Opening starts the run at once, with the kind's flags.
            const init = bed.o2.calls.filter(function(c) { return c[0] === "initializeCalibration" })[0]
            compare(init.slice(1), [sensor.sensorUuid, data.lyr, data.bod])
            bed.stack.clear(StackView.Immediate)
            tryCompare(bed.air, "polling", 0)
        }

        // The status line shows the whole of the longest instruction, and of one a third longer
        // (a translation), between the content and the footer, clear of the busy indicator.
        function test_statusLineWhole_data() {
            return [
                { tag: "pH", url: bed.phUrl, type: "pH" },
                { tag: "BOD", url: bed.o2Url, type: "Ralvix_Oxygen", bod: true },
                { tag: "oxygen", url: bed.o2Url, type: "LYR_Oxygen" },
                { tag: "conductivity", url: bed.condUrl, type: "Conductivity" },
                { tag: "turbidity", url: bed.turbUrl, type: "Turbidity" }
            ]
        }
        function test_statusLineWhole(data) {
            const page = bed.open(data.url, data.bod ? { "sensor": bed.sensor(data.type), "bodCalibration": true }
                                                     : { "sensor": bed.sensor(data.type) })
            const bod = "Place BOD sensor into a BOD bottle that contains a small amount of clean water (approx. 40 ml). " +
                        "Allow 10 minutes in this environment to acclimate before calibration."
            const area = findChild(page, "calibrationStatusArea")
            const text = findChild(page, "calibrationStatusText")
            const content = findChild(page, "calibrationContent")
            const footer = findChild(page, "calibrationFooter")
            verify(area.y >= content.y + content.height)
            verify(area.y + area.height <= footer.y)
            bed.o2.state = bed.ph.state = bed.cond.state = bed.turb.state = "STATE_STEP_IN_PROGRESS"
            // The words of a cancel the backend did not get and of a failed transfer's settled result, English and German.
            const told = [
                "Not cancelled yet: the backend does not answer, and the calibration still runs there. It is ended as soon as "
                + "the backend answers, also after Back; Cancel tries again now.",
                "Noch nicht abgebrochen: Das Backend antwortet nicht, und die Kalibrierung läuft dort weiter. Sie wird beendet, "
                + "sobald das Backend antwortet, auch nach Zurück; Abbrechen versucht es jetzt erneut.",
                "Result not saved: the backend found that the sensor does not measure with the new calibration, and the "
                + "calibration history does not hold it. The sensor's calibration information shows the calibration in force.",
                "Ergebnis nicht gespeichert: Das Backend hat festgestellt, dass der Sensor nicht mit der neuen Kalibrierung "
                + "misst, und die Kalibrierhistorie enthält sie nicht. Die Kalibrierinformationen des Sensors zeigen die "
                + "geltende Kalibrierung.",
                "Result not saved: the result the backend kept could not be read and was set aside for service; it is not in "
                + "the calibration history. The sensor's calibration information shows the calibration in force.",
                "Ergebnis nicht gespeichert: Das vom Backend aufbewahrte Ergebnis ließ sich nicht lesen und wurde für den "
                + "Service beiseitegelegt; es ist nicht in der Kalibrierhistorie. Die Kalibrierinformationen des Sensors "
                + "zeigen die geltende Kalibrierung."
            ]
            for (const message of [bod, bod + " Rinse it with clean water first, then dry it."].concat(told)) {
                page.statusMessage = message
                verify(!text.truncated, message)
                verify(text.contentHeight <= text.height, text.contentHeight + " > " + text.height)
                verify(text.contentWidth <= text.width)
                verify(text.x + text.width <= findChild(page, "calibrationBusy").x)
            }
            page.statusMessage = "Calibration is running"
            compare(text.fontInfo.pixelSize, text.font.pixelSize)
        }

        // Automatic with a standard-capable sensor and the automatic setting; manual otherwise,
        // whose Next opens the arrows bounded 1e-6 inside the cell constant's range.
        function test_conductivityProcedures() {
            const sensor = bed.sensor("Conductivity")
            let page = bed.open(bed.condUrl, { "sensor": sensor })
            verify(page.automatic)
            bed.cond.state = "STATE_INITIALIZED"
            page.footerNextClicked()
            compare(bed.cond.names().indexOf("executeNextCalibrationStep") >= 0, true)
            bed.uninstall(); bed.install()

            bed.condSettings.calibration_type = 1
            page = bed.open(bed.condUrl, { "sensor": bed.sensor("Conductivity") })
            verify(!page.automatic)
            compare(findChild(page, "condTempComp").valueText, "lin")
            bed.cond.state = "STATE_INITIALIZED"
            page.footerNextClicked()
            compare(bed.cond.names().indexOf("executeNextCalibrationStep"), -1)
            compare(shown(page), ["Cancel", "Accept"])
            compare(page.statusMessage, "Correct the cell constant using the arrow keys.")
            const up = findChild(page, "condUpArrow")
            const down = findChild(page, "condDownArrow")
            verify(up.enabled && down.enabled)
            bed.cond.current_cell_constant = 0.5 - 1e-7
            verify(!up.enabled)
            compare(String(findChild(up, "arrowImage").source), "qrc:/tessaro/assets/images/Calibration/CondCalibration_upArrow_disable.svg")
            bed.cond.current_cell_constant = 0.45 + 1e-7
            verify(up.enabled && !down.enabled)
            bed.cond.current_cell_constant = 0.47
            mouseClick(up)
            verify(bed.cond.names().indexOf("up") >= 0)
            page.footerAcceptClicked()
            const names = bed.cond.names()
            verify(names.indexOf("prepareManualCalibrationResult") < names.lastIndexOf("executeNextCalibrationStep"))
            bed.cond.state = "STATE_STEP_IN_PROGRESS"
            verify(!up.enabled && !down.enabled)
        }

        function test_turbidityStandards_data() {
            return [{ tag: "two", type: 0, count: "2", text: "0 / 124 FNU", rows: 2 },
                    { tag: "three", type: 1, count: "3", text: "0 / 124 / 1010 FNU", rows: 3 }]
        }
        function test_turbidityStandards(data) {
            bed.turbSettings.calibType = data.type
            const page = bed.open(bed.turbUrl, { "sensor": bed.sensor("Turbidity") })
            compare(findChild(page, "turbPointCount").valueText, data.count)
            compare(findChild(page, "turbStandards").valueText, data.text)
            bed.turb.state = "STATE_INITIALIZED"
            verify(findChild(page, "turbPoint" + (data.rows - 1)))
            verify(!findChild(page, "turbPoint" + data.rows))
            bed.turb.step_one_calibrated = true
            compare(String(findChild(findChild(page, "turbPoint0"), "cupImage").source),
                    "qrc:/tessaro/assets/images/Calibration/measure_cup_green.svg")
            bed.turb.state = "STATE_FAILED"
            compare(shown(page), ["Cancel"])
        }

        // Each type opens its own page with the sensor and the flags handed on.
        // A sensor renamed from its model is named by its new name on the selection and each page.
        function test_renamedSensorNamed_data() {
            return [
                { tag: "pH", type: "pH", url: bed.phUrl, header: "pH Calibration - lf-labor 1 SN-s-pH" },
                { tag: "oxygen", type: "LYR_Oxygen", url: bed.o2Url, header: "O2 Calibration - lf-labor 1   SN-s-LYR_Oxygen" },
                { tag: "conductivity", type: "Conductivity", url: bed.condUrl, header: "\u03F0 Calibration - lf-labor 1   SN-s-Conductivity" },
                { tag: "turbidity", type: "Turbidity", url: bed.turbUrl, header: "Turbidity Calibration - lf-labor 1 SN-s-Turbidity" }
            ]
        }
        function test_renamedSensorNamed(data) {
            const sensor = bed.sensor(data.type, { "model": "COND-SIM", "name": "lf-labor 1" })
            const view = bed.open("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml", {})
            const tile = view.calibrationSensorsRepeater.itemAt(0)
            verify(findChild(tile, "calibrationSensorLabel").text === "lf-labor 1")
            bed.stack.clear()
            const page = bed.open(data.url, { "sensor": sensor })
            compare(page.headerText, data.header)
        }

        function test_selectionRoutesByType_data() {
            return [
                { tag: "pH", type: "pH", page: "phCalibrationPreView" },
                { tag: "oxygen", type: "LYR_Oxygen", page: "o2CalibrationPreView" },
                { tag: "bod", type: "Ralvix_Oxygen", page: "o2CalibrationPreView" },
                { tag: "conductivity", type: "Conductivity", page: "conductivityCalibrationPreView" },
                { tag: "turbidity", type: "Turbidity", page: "turbidityCalibrationPreView" }
            ]
        }
        function test_selectionRoutesByType(data) {
            const sensor = bed.sensor(data.type)
            const list = bed.sensorsData
            const view = bed.open("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml", { "phHMKCalibration": true })
            const repeater = view.calibrationSensorsRepeater
            compare(repeater.count, 1)
            repeater.itemAt(0).selected()
            const page = bed.stack.currentItem
            compare(page.objectName, data.page)
            compare(page.sensor, sensor)
            compare(list.selectedCalibSensor, sensor)
            if (data.type === "pH") verify(page.phHMKCalibration)
            if (data.type === "Ralvix_Oxygen") verify(page.bodCalibration)
        }
    
        // Without a connected sensor of the chosen kind the selection says why it is empty, in
        // English and German; a sensor arriving later takes the text's place.
        function test_noSensorSaysWhy_data() {
            return [
                { tag: "calibration", props: {}, en: "No sensor for this calibration is connected.",
                  de: "Für diese Kalibrierung ist kein Sensor angeschlossen." },
                { tag: "hmk calibration", props: { "phHMKCalibration": true }, en: "No sensor for this calibration is connected.",
                  de: "Für diese Kalibrierung ist kein Sensor angeschlossen." },
                { tag: "LYR check", props: { "lyrCheckMethod": true }, en: "The sensor configured for this method is not connected.",
                  de: "Der für diese Methode konfigurierte Sensor ist nicht verbunden." },
                { tag: "OUR/SOUR", props: { "ridUridMethod": true }, en: "The sensor configured for this method is not connected.",
                  de: "Der für diese Methode konfigurierte Sensor ist nicht verbunden." }
            ]
        }
        function test_noSensorSaysWhy(data) {
            const view = bed.open("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml", data.props)
            const text = findChild(view, "calibrationMainNoSensor")
            verify(text.visible)
            compare(text.text, data.en)
            verify(_catalogue.use("de_DE"))
            compare(text.text, data.de)
            verify(_catalogue.use("en_US"))
            bed.sensor("Ralvix_Oxygen")
            tryCompare(text, "visible", false)
            compare(view.calibrationSensorsRepeater.count, 1)
        }

        // Back leaves the selection opened by the method list or the home screen: it comes off the
        // stack, over another view or alone.
        function test_backLeavesSelection_data() {
            return [ { tag: "alone", below: false }, { tag: "over another view", below: true } ]
        }
        function test_backLeavesSelection(data) {
            if (data.below) bed.open("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml", {})
            const view = bed.open("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml", {})
            const depth = bed.stack.depth
            mouseClick(findChild(view, "calibrationMainBack"))
            compare(bed.stack.depth, depth - 1)
            verify(bed.stack.currentItem !== view)
            tryCompare(bed.stack, "busy", false)
        }

        // An OUR/SOUR method opens its method page on a usable oxygen sensor; a sensor that cannot
        // run it stays on the selection with the reason.
        function test_ridUridMethodPage_data() {
            return [
                { tag: "usable", page: "ourAndSourMethod" },
                { tag: "no calibration", valid: false, page: "calibrationMainView", message: "No valid calibration" },
                { tag: "no cap", cap: "", page: "calibrationMainView", message: "No Cap detected" },
                { tag: "not the method", session: false, page: "o2CalibrationPreView" }
            ]
        }
        function test_ridUridMethodPage(data) {
            bed.session.isRidUridMethod = data.session ?? true
            const sensor = bed.sensor("LYR_Oxygen", { "cap": data.cap ?? "CAP-1" })
            sensor.calibrationIsValid = data.valid ?? true
            const view = bed.open("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml", { "ridUridMethod": true })
            view.calibrationSensorsRepeater.itemAt(0).selected()
            const page = bed.stack.currentItem
            compare(page.objectName, data.page)
            const message = findChild(view, "calibrationMainMessage")
            if (data.message) {
                tryCompare(message, "opened", true)
                verify(message.text.indexOf(data.message) >= 0, message.text)
                message.close()
            } else {
                compare(page.sensor, sensor)
                verify(!message.opened)
            }
        }
}
}
