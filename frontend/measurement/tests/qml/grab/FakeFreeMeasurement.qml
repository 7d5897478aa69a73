import QtQuick 2.15

// The free-measurement controller as the views see it: records calls, answers as told.
QtObject {
    property var connectedSensors: null
    property bool autoReadRunning: false
    property bool autoReadRepeat: false
    property string exportComment: ""
    property string idResult: ""
    property bool accept: true
    property var calls: []
    property real clock: 0
    property bool backendLost: false
    property bool runCut: false
    property var runCutChannels: []
    property bool savePending: false

    signal autoReadStatusUpdate(string uuid, bool finished)
    signal autoReadStoped(string uuid)
    signal autoReadFailStoped(string uuid)
    signal autoReadStartFailed(string uuid)
    signal allAutoReadDoneChanged()
    signal clearAllARHoldText()
    signal autoReadRepeatStart()
    signal autoReadRepeatFinish()
    signal autoReadTimeout(string uuid)
    signal resultStoreFailed()
    signal updateResultReturn(var reply)
    signal updateMeasurmentResultReturn(var reply)
    signal updateCalibrationResultReturn(var reply)

    function record(call) { const copy = calls.slice(); copy.push(call); calls = copy }
    function startAutoReadExecutor(uuid, mode) { record("start " + uuid + " " + mode); return accept }
    function timeoutAutoRead(uuid, mode) { record("timeout " + uuid) }
    function monotonicTimestampMs() { return clock }
    function dismissRunCut() { runCut = false; record("dismissRunCut") }
    function clearResultsSensors() { record("clearResultsSensors") }
    function autoReadExecutorRepeat() { record("repeat") }
    function sendAllAutoReadFinished() { record("finished") }
    function setResultSensor(index) { record("setResultSensor " + index) }
    function setMeasurmentIdComment() { record("setMeasurmentIdComment") }
    function setIdResult(text) { idResult = text; record("setIdResult " + text) }
    function setExportComment(text) { exportComment = text; record("setExportComment " + text) }
    function updResultsInDB(id, comment) { record("updResultsInDB " + id + " " + comment) }
    function updateMeasumentHistoryResultInDBWithId() { record("updateMeasumentHistory") }
    function updateCalibrationHistoryResultInDBWithComment() { record("updateCalibrationHistory") }
}
