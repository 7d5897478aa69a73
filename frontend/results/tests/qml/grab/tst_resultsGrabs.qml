import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "qrc:/tessaro/qml"
import "qrc:/tessaro/qml/Measurement"
import "../../../../core/tests/qmlsupport"

// One picture of each results screen at the instrument's 1024 x 600.
Item {
    id: window
    width: 1024
    height: 600

    FakeResults { id: results }
    FakeFreeMeasurement { id: freeMeas }
    QtObject { id: clock; property string date: "20"; property string month: "12"; property string year: "2026"
               function isoDateTimeToLocalTime(iso, withDate, force24) { return iso.replace("T", " ").replace("Z", "") } }
    QtObject { id: sensor; property string sampleId: "River-07"; property string currentSensorMode: "pH"; property string sensorSlot: "A"
               property string sensorResultValue: "7.02 pH"; property string sensorResultTemperature: "24.8 \u00B0C"
               property string autoReadStartTime: "2026-12-18T09:14:03Z"; property string autoReadEndTime: "2026-12-18T09:14:41Z"
               property string deviceName: "Bench meter"; property string deviceSerial: "D-000417"; property string sensorName: "pH probe"
               property string sensorSerial: "PH-42"; property string sensorQuality: "+++"; property string user: "anna"
               property string comment: ""; property bool isManualTemperatureComp: false }

    ListModel { id: trailRows }
    QtObject {
        id: audit
        property bool enabled: true
        property int pageNumber: 1
        property int maxPageNumber: 1
        readonly property int numberOfResultsPerPage: 100
        property var results: trailRows
        signal newListModelDataChanged()
        function filterListByDate(options) { newListModelDataChanged() }
        function getMaxNumberOfResults() { return trailRows.count }
        function goToNextPage() {}
        function goToPreviousPage() {}
    }
    // Texts as clients and imports store them: markup, entities, direction controls, emoji, a mebibyte.
    readonly property var storedTexts: ["<font color=\"red\">red</font><br>x", "<b>bold</b>", "<img src=x onerror=alert(1)>",
                                        "&lt;b&gt; &amp; &#65;", "\u202Egnp.exe", "\uD83E\uDDEA\uD83D\uDC69\u200D\uD83D\uDD2C\uD83D\uDCA7",
                                        "M".repeat(1024 * 1024)]

    Rectangle { anchors.fill: parent; color: "#ffffff" }
    Component { id: historyComponent; MeasurementHistoryView { width: 1024; height: 600 } }
    StackView { id: stack; anchors.fill: parent }
    Component { id: screenComponent; ResultsScreenView {} }

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "ResultsGrabs"
        when: windowShown

        function init() {
            results.historyTypeOfDataModel = _context.typeModel()
            verify(_catalogue.use("en_US"))
            results.numberOfSelectedResults = 0
            results.pageAllSelected = false
            results.allMatchesSelected = false
            results.results.clear()
            const users = ["anna", "ben", "carla", "anna", "dieter"]
            const methods = ["general measurement", "Our and Sour", "river survey", "general measurement", "lab check"]
            for (let i = 0; i < 8; ++i)
                results.results.append({"date": "1" + (8 - i % 3) + ".12.2026 0" + (9 - i) + ":1" + i, "user": users[i % 5],
                                        "methodName": methods[i % 5], "sampleId": "River-0" + (7 + i), "isSelected": false,
                                        "isCal": false, "sensorSerialNo": "PH-4" + i, "comment": "", "logCut": false})
            results.total = 8
            results.readFault = ""
            _context.set("_results", results)
            _context.set("_freeMeas", freeMeas)
            _context.set("_setDateTime", clock)
            _context.set("sensorSettingCtrl", null)
            stack.clear()
        }
        function save(item, name, expected) {
            waitForRendering(item)
            pictures.shot(window, name, expected)
        }

        function test_history() {
            const view = createTemporaryObject(historyComponent, window)
            view.updateHistoryData()
            save(view, "measurementHistoryView", { "texts": ["Type of data", "Sample ID", "18.12.2026 09:10", "River-07", "8 / 8"] })
        }
        // A logger run stored as incomplete is marked in its row, in English and in German.
        function test_historyCutRun_data() {
            return [{ tag: "en", language: "en_US", method: "Data Logger", mark: "\u2068Data Logger\u2069 (cut)" },
                    { tag: "de", language: "de_DE", method: "Datenlogger", mark: "\u2068Datenlogger\u2069 (unterbrochen)" }]
        }
        function test_historyCutRun(data) {
            verify(_catalogue.use(data.language))
            results.results.setProperty(1, "methodName", data.method)
            results.results.setProperty(1, "logCut", true)
            results.results.setProperty(3, "methodName", data.method)
            const view = createTemporaryObject(historyComponent, window)
            view.updateHistoryData()
            save(view, "measurementHistoryView-cut-" + data.tag, { "texts": [data.mark, "River-08"] })
            verify(_catalogue.use("en_US"))
        }
        function test_calibration() {
            const view = createTemporaryObject(historyComponent, window)
            results.historyTypeOfDataModel.setSelectedIndex(1)
            view.updateHistoryData()
            save(view, "measurementHistoryCalibration", { "texts": ["Calibration", "Serial number", "PH-40", "8 / 8"] })
        }
        function test_selection() {
            const view = createTemporaryObject(historyComponent, window)
            view.updateHistoryData()
            results.results.setProperty(1, "isSelected", true)
            results.results.setProperty(3, "isSelected", true)
            results.numberOfSelectedResults = 2
            save(view, "measurementHistorySelection", { "texts": ["River-08", "Export"] })
        }
        // Every match offered once the page is chosen, then chosen, in English and German.
        function test_everyMatch_data() {
            return [{tag: "en", language: "en_US", offer: "Select all 1250 matches", chosen: "All 1250 matches selected"},
                    {tag: "de", language: "de_DE", offer: "Alle 1250 Treffer wählen", chosen: "Alle 1250 Treffer gewählt"}]
        }
        function test_everyMatch(data) {
            verify(_catalogue.use(data.language))
            const view = createTemporaryObject(historyComponent, window)
            results.total = 1250
            view.updateHistoryData()
            view.selectAllBox.checked = true
            view.selectAllToggled(true)
            for (let i = 0; i < results.results.count; ++i) results.results.setProperty(i, "isSelected", true)
            save(view, "measurementHistoryEveryMatchOffered_" + data.tag, { "texts": [data.offer] })
            view.allMatchesButton.clicked()
            save(view, "measurementHistoryEveryMatchChosen_" + data.tag, { "texts": [data.chosen] })
        }
        function test_dateRange() {
            const view = createTemporaryObject(historyComponent, window)
            view.updateHistoryData()
            view.dateRangePopup.open()
            tryVerify(() => view.dateRangePopup.opened)
            save(view, "measurementHistoryDateRange", { "title": "Select time interval",
                                                        "texts": ["Start: 01 January 2024", "End: 20 December 2026", "Apply"] })
            view.dateRangePopup.close()
        }
        // The stored texts as written, on the history, the result's detail and the trail, in English and German.
        function test_storedTexts_data() {
            return [{ tag: "en", language: "en_US", sample: "Sample ID", comment: "Comment" },
                    { tag: "de", language: "de_DE", sample: "Proben-ID", comment: "Kommentar" }]
        }
        function test_storedTexts(data) {
            verify(_catalogue.use(data.language))
            pictures.mayElide = []
            results.results.clear()
            for (let i = 0; i < window.storedTexts.length; ++i)
                results.results.append({"date": "18.12.2026 09:1" + i, "user": i === 6 ? "anna" : window.storedTexts[i],
                                        "methodName": "general measurement", "sampleId": window.storedTexts[i],
                                        "isSelected": false, "isCal": false, "sensorSerialNo": "PH-4" + i, "comment": "", "logCut": false})
            results.total = window.storedTexts.length
            const history = createTemporaryObject(historyComponent, window)
            history.updateHistoryData()
            // The narrow columns cut what does not fit with "…".
            pictures.mayElide = ["<font color=\"red\">red</font><br>x", "<img src=x onerror=alert(1)>", "&lt;b&gt; &amp; &#65;",
                                 "[U+202E]gnp.exe", "M".repeat(499) + "\u2026"]
            save(history, "measurementHistoryStoredTexts-" + data.tag,
                 { "texts": ["<font color=\"red\">red</font><br>x", "<b>bold</b>", "<img src=x onerror=alert(1)>",
                             "&lt;b&gt; &amp; &#65;", "[U+202E]gnp.exe"] })
            history.visible = false

            sensor.sampleId = window.storedTexts[0]
            sensor.comment = "[" + window.storedTexts[4] + "] " + window.storedTexts[2]
            freeMeas.sensors = [sensor]
            stack.push(screenComponent, {"parentStackView": stack, "subTitle": "<b>general</b> measurement"})
            save(stack, "resultsScreenViewStoredTexts-" + data.tag,
                 { "texts": [data.sample, "<font color=\"red\">red</font><br>x", "<b>general</b> measurement",
                             "[[U+202E]gnp.exe] <img src=x onerror=alert(1)>"] })
            stack.clear()
            sensor.sampleId = "River-07"
            sensor.comment = ""

            trailRows.clear()
            for (let i = 0; i < window.storedTexts.length; ++i)
                trailRows.append({"id": String(10 + i), "date": "2026-12-18 09:1" + i, "user": i === 6 ? "anna" : window.storedTexts[i],
                                  "item": "Measurement", "event": "Changed", "details": window.storedTexts[i],
                                  "comment": window.storedTexts[i], "opensDetails": true,
                                  "detailsModel": [{"name": "Sample ID", "value": window.storedTexts[i]}]})
            CoreControllers.auditTrail = audit
            const trail = stack.push("qrc:/core/features/audit_trail/qml/AuditTrailView.qml", {"mainStackView": stack})
            save(stack, "auditTrailViewStoredTexts-" + data.tag, { "texts": ["<b>bold</b>", "[U+202E]gnp.exe"] })
            trail.rowTapped({"id": "11", "item": "<b>Measurement</b>", "event": "\u202Edegnahc", "date": "d", "user": "anna",
                             "comment": "", "opensDetails": true,
                             "detailsModel": [{"name": "<i>Sample ID</i>", "value": window.storedTexts[0]},
                                              {"name": "Comment", "value": window.storedTexts[2]}]})
            save(stack, "detailsScreenViewStoredTexts-" + data.tag,
                 { "texts": ["\u206811\u2069 - \u2068<b>Measurement</b>\u2069 - \u2068[U+202E]degnahc\u2069", "<i>Sample ID</i>",
                             "<img src=x onerror=alert(1)>"] })
            stack.clear()
            CoreControllers.auditTrail = null
            pictures.mayElide = []
            verify(_catalogue.use("en_US"))
        }
        // A page the backend did not give says so in place of the count, in English and German.
        function test_unreadHistory_data() {
            return [{ tag: "en", language: "en_US", fault: "The results could not be read: The backend did not answer." },
                    { tag: "de", language: "de_DE",
                      fault: "Die Ergebnisse konnten nicht gelesen werden: Das Backend hat nicht geantwortet." }]
        }
        function test_unreadHistory(data) {
            verify(_catalogue.use(data.language))
            results.results.clear()
            results.total = 0
            const view = createTemporaryObject(historyComponent, window)
            view.updateHistoryData()
            results.readFault = data.fault
            save(view, "measurementHistoryUnread-" + data.tag, { "texts": [data.fault] })
            results.readFault = ""
            verify(_catalogue.use("en_US"))
        }
        function test_resultsScreen() {
            freeMeas.sensors = [sensor, sensor]
            stack.push(screenComponent, {"parentStackView": stack, "subTitle": "general measurement"})
            save(stack, "resultsScreenView", { "title": "Results screen 1 / 2",
                                               "texts": ["general measurement", "River-07", "7.02 pH", "24.8 \u00B0C", "Sensor name", "pH probe"] })

        }
    }
}
