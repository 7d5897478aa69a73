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
    function importData(handler, overrideDuplicates, approvers) {
        const call = ["import", handler.datalocation, overrideDuplicates]
        if (approvers !== undefined)
            call.push(approvers)
        record(call)
    }
    function exportData(handler) { record(["export", handler.datalocation]) }
    function saveConfig(handler) {
        record(["save", handler.datalocation, handler.dataIntervalModel.selectedIndex])
        return saveAnswer
    }
    function scheduledMessage(handler) { return "scheduled " + handler.dataIntervalModel.selectedIndex }
    function getErrorMessage(result) {
        const texts = { 3: "Invalid file.", 5: "File is tampered.", 10: "Import successful", 11: "Export successful" }
        return texts[result] !== undefined ? texts[result] : "Unknown error occurred."
    }
    // A reason of the backend after an invalid content.
    function finishedMessage(result) { return getErrorMessage(result) + (result === 4 ? "\nwhy" : "") }
}
