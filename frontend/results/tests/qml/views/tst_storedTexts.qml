import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "qrc:/tessaro/qml"
import "qrc:/tessaro/qml/Measurement"

// Texts as a client, an import or a sensor stores them, drawn on the history, the result's detail
// and the audit trail: each as plain text in its stored order, a direction control shown as its
// code point, a text of a mebibyte cut before it is laid out.
Item {
    id: window
    width: 1024
    height: 600

    FakeResults { id: results }
    FakeFreeMeasurement { id: freeMeas }
    QtObject { id: clock; property string date: "20"; property string month: "12"; property string year: "2026"
               function isoDateTimeToLocalTime(iso, withDate, force24) { return iso } }
    QtObject { id: sensor; property var sampleId: ""; property string currentSensorMode: "pH"; property string sensorSlot: "A"
               property string sensorResultValue: "7.02 pH"; property string sensorResultTemperature: "24.8 \u00B0C"
               property string autoReadStartTime: ""; property string autoReadEndTime: ""
               property string deviceName: "bench"; property string deviceSerial: "D-1"; property string sensorName: "probe"
               property string sensorSerial: "PH-42"; property string sensorQuality: "+++"; property var user: ""
               property var comment: ""; property bool isManualTemperatureComp: false }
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
    StackView { id: stack; anchors.fill: parent }
    Component { id: historyComponent; MeasurementHistoryView { width: 1024; height: 600 } }
    Component { id: screenComponent; ResultsScreenView {} }

    TestCase {
        name: "StoredTexts"
        when: windowShown

        readonly property string mebibyte: "M".repeat(1024 * 1024)

        function init() {
            _catalogue.use("en_US")
            results.historyTypeOfDataModel = _context.typeModel()
            results.results.clear()
            results.total = 0
            trailRows.clear()
            _context.set("_results", results)
            _context.set("_freeMeas", freeMeas)
            _context.set("_setDateTime", clock)
            _context.set("sensorSettingCtrl", null)
            CoreControllers.auditTrail = audit
            stack.clear()
        }
        function cleanup() {
            stack.clear()
            CoreControllers.auditTrail = null
        }

        // Stored, and as the screens draw it.
        function test_storedText_data() {
            return [
                {tag: "markup", stored: "<font color=\"red\">red</font><br>x", shown: "<font color=\"red\">red</font><br>x"},
                {tag: "bold", stored: "<b>bold</b>", shown: "<b>bold</b>"},
                {tag: "image", stored: "<img src=x onerror=alert(1)>", shown: "<img src=x onerror=alert(1)>"},
                {tag: "entities", stored: "&lt;b&gt; &amp; &#65;", shown: "&lt;b&gt; &amp; &#65;"},
                {tag: "override", stored: "\u202Egnp.exe", shown: "[U+202E]gnp.exe"},
                {tag: "embeddingsAndIsolates", stored: "a\u202Bb\u202Cc\u2067d\u2069\u202Dz",
                 shown: "a[U+202B]b[U+202C]c[U+2067]d[U+2069][U+202D]z"},
                {tag: "marks", stored: "\u200F123 abc\u200E\u061C", shown: "[U+200F]123 abc[U+200E][U+061C]"},
                {tag: "emoji", stored: "\uD83E\uDDEA\uD83D\uDC69\u200D\uD83D\uDD2C\uD83D\uDCA7",
                 shown: "\uD83E\uDDEA\uD83D\uDC69\u200D\uD83D\uDD2C\uD83D\uDCA7"},
                {tag: "mebibyte", stored: mebibyte, shown: "M".repeat(499) + "\u2026"}
            ]
        }

        function verifyDrawn(item, data, what) {
            verify(item !== null, what)
            compare(item.textFormat, Text.PlainText, what)
            compare(item.text, data.shown, what)
            // As markup the line break would make a second line.
            compare(item.lineCount, 1, what)
            verify(item.contentWidth > 0, what)
        }

        function test_storedText(data) {
            results.results.append({"date": "2026-12-18 09:14", "user": data.stored, "methodName": data.stored,
                                    "sampleId": data.stored, "isSelected": false, "isCal": false,
                                    "sensorSerialNo": "PH-1", "comment": "", "logCut": false})
            results.total = 1
            const history = createTemporaryObject(historyComponent, window)
            history.updateHistoryData()
            const row = findChild(history, "historyRow0")
            verify(row)
            for (const cell of [1, 2, 3])
                verifyDrawn(findChild(row, "historyCell" + cell), data, "history cell " + cell)
            // A cut logger run keeps its mark after the name, which keeps its own direction.
            results.results.setProperty(0, "logCut", true)
            const marked = findChild(row, "historyCell2")
            compare(marked.textFormat, Text.PlainText)
            compare(marked.text, "\u2068" + data.shown + "\u2069 (cut)")
            history.destroy()

            sensor.sampleId = data.stored
            sensor.user = data.stored
            sensor.comment = data.stored
            freeMeas.sensors = [sensor]
            const screen = stack.push(screenComponent, {"parentStackView": stack, "subTitle": data.stored})
            tryVerify(() => findChild(screen, "resultRow13") !== null)
            verifyDrawn(findChild(screen, "resultsSubtitle"), data, "result subtitle")
            for (const index of [0, 12, 13])
                verifyDrawn(findChild(screen, "resultRow" + index).children[1], data, "result row " + index)
            stack.clear()

            trailRows.append({"id": "7", "date": "2026-12-18 09:14", "user": data.stored, "item": data.stored,
                              "event": "Changed", "details": data.stored, "comment": data.stored,
                              "detailsModel": [{"name": data.stored, "value": data.stored}], "opensDetails": true})
            const trail = stack.push("qrc:/core/features/audit_trail/qml/AuditTrailView.qml", {"mainStackView": stack})
            tryVerify(() => findChild(trail, "auditRow0") !== null)
            const trailRow = findChild(trail, "auditRow0")
            for (const role of ["user", "item", "details", "comment"]) {
                const cell = findChild(trailRow, "auditCell_" + role)
                verify(cell !== null, role)
                compare(cell.textFormat, Text.PlainText, role)
                compare(cell.text, data.shown, role)
            }
            trail.rowTapped({"id": "7", "item": data.stored, "event": "Changed", "date": "d", "user": data.stored,
                             "comment": data.stored, "detailsModel": [{"name": data.stored, "value": data.stored}],
                             "opensDetails": true})
            const details = trail.subViewStack.currentItem
            compare(details.objectName, "detailsScreenView")
            const header = findChild(details, "detailsHeader").headerText
            compare(header.textFormat, Text.PlainText)
            compare(header.text, "\u20687\u2069 - \u2068" + data.shown + "\u2069 - \u2068Changed\u2069")
            const value = findChild(details, "detailValue0")
            compare(value.textFormat, Text.PlainText)
            compare(value.text, data.tag === "mebibyte" ? "M".repeat(1999) + "\u2026" : data.shown)
        }
    }
}
