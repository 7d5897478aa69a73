import QtQuick 2.15

// The results controller as the history view calls it: every query and call is recorded.
QtObject {
    id: fake
    property var historyTypeOfDataModel: null
    property ListModel results: ListModel {}
    property int pageNumber: 1
    property int maxPageNumber: 1
    readonly property int numberOfResultsPerPage: 100
    property int numberOfSelectedResults: 0
    property bool pageAllSelected: false
    property bool selectionHasGenericMethod: false
    property bool allMatchesSelected: false
    property var queries: []
    property var calls: []
    property int total: 0
    property string readFault: ""
    property var sessions: ({})
    property var ridUrid: ({})
    property string calibrationHistoryType: "all"
    property string sensorSerial: "PH-42"
    property string sensorType: "pH"
    property string sensorModel: "Model 1"
    property bool isHmkCalibration: false
    property var sensorQuality: 3
    property var sensorQualityHmk: false
    property int qmlPage: 1
    property bool isDefaultCalibration: false
    property string pHComment: ""
    property string o2Comment: ""
    property string condComment: ""
    property string turbComment: ""
    signal newListModelDataChanged()
    signal selectedSensorIsPh(int index)
    signal selectedSensorIsO2(int index)
    signal selectedSensorIsCond(int index)
    signal selectedSensorIsTurbidity(int index)

    function record(name, argument) { calls = calls.concat([name + "(" + (argument === undefined ? "" : argument) + ")"]) }
    function called(name) { return calls.filter(c => c.indexOf(name + "(") === 0).length }
    function fill(count, method) {
        results.clear()
        for (let i = 0; i < count; ++i)
            results.append({"date": "2024-03-0" + (1 + i % 9) + " 10:00", "user": "anna", "methodName": method || "general measurement",
                            "sampleId": "S-" + i, "isSelected": false, "isCal": false, "sensorSerialNo": "SN-" + i, "comment": ""})
        total = count
    }
    function filterListByDate(options) { queries = queries.concat([options]); newListModelDataChanged() }
    function getMaxNumberOfResults() { return total }
    function goToNextPage() { record("goToNextPage") }
    function goToPreviousPage() { record("goToPreviousPage") }
    function selectResult(row) { record("selectResult", row); numberOfSelectedResults += 1 }
    function unselectResult(row) { record("unselectResult", row); numberOfSelectedResults -= 1 }
    function selectAll() { record("selectAll"); numberOfSelectedResults = results.count; pageAllSelected = results.count > 0 }
    function unselectAll() { record("unselectAll"); numberOfSelectedResults = 0; allMatchesSelected = false; pageAllSelected = false }
    function selectAllResults() { record("selectAllResults"); numberOfSelectedResults = total; allMatchesSelected = true; pageAllSelected = results.count > 0 }
    function clearModelIndex() { record("clearModelIndex") }
    function getMeasurmentIdComment(row) { record("getMeasurmentIdComment", row) }
    function getCalibrationComment(row) { record("getCalibrationComment", row) }
    function checkCalibrationSensorType(row) { record("checkCalibrationSensorType", row) }
    function getMeasurementLogSessionUuid(row) { return sessions[row] || "" }
    function getRidUridMeasurementData(row) { return ridUrid }
    function updateCommentInModel() { record("updateCommentInModel") }
    function updateSampleIdInModel() { record("updateSampleIdInModel") }
}
