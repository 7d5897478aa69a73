import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import korvane.standard.style 1.0
import "../support"
import "../../../../../core/tests/qmlsupport"

// Pictures of the calibration pages at 1024 x 600 over fake controllers.
CalibrationPagesTestBed {
    id: bed

    PictureCheck { id: pictures; testCase: pictureCase }

    // The notice as the oxygen page reads it: a paragraph per sensor; a confirmation takes it off.
    QtObject {
        id: unrestoredNotice
        property var told: ({})
        property var confirmed: []
        readonly property string text: Object.values(told).join("\n")
        signal changed()
        function check() {}
        function textFor(id) { return told[id] ?? "" }
        function confirm(id) {
            confirmed = confirmed.concat([id])
            const rest = Object.assign({}, told)
            delete rest[id]
            told = rest
        }
    }

    TestCase {
        id: pictureCase
        name: "CalibrationPagesPictures"
        when: windowShown

        function init() { bed.install() }
        function cleanup() { bed.uninstall() }

        function save(name, expected) { pictures.shot(bed.parent ? bed.parent : bed, name, expected) }
        function closeReports(page) {
            const report = findChild(page, "calibrationReport")
            if (report) report.close()
        }

        function test_selection() {
            bed.sensor("pH")
            _context.addSensor({ "uuid": "s-o2", "type": "LYR_Oxygen", "mode": "Saturation", "unit": "%", "channel": 2 })
            bed.open("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml")
            save("CalibrationMainView", { "title": "Sensor selection",
                                          "texts": ["Select one Sensor for Calibration", "SN-s-pH", "SN-s-o2", "Back"] })
        }

        function test_ph() {
            const page = bed.open("qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationPreView.qml", { "sensor": bed.sensor("pH") })
            bed.ph.calibratedSensorType = "pH"
            bed.ph.calibratedSensorSerial = "SN-s-pH"
            save("PhCalibrationPreView_idle", { "title": "pH Calibration -  SN-s-pH",
                                                 "texts": ["Calibration Points", "Bufferset", "pH\u00A04.01   pH\u00A07.00", "25.0 °C", "Start"] })
            bed.ph.state = "STATE_INITIALIZED"
            bed.phSettings.buffer4.calibFinished = true
            bed.phSettings.buffer4.calibValue = "178"
            bed.ph.state = "STATE_STEP_COMPLETED"
            save("PhCalibrationPreView_step_completed", { "title": "pH Calibration -  SN-s-pH",
                                                           "texts": ["pH 4.01", "\u2192 178 mV", "Rinse sensor", "Next", "Cancel"] })
            for (const row of [["Sensor name", "pH 1"], ["Sensor model", "PX-1"], ["Serial number", "SN-s-pH"],
                               ["Date and time", "2026-12-20 01:00:00"], ["Slope [Offset]", "-57.5 mV/pH [3.0 mV]"],
                               ["Slope [Zero point]", "97.2 %  [pH 7.05]"], ["Quality", "+++"],
                               ["4.010 / 25.0 °C", "174.9 mV / 25.0 °C"], ["7.000 / 25.0 °C", "3.0 mV / 25.0 °C"],
                               ["User name", "anna"], ["Comment", ""]])
                bed.infoRows.append({ "key": row[0], "value": row[1] })
            bed.ph.state = "STATE_SUCCEEDED"
            save("CalibrationReport", { "title": "pH Calibration",
                                        "texts": ["Calibration finished", "Slope [Offset]", "-57.5 mV/pH [3.0 mV]", "+++", "anna"] })
            closeReports(page)
            save("PhCalibrationPreView_succeeded", { "title": "pH Calibration -  SN-s-pH", "texts": ["Calibration finished"] })
        }

        // A finished three-point calibration: every cup with its millivolts above the result bar,
        // on one row (the HMK set) and over two (a set of four buffers, its highest on the second).
        function test_phThreePointsFinished_data() {
            return [{ tag: "hmk", hmk: true, name: "PhCalibrationPreView_three_points_succeeded" },
                    { tag: "four-buffer-set", hmk: false, name: "PhCalibrationPreView_three_of_four_succeeded" }]
        }
        function test_phThreePointsFinished(data) {
            const low = Qt.createQmlObject('import QtQml 2.15; QtObject { property string defaultValue: "2.00"; '
                                           + 'property bool calibRunning: false; property bool calibFinished: false; '
                                           + 'property bool calibStepFailed: false; property string calibValue: "" }', bed)
            const fourSet = Qt.createQmlObject('import QtQml 2.15; QtObject { property string buffersetName: "Four"; '
                                               + 'property var buffers: [] }', bed)
            fourSet.buffers = [{ "buffer": bed.phSettings.buffer10 }, { "buffer": low },
                               { "buffer": bed.phSettings.buffer7 }, { "buffer": bed.phSettings.buffer4 }]
            const standard = bed.phSettings.selectedBufferset
            if (!data.hmk) bed.phSettings.selectedBufferset = fourSet
            const page = bed.open("qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationPreView.qml",
                                  { "sensor": bed.sensor("pH"), "phHMKCalibration": data.hmk })
            bed.ph.calibratedSensorType = "pH"
            bed.ph.calibratedSensorSerial = "SN-s-pH"
            bed.ph.state = "STATE_INITIALIZED"
            const values = [["buffer4", "178.2"], ["buffer7", "3.1"], ["buffer10", "-171.9"]]
            for (const [name, value] of values) {
                bed.phSettings[name].calibFinished = true
                bed.phSettings[name].calibValue = value
            }
            bed.ph.state = "STATE_SUCCEEDED"
            closeReports(page)
            const band = findChild(page, "calibrationResultBand")
            const content = findChild(page, "calibrationContent")
            verify(band && band.visible)
            let shown = 0
            for (let i = 0; i < 4; ++i) {
                const point = findChild(page, "phPoint" + i)
                if (!point || !point.buffer.calibFinished) continue
                const value = findChild(point, "cupValue")
                verify(value.visible)
                const inContent = value.mapToItem(content, 0, value.height).y
                verify(inContent <= content.height, "the millivolts of cup " + i + " inside the page (" + inContent + ")")
                verify(value.mapToItem(band, 0, value.height).y <= 0, "the millivolts of cup " + i + " above the result bar")
                ++shown
            }
            compare(shown, 3)
            save(data.name, { "texts": ["Calibration finished", "\u2192 178.2 mV", "\u2192 3.1 mV", "\u2192 -171.9 mV"] })
            bed.phSettings.selectedBufferset = standard
        }

        // The German report of twelve rows, long ones wrapped: its top, and its end reached by the
        // scroll bar.
        function test_reportGerman() {
            verify(_catalogue.use("de_DE"))
            const page = bed.open("qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationPreView.qml", { "sensor": bed.sensor("pH") })
            bed.ph.calibratedSensorType = "pH"
            bed.ph.calibratedSensorSerial = "SN-s-pH"
            for (const row of [["Sensorname", "pH 1"], ["Sensormodell", "PX-1"], ["Seriennummer", "SN-s-pH"],
                               ["Datum und Uhrzeit", "20.12.2026 01:00:00"], ["Steigung [Offset]", "-57,5 mV/pH [3,0 mV]"],
                               ["Steigung [Nullpunkt]", "97,2 %  [pH 7,05]"], ["Qualität", "+++"],
                               ["4,010 / 25,0 °C", "174,9 mV / 25,0 °C"], ["7,000 / 25,0 °C", "3,0 mV / 25,0 °C"],
                               ["Temperaturkompensation der Referenzmessung", "linear, 2,00 %/°C bei 25,0 °C Referenztemperatur"],
                               ["Benutzername", "anna.mustermann@labor.example"],
                               ["Kommentar", "Nach dem Puffern gespült und erneut eingesetzt"]])
                bed.infoRows.append({ "key": row[0], "value": row[1] })
            bed.ph.state = "STATE_SUCCEEDED"
            const report = findChild(page, "calibrationReport")
            tryCompare(report, "opened", true)
            save("CalibrationReport-de-top", { "texts": ["Sensorname", "Seriennummer"] })
            const bar = findChild(report.contentItem, "calibrationReportScrollBar")
            mouseClick(bar, bar.width / 2, bar.height - 2)
            const rows = findChild(report.contentItem, "calibrationReportRows")
            tryVerify(function() { return rows.atYEnd })
            save("CalibrationReport-de-end", { "texts": ["Benutzername", "anna.mustermann@labor.example", "Kommentar",
                                                         "Nach dem Puffern gespült und erneut eingesetzt"] })
            closeReports(page)
            verify(_catalogue.use("en_US"))
        }

        // Values that stop coming mid-step are said in the status line, in English and in German;
        // the step's own text is back once they come again.
        function test_phBackendLost_data() {
            return [{ tag: "en", language: "en_US", lost: "The sensors' values are not current", running: "Calibration is running" },
                    { tag: "de", language: "de_DE", lost: "Die Werte der Sensoren sind nicht aktuell", running: "Kalibrierung" }]
        }
        function test_phBackendLost(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationPreView.qml", { "sensor": bed.sensor("pH") })
            bed.ph.calibratedSensorType = "pH"
            bed.ph.calibratedSensorSerial = "SN-s-pH"
            bed.ph.state = "STATE_INITIALIZED"
            bed.phSettings.buffer4.calibFinished = true
            bed.phSettings.buffer4.calibValue = "178"
            bed.phSettings.buffer7.calibRunning = true
            bed.ph.state = "STATE_STEP_IN_PROGRESS"
            bed.freeMeas.backendLost = true
            const status = findChild(page, "calibrationStatusText")
            verify(status.text.startsWith(data.lost), status.text)
            save("PhCalibrationPreView_backend_lost-" + data.tag, { "texts": [status.text] })
            bed.freeMeas.backendLost = false
            verify(status.text.startsWith(data.running), status.text)
            verify(_catalogue.use("en_US"))
        }

        // A Cancel that did not reach a stopped backend, said on the oxygen page with its footer, in
        // English and in German (the controller's text in each language, as it sets it).
        function test_o2CancelNotReached_data() {
            return [{ tag: "en", language: "en_US", buttons: ["Back", "Cancel"],
                      said: "Not cancelled yet: the backend does not answer, and the calibration still runs there. It is "
                            + "ended as soon as the backend answers, also after Back; Cancel tries again now." },
                    { tag: "de", language: "de_DE", buttons: ["Zurück", "Abbrechen"],
                      said: "Noch nicht abgebrochen: Das Backend antwortet nicht, und die Kalibrierung läuft dort weiter. "
                            + "Sie wird beendet, sobald das Backend antwortet, auch nach Zurück; Abbrechen versucht es jetzt erneut." }]
        }
        function test_o2CancelNotReached(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml", { "sensor": bed.sensor("LYR_Oxygen") })
            bed.o2.state = "STATE_STEP_IN_PROGRESS"
            bed.freeMeas.backendLost = true
            bed.o2.cancelOwed = true
            bed.o2.error_message = data.said
            bed.o2.state = "STATE_INTERNAL_COMMUNICATION_ERROR"
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.said)
            verify(!status.truncated)
            compare(findChild(page, "footerBack").text, data.buttons[0])
            compare(findChild(page, "footerCancel").text, data.buttons[1])
            verify(!findChild(page, "footerRetry").visible)
            save("O2CalibrationPreView_cancel_not_reached-" + data.tag, { "texts": data.buttons })
            bed.freeMeas.backendLost = false
            verify(_catalogue.use("en_US"))
        }

        // A cap changed during the oxygen run ends it, in its step or before its result's transfer
        // (the page passed the finished step), said with its footer (Repeat starts a new run, no
        // Retry), in English and in German (the controller's text in each language, as it sets it).
        function test_o2CapChanged_data() {
            const english = "Calibration ended: the sensor's cap was changed. Repeat starts again with the cap now fitted."
            const german = "Kalibrierung beendet: Die Kappe des Sensors wurde gewechselt. Wiederholen beginnt neu mit der jetzt aufgesetzten Kappe."
            const inStep = ["STATE_STEP_IN_PROGRESS"]
            const inTransfer = ["STATE_STEP_IN_PROGRESS", "STATE_STEP_COMPLETED", "STATE_STEP_IN_PROGRESS"]
            return [{ tag: "en", language: "en_US", buttons: ["Repeat", "Cancel"], said: english, through: inStep },
                    { tag: "de", language: "de_DE", buttons: ["Wiederholen", "Abbrechen"], said: german, through: inStep },
                    { tag: "transfer-en", language: "en_US", buttons: ["Repeat", "Cancel"], said: english, through: inTransfer },
                    { tag: "transfer-de", language: "de_DE", buttons: ["Wiederholen", "Abbrechen"], said: german, through: inTransfer }]
        }
        function test_o2CapChanged(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml", { "sensor": bed.sensor("LYR_Oxygen") })
            for (const state of data.through) bed.o2.state = state
            bed.o2.error_message = data.said
            bed.o2.state = "STATE_FAILED"
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.said)
            verify(!status.truncated)
            compare(findChild(page, "footerRepeat").text, data.buttons[0])
            compare(findChild(page, "footerCancel").text, data.buttons[1])
            verify(findChild(page, "footerRepeat").visible)
            verify(!findChild(page, "footerRetry").visible)
            save("O2CalibrationPreView_cap_changed-" + data.tag, { "texts": [data.said].concat(data.buttons) })
            verify(_catalogue.use("en_US"))
        }

        // A Cancel whose end left the sensor's settings owed, on the oxygen page in English and German
        // (the controller's texts as it sets them), with the cap fitted now.
        function test_o2CancelWithTheSettingsOwed_data() {
            return [{ tag: "cancel-en", language: "en_US", state: "STATE_CANCELLED",
                      said: "Cancelled, but the sensor did not take its settings back: it keeps those of the calibration until the backend puts them back, as soon as the sensor answers. Check them on the sensor's settings screen before measuring." },
                    { tag: "cancel-de", language: "de_DE", state: "STATE_CANCELLED",
                      said: "Abgebrochen, aber der Sensor hat seine Einstellungen nicht zurückgenommen: Er behält die der Kalibrierung, bis das Backend sie zurücksetzt, sobald der Sensor antwortet. Bitte vor dem Messen in den Einstellungen des Sensors prüfen." }]
        }
        function test_o2CancelWithTheSettingsOwed(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml", { "sensor": bed.sensor("LYR_Oxygen", { "cap": "CS-OTHER9" }) })
            bed.o2.cancelEndNote = data.said
            bed.o2.state = "STATE_STEP_IN_PROGRESS"
            bed.o2.state = data.state
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.said)
            verify(!status.truncated)
            compare(findChild(page, "o2Cap").valueText, "CS-OTHER9")
            save("O2CalibrationPreView_cancel_settings_owed-" + data.tag, { "texts": [data.said] })
            verify(_catalogue.use("en_US"))
        }

        // The owed Cancel came after the run had succeeded: the oxygen page says so beside its
        // result, in English and in German (the controller's text in each language, as it sets it).
        function test_o2CancelAfterSuccess_data() {
            return [{ tag: "en", language: "en_US",
                      said: "Not cancelled: the backend answers again, and the run had ended successfully before the cancel reached it." },
                    { tag: "de", language: "de_DE",
                      said: "Nicht abgebrochen: Das Backend antwortet wieder, und der Lauf war erfolgreich beendet, bevor der Abbruch es erreichte." }]
        }
        function test_o2CancelAfterSuccess(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml", { "sensor": bed.sensor("LYR_Oxygen") })
            bed.o2.state = "STATE_STEP_IN_PROGRESS"
            bed.o2.cancelOwed = true
            bed.o2.state = "STATE_INTERNAL_COMMUNICATION_ERROR"
            bed.o2.cancelOwed = false
            bed.o2.error_message = data.said
            bed.o2.state = "STATE_SUCCEEDED"
            closeReports(page)
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.said)
            verify(!status.truncated)
            save("O2CalibrationPreView_cancel_after_success-" + data.tag, { "texts": [data.said] })
            verify(_catalogue.use("en_US"))
        }

        // A call waiting for a stopped backend, in English and in German.
        function test_phCallPending_data() {
            return [{ tag: "en", language: "en_US", operation: "executeNextCalibrationStep", pending: "Starting the next step: waiting for the backend to answer." },
                    { tag: "de", language: "de_DE", operation: "executeNextCalibrationStep", pending: "Der nächste Schritt wird gestartet: warte auf Antwort des Backends." },
                    { tag: "result-en", language: "en_US", operation: "finalizeAndGenerateResults", pending: "Fetching the result: waiting for the backend to answer." },
                    { tag: "result-de", language: "de_DE", operation: "finalizeAndGenerateResults", pending: "Das Ergebnis wird abgerufen: warte auf Antwort des Backends." },
                    { tag: "settings-en", language: "en_US", operation: "fetchCondSensorSettings", pending: "Reading the sensor's settings: waiting for the backend to answer." },
                    { tag: "settings-de", language: "de_DE", operation: "fetchCondSensorSettings", pending: "Die Sensoreinstellungen werden gelesen: warte auf Antwort des Backends." },
                    { tag: "cancel-en", language: "en_US", operation: "resetController", pending: "Cancelling the calibration: waiting for the backend to answer." },
                    { tag: "cancel-de", language: "de_DE", operation: "resetController", pending: "Die Kalibrierung wird abgebrochen: warte auf Antwort des Backends." }]
        }
        function test_phCallPending(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationPreView.qml", { "sensor": bed.sensor("pH") })
            bed.ph.calibratedSensorType = "pH"
            bed.ph.calibratedSensorSerial = "SN-s-pH"
            bed.ph.state = "STATE_INITIALIZED"
            bed.phSettings.buffer4.calibFinished = true
            bed.phSettings.buffer4.calibValue = "178"
            bed.ph.state = "STATE_STEP_COMPLETED"
            bed.ph.pendingOperation = data.operation
            bed.ph.callPending = true
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.pending)
            verify(!findChild(page, "footerNext").enabled)
            save("PhCalibrationPreView_call_pending-" + data.tag, { "texts": [data.pending] })
            bed.ph.callPending = false
            verify(_catalogue.use("en_US"))
        }

        // A run the backend lost, said on the start page of each kind, in English and in German.
        function test_runLost_data() {
            const rows = []
            // The controller's text in each language, as it sets it.
            for (const lang of [["en", "en_US", "The calibration was cut by the loss of the backend. Nothing was stored; start it again."],
                                ["de", "de_DE", "Die Kalibrierung wurde durch den Verlust des Backends abgebrochen. Es wurde nichts gespeichert; bitte neu starten."]])
                for (const kind of [["O2CalibrationPreView", "O2Calibration", "LYR_Oxygen", "o2"],
                                    ["ConductivityCalibrationPreView", "Conductivity", "Conductivity", "cond"],
                                    ["TurbidityCalibrationPreView", "TurbidityCalibration", "Turbidity", "turb"]])
                    rows.push({ tag: kind[3] + "-" + lang[0], language: lang[1], cut: lang[2], page: kind[0],
                                folder: kind[1], type: kind[2], fake: kind[3] })
            return rows
        }
        function test_runLost(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/" + data.folder + "/" + data.page + ".qml",
                                  { "sensor": bed.sensor(data.type) })
            const fake = bed[data.fake]
            fake.state = "STATE_STEP_IN_PROGRESS"
            fake.error_message = data.cut
            fake.runLost = true
            fake.state = "STATE_IDLE"
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.cut)
            verify(!status.truncated)
            save(data.page + "_run_lost-" + data.tag, { "texts": [status.text] })
            verify(_catalogue.use("en_US"))
        }

        // What the oxygen page says of a run cut in its transfer, and of a start refused for what a
        // cut run left, in English and in German: the controller's texts as it sets them.
        function test_oxygenCutRun_data() {
            return [{ tag: "transfer-en", language: "en_US", lost: true,
                      text: "The calibration was cut by the loss of the backend during its transfer. If the sensor had taken it, it is stored; otherwise the sensor is back on its settings before." },
                    { tag: "transfer-de", language: "de_DE", lost: true,
                      text: "Die Kalibrierung wurde während ihrer Übertragung durch den Verlust des Backends abgebrochen. Hatte der Sensor sie übernommen, ist sie gespeichert; sonst hat der Sensor wieder seine vorherigen Einstellungen." },
                    { tag: "not-restored-en", language: "en_US", lost: false,
                      text: "Not started: the settings a cut calibration left could not be restored. Set the sensor's t90 and relative slope on its settings screen or confirm them, then start again." },
                    { tag: "not-restored-de", language: "de_DE", lost: false,
                      text: "Nicht gestartet: Die Einstellungen, die eine abgebrochene Kalibrierung hinterließ, konnten nicht wiederhergestellt werden. Bitte t90 und relative Steilheit des Sensors in seinen Einstellungen setzen oder bestätigen und dann neu starten." },
                    { tag: "not-settled-en", language: "en_US", lost: false,
                      text: "Not started: a cut calibration of this sensor is not settled yet. Try again in a moment." },
                    { tag: "not-settled-de", language: "de_DE", lost: false,
                      text: "Nicht gestartet: Eine abgebrochene Kalibrierung dieses Sensors ist noch nicht abgeschlossen. Bitte gleich noch einmal versuchen." },
                    { tag: "not-kept-en", language: "en_US", lost: false,
                      text: "Not started: the sensor's settings cannot be kept while it is calibrated." },
                    { tag: "not-kept-de", language: "de_DE", lost: false,
                      text: "Nicht gestartet: Die Einstellungen des Sensors können während der Kalibrierung nicht gesichert werden." }]
        }
        function test_oxygenCutRun(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml",
                                  { "sensor": bed.sensor("LYR_Oxygen") })
            if (!data.lost) {
                bed.o2.error_message = data.text
                bed.o2.answers = { "initializeCalibration": false }
                page.footerStartClicked()
            } else {
                bed.o2.state = "STATE_STEP_IN_PROGRESS"
                bed.o2.error_message = data.text
                bed.o2.runLost = true
                bed.o2.state = "STATE_IDLE"
            }
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.text)
            verify(!status.truncated)
            save("O2CalibrationPreView_cut_run-" + data.tag, { "texts": [status.text] })
            bed.o2.answers = {}
            verify(_catalogue.use("en_US"))
        }

        // The opened run's word on the settings a cut run left, in its popup over the instruction,
        // in English and in German (the controller's texts as it sets them), the longest form too.
        function test_oxygenSettingsRestored_data() {
            return [{ tag: "en", language: "en_US",
                      notice: "The settings a cut calibration changed are restored (relative slope 1.05, t90 45 s)." },
                    { tag: "de", language: "de_DE",
                      notice: "Die Einstellungen, die eine abgebrochene Kalibrierung geändert hatte, sind wiederhergestellt (relative Steilheit 1.05, t90 45 s)." },
                    { tag: "another-cap-de", language: "de_DE",
                      notice: "Die Einstellungen, die eine abgebrochene Kalibrierung geändert hatte, sind wiederhergestellt, soweit der Sensor sie noch hatte. Kappenwechsel erkannt (Kappe „CS-SIM01“ beim Start, jetzt „CS-OTHER9“). Der Sensor hatte relative Steilheit 0.97 und t90 180 s; zurückgeschrieben: t90 45 s. Der Sensor hat t90 45 s und relative Steilheit 0.97; die relative Steilheit der jetzt aufgesetzten Kappe setzt deren Kalibrierung. Während des Schritts setzte ein anderer Client t90 60 s; der eigene t90 des Schritts hat ihn ersetzt." }]
        }
        function test_oxygenSettingsRestored(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml",
                                  { "sensor": bed.sensor("LYR_Oxygen") })
            bed.o2.settingsNotice = data.notice
            bed.o2.state = "STATE_INITIALIZED"
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, page.instruction())
            verify(!status.truncated)
            const popup = findChild(page, "o2SettingsNoticePopup")
            tryVerify(function() { return popup.opened })
            compare(popup.message, data.notice)
            save("O2CalibrationPreView_settings_restored-" + data.tag, { "texts": [data.notice, page.instruction()] })
            popup.close()
            bed.o2.settingsNotice = ""
            verify(_catalogue.use("en_US"))
        }

        // Settings a cut run left unrestored, said as soon as the oxygen page opens, in English
        // and in German (the notice's texts as O2UnrestoredSettingsNotice makes them); Confirm
        // confirms this sensor's settings, Back leaves the page.
        function test_oxygenUnrestored_data() {
            return [{ tag: "en", language: "en_US", confirm: "Confirm settings",
                      text: "The settings of oxygen sensor s-LYR_Oxygen could not be restored after a cut calibration: another cap is fitted than the one they were kept for. The sensor now has relative slope 1.0000 and t90 180 s. Set them on the sensor's settings screen or confirm them before calibrating it again." },
                    { tag: "de", language: "de_DE", confirm: "Einstellungen bestätigen",
                      text: "Die Einstellungen des Sauerstoffsensors s-LYR_Oxygen konnten nach einer abgebrochenen Kalibrierung nicht wiederhergestellt werden: es ist eine andere Kappe aufgesetzt als die, für die sie aufbewahrt wurden. Der Sensor hat jetzt die relative Steilheit 1.0000 und t90 180 s. Bitte in den Einstellungen des Sensors setzen oder bestätigen, bevor er wieder kalibriert wird." }]
        }
        function test_oxygenUnrestored(data) {
            verify(_catalogue.use(data.language))
            unrestoredNotice.told = { "s-LYR_Oxygen": data.text }
            unrestoredNotice.confirmed = []
            _context.set("_o2UnrestoredSettingsNotice", unrestoredNotice)
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml",
                                  { "sensor": bed.sensor("LYR_Oxygen") })
            const popup = findChild(page, "o2UnrestoredSettingsPagePopup")
            tryVerify(() => popup.opened)
            compare(popup.message, data.text)
            compare(popup.okButton.text, data.confirm)
            save("O2CalibrationPreView_unrestored-" + data.tag, { "texts": [data.text, data.confirm] })
            mouseClick(popup.okButton)
            compare(unrestoredNotice.confirmed, ["s-LYR_Oxygen"])
            tryVerify(() => !popup.visible)
            _context.set("_o2UnrestoredSettingsNotice", null)
            verify(_catalogue.use("en_US"))
        }

        // A pH, conductivity or turbidity run cut in its transfer, said on its page, in English and in German:
        // the backend lost during the transfer (start page), and the store refused (failed step).
        function test_transferCut_data() {
            const rows = []
            const texts = {
                "en": ["The calibration was cut by the loss of the backend during the transfer of its result. A calibration the sensor took is entered in the calibration history once the backend is back.",
                       "Result not saved. The sensor has taken the new calibration; the calibration history enters it as soon as the database takes it, also after Cancel."],
                "de": ["Die Kalibrierung wurde während der Übertragung ihres Ergebnisses durch den Verlust des Backends abgebrochen. Eine Kalibrierung, die der Sensor übernommen hat, wird in die Kalibrierhistorie eingetragen, sobald das Backend wieder da ist.",
                       "Ergebnis nicht gespeichert. Der Sensor hat die neue Kalibrierung übernommen; die Kalibrierhistorie trägt sie ein, sobald die Datenbank sie annimmt, auch nach Abbrechen."]
            }
            for (const lang of [["en", "en_US"], ["de", "de_DE"]])
                for (const kind of [["PhCalibrationPreView", "pHCalibration", "pH", "ph"],
                                    ["ConductivityCalibrationPreView", "Conductivity", "Conductivity", "cond"],
                                    ["TurbidityCalibrationPreView", "TurbidityCalibration", "Turbidity", "turb"]])
                    for (const cut of [["lost", "STATE_IDLE", true, 0], ["refused", "STATE_STEP_FAILED", false, 1]])
                        rows.push({ tag: kind[3] + "-" + cut[0] + "-" + lang[0], language: lang[1],
                                    text: texts[lang[0]][cut[3]], state: cut[1], lost: cut[2], page: kind[0],
                                    folder: kind[1], type: kind[2], fake: kind[3] })
            return rows
        }
        function test_transferCut(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/" + data.folder + "/" + data.page + ".qml",
                                  { "sensor": bed.sensor(data.type) })
            const fake = bed[data.fake]
            fake.state = "STATE_STEP_IN_PROGRESS"
            fake.error_message = data.text
            fake.runLost = data.lost
            fake.resultStoredShown = data.stored ?? false
            fake.state = data.state
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.text)
            verify(!status.truncated)
            // A stored result is no failure: the normal colour and the information icon.
            const failedLook = !(data.stored ?? false)
            compare(Qt.colorEqual(page.statusColor, AppStyle.componentErrorColor), failedLook)
            compare(String(page.statusIcon).endsWith("warning.svg"), failedLook)
            save(data.page + "_transfer_cut-" + data.tag, { "texts": [status.text] })
            verify(_catalogue.use("en_US"))
        }

        // The result of a failed transfer the backend stored meanwhile, on every kind's page, in
        // English and in German, in the page's normal style.
        function test_transferStored_data() {
            const rows = []
            const texts = {
                "en": ["Result stored: the sensor has taken the new calibration, and the calibration history holds it. Cancel now only closes the run; Repeat stores nothing twice.",
                       "Result stored in the calibration history; the sensor measures with a calibration made elsewhere. Cancel now only closes the run; Repeat stores nothing twice."],
                "de": ["Ergebnis gespeichert: Der Sensor hat die neue Kalibrierung übernommen, und die Kalibrierhistorie enthält sie. Abbrechen schließt jetzt nur noch den Lauf; Wiederholen speichert nichts doppelt.",
                       "Ergebnis in der Kalibrierhistorie gespeichert; der Sensor misst mit einer anderswo erstellten Kalibrierung. Abbrechen schließt jetzt nur noch den Lauf; Wiederholen speichert nichts doppelt."]
            }
            for (const lang of [["en", "en_US"], ["de", "de_DE"]])
                for (const kind of [["PhCalibrationPreView", "pHCalibration", "pH", "ph"],
                                    ["ConductivityCalibrationPreView", "Conductivity", "Conductivity", "cond"],
                                    ["TurbidityCalibrationPreView", "TurbidityCalibration", "Turbidity", "turb"],
                                    ["O2CalibrationPreView", "O2Calibration", "LYR_Oxygen", "o2"]])
                    for (const fate of [["stored", 0], ["elsewhere", 1]])
                        rows.push({ tag: kind[3] + "-" + fate[0] + "-" + lang[0], language: lang[1],
                                    text: texts[lang[0]][fate[1]], state: "STATE_STEP_FAILED", lost: false, stored: true,
                                    page: kind[0], folder: kind[1], type: kind[2], fake: kind[3] })
            return rows
        }
        function test_transferStored(data) { test_transferCut(data) }

        // A failed transfer whose kept result the backend dropped: the conductivity page says the
        // result is not saved and keeps Repeat (the backend's retry keeps and writes it again) beside
        // Cancel, in English and in German (the controller's text in each language, as it sets it).
        function test_conductivityResultNotSaved_data() {
            return [{ tag: "en", language: "en_US", repeat: "Repeat", cancel: "Cancel",
                      said: "Result not saved: the backend found that the sensor does not measure with the new calibration, "
                            + "and the calibration history does not hold it. The sensor's calibration information shows the "
                            + "calibration in force." },
                    { tag: "de", language: "de_DE", repeat: "Wiederholen", cancel: "Abbrechen",
                      said: "Ergebnis nicht gespeichert: Das Backend hat festgestellt, dass der Sensor nicht mit der neuen "
                            + "Kalibrierung misst, und die Kalibrierhistorie enthält sie nicht. Die Kalibrierinformationen des "
                            + "Sensors zeigen die geltende Kalibrierung." }]
        }
        function test_conductivityResultNotSaved(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/Conductivity/ConductivityCalibrationPreView.qml",
                                  { "sensor": bed.sensor("Conductivity") })
            bed.cond.state = "STATE_STEP_IN_PROGRESS"
            bed.cond.error_message = "Sensor Communication Timeout"
            bed.cond.state = "STATE_STEP_FAILED"
            verify(findChild(page, "footerRepeat").visible)
            bed.cond.error_message = data.said
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.said)
            verify(!status.truncated)
            verify(findChild(page, "footerRepeat").visible)
            compare(findChild(page, "footerRepeat").text, data.repeat)
            compare(findChild(page, "footerCancel").text, data.cancel)
            verify(findChild(page, "footerCancel").visible)
            save("ConductivityCalibrationPreView_result_not_saved-" + data.tag, { "texts": [data.repeat, data.cancel] })
            verify(_catalogue.use("en_US"))
        }

        // The automatic conductivity page shows the sensor's own temperature compensation.
        function test_conductivityOwnCompensation_data() {
            return [{ tag: "nonlinear", comp: "Non-linear", shown: "nLF" },
                    { tag: "linear", comp: "Linear", shown: "lin" },
                    { tag: "none", comp: "None", shown: "off" }]
        }
        function test_conductivityOwnCompensation(data) {
            bed.cond.temp_comp = data.comp
            const page = bed.open("qrc:/tessaro/qml/Calibration/Conductivity/ConductivityCalibrationPreView.qml",
                                  { "sensor": bed.sensor("Conductivity") })
            verify(page.automatic)
            compare(findChild(page, "condAutoTempComp").valueText, data.shown)
            save("ConductivityCalibrationPreView_auto_compensation-" + data.tag, { "texts": [data.shown] })
            bed.cond.temp_comp = "Linear"
        }

        // An oxygen step that failed, repeated, and a run that then succeeds: the controller drops
        // the failure's text once the run goes on, and the page ends on its own words beside the
        // result, in English and in German.
        function test_o2SucceededAfterRepeat_data() {
            return [{ tag: "en", language: "en_US", failed: "Calibration failed: maximum number of attempts reached.",
                      finished: "Calibration finished" },
                    { tag: "de", language: "de_DE", failed: "Kalibrierung fehlgeschlagen: max. Anzahl Versuche erreicht.",
                      finished: "Kalibrierung beendet" }]
        }
        function test_o2SucceededAfterRepeat(data) {
            verify(_catalogue.use(data.language))
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml", { "sensor": bed.sensor("LYR_Oxygen") })
            bed.o2.state = "STATE_STEP_IN_PROGRESS"
            bed.o2.error_message = data.failed
            bed.o2.state = "STATE_STEP_FAILED"
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.failed)
            bed.o2.error_message = ""
            bed.o2.state = "STATE_STEP_IN_PROGRESS"
            bed.o2.state = "STATE_SUCCEEDED"
            closeReports(page)
            compare(status.text, data.finished)
            save("O2CalibrationPreView_succeeded_after_repeat-" + data.tag, { "texts": [data.finished] })
            verify(_catalogue.use("en_US"))
        }

        // The manual conductivity Accept on a value that is not current, in English and in German.
        function test_conductivityManualNotCurrent_data() {
            return [{ tag: "en", language: "en_US", text: "The sensors' values are not current; waiting for new readings." },
                    { tag: "de", language: "de_DE", text: "Die Werte der Sensoren sind nicht aktuell; warte auf neue Messwerte." }]
        }
        function test_conductivityManualNotCurrent(data) {
            verify(_catalogue.use(data.language))
            bed.condSettings.calibration_type = 1
            const sensor = bed.sensor("Conductivity")
            const page = bed.open("qrc:/tessaro/qml/Calibration/Conductivity/ConductivityCalibrationPreView.qml", { "sensor": sensor })
            bed.cond.state = "STATE_INITIALIZED"
            page.footerNextClicked()
            _context.setReadAge(sensor, 60000)
            bed.cond.answers = { "prepareManualCalibrationResult": false }
            page.footerAcceptClicked()
            const status = findChild(page, "calibrationStatusText")
            compare(status.text, data.text)
            save("ConductivityCalibrationPreView_manual_not_current-" + data.tag, { "texts": [data.text] })
            verify(_catalogue.use("en_US"))
        }

        function test_oxygen() {
            bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml", { "sensor": bed.sensor("LYR_Oxygen") })
            save("O2CalibrationPreView_oxygen", { "title": "O2 Calibration -    SN-s-LYR_Oxygen",
                                                 "texts": ["Cap number:", "CAP-1", "1013.3 mbar", "Moisten sponge", "Start"] })
            bed.uninstall(); bed.install()
            const page = bed.open("qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml",
                                  { "sensor": bed.sensor("Ralvix_Oxygen"), "bodCalibration": true })
            save("O2CalibrationPreView_bod", { "title": "BOD Calibration -    SN-s-Ralvix_Oxygen",
                                              "texts": ["Zero Calibration:", "Place BOD sensor", "Start"] })
            // The long instruction beside the busy indicator and the elapsed time of a running step.
            const instruction = page.statusMessage
            bed.o2.state = "STATE_STEP_IN_PROGRESS"
            page.statusMessage = instruction
            page.elapsedTimeInSec = 42
            page.elapsedTimeVisible = true
            save("O2CalibrationPreView_bod_running", { "title": "BOD Calibration -    SN-s-Ralvix_Oxygen",
                                                      "texts": ["42 sec", "Repeat", "Cancel"] })
        }

        function test_conductivity() {
            bed.open("qrc:/tessaro/qml/Calibration/Conductivity/ConductivityCalibrationPreView.qml", { "sensor": bed.sensor("Conductivity") })
            save("ConductivityCalibrationPreView_automatic", { "title": "\u03F0 Calibration -    SN-s-Conductivity",
                                                              "texts": ["Type of calibration:", "1413 \u00B5S/cm", "0.475 cm\u207B\u00B9", "Start"] })
            bed.uninstall(); bed.install()
            bed.condSettings.calibration_type = 1
            const page = bed.open("qrc:/tessaro/qml/Calibration/Conductivity/ConductivityCalibrationPreView.qml", { "sensor": bed.sensor("Conductivity") })
            bed.cond.state = "STATE_INITIALIZED"
            page.footerNextClicked()
            save("ConductivityCalibrationPreView_manual", { "title": "\u03F0 Calibration -    SN-s-Conductivity",
                                                           "texts": ["Correct the cell constant using the arrow keys.", "Accept"] })
            bed.condSettings.calibration_type = 0
        }

        function test_turbidity() {
            bed.open("qrc:/tessaro/qml/Calibration/TurbidityCalibration/TurbidityCalibrationPreView.qml", { "sensor": bed.sensor("Turbidity") })
            bed.turb.state = "STATE_INITIALIZED"
            bed.turb.step_one_calibrated = true
            save("TurbidityCalibrationPreView", { "title": "Turbidity Calibration -  SN-s-Turbidity",
                                                  "texts": ["Standard 1 - 0 FNU", "Standard 3 - 1010 FNU", "Rinse sensor and hold in standard 1 solution", "Next"] })
            bed.turb.step_one_calibrated = false
        }
    }
}
