import QtQuick 2.15

// The measurement logger as the screens see it; records what they call.
QtObject {
    property bool measurementRunning: false
    property int measureInterval: 15000
    property real maxDurationMinutes: 1
    property var chartValues: []
    property string desiredChannel: "CHANNEL_1_VEX"
    property string desiredSensorType: "pH"
    property var measuredValueSensors: []
    property var resultPages: []
    property var resultChartValues: []
    property var resultSampleSeconds: []
    property var chartSampleSeconds: []
    // The time the next sample is stored at; NaN logs samples without times.
    property real nextSeconds: NaN
    property real lastSampleSeconds: NaN
    property bool sampleIdEnteredManually: false
    property string sampleId: ""
    property string runCutMessage: ""
    property var calls: []
    property string exportError: ""
    property real nextValue: 7.0
    signal autoExportFailed()
    signal sampleLoggedLate(real value)

    function note(call) { calls = calls.concat([call]) }
    function startMeasurement(uuid) { note("start " + uuid); chartValues = []; chartSampleSeconds = []; measurementRunning = true }
    function stopMeasurement(uuid, seconds) { note("stop " + uuid + " " + seconds); measurementRunning = false }
    function cancelMeasurement() { note("cancel"); measurementRunning = false }
    function logSample() {
        note("sample")
        chartValues = chartValues.concat([nextValue])
        if (isFinite(nextSeconds)) chartSampleSeconds = chartSampleSeconds.concat([nextSeconds])
        lastSampleSeconds = nextSeconds
        return nextValue
    }
    function setRunSampleId(id) { note("sampleId " + id) }
    function takeAutoExportError() { const e = exportError; exportError = ""; return e }
}
