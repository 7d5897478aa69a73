import QtQuick 2.15

// A stand-in data-transfer controller with its two handlers; every call is recorded.
QtObject {
    id: fake
    property var calls: []
    property bool saveAnswer: true
    property var systemImportExport: null
    property var logExport: null
    signal showBusyIndicator(string message)
    signal closeBusyIndicator()
    signal importExportFinished(int result)

    function record(call) { calls = calls.concat([call]) }
    function importData(handler, overrideDuplicates) { record(["import", handler.datalocation, overrideDuplicates]) }
    function exportData(handler) { record(["export", handler.datalocation]) }
    function saveConfig(handler) {
        record(["save", handler.datalocation, handler.dataIntervalModel.selectedIndex])
        return saveAnswer
    }
    function scheduledMessage(handler) {
        return "System-Backup geplant: n\u00E4chstes um 02:00 Uhr, dann alle 365 Tage um 02:00 Uhr."
    }
    function getErrorMessage(result) {
        const texts = { 3: invalidFileText, 5: "File is tampered.", 10: "Import successful", 11: "Export successful" }
        return texts[result] !== undefined ? texts[result] : "Unknown error occurred."
    }
    // The backend's reason below a refused import's text, and that text of an invalid file.
    property string reason: "why"
    property string invalidFileText: "Invalid file."
    function finishedMessage(result) { return getErrorMessage(result) + (result === 3 || result === 4 ? "\n" + reason : "") }
}
