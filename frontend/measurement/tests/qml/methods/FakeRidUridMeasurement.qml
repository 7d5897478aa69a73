import QtQuick 2.15

// The OUR/SOUR measurement controller with a clock the test advances: restartElapsedTimer hands out
// the milliseconds the test put into "pending" once. A sample is taken from "sensor" while its
// values are current, and refused otherwise.
QtObject {
    property bool measurementRunning: false
    property real ourValue: 0
    property real sourValue: 0
    readonly property int measureInterval: 15000
    property var chartValues: []
    property var temperatureValues: []
    readonly property string refusedSamplesMessage: refused > 0 ? refused + " of " + (refused + samples.length) + " refused" : ""
    property real pending: 0
    property bool storeOk: true
    property var calls: []
    property var samples: []
    property var sensor: null
    property int refused: 0
    // The span of the rate and the samples' times as the test sets them; empty: the clock's.
    property string rateSpanSeconds: ""
    property var sampleSeconds: []
    function record(call) { const copy = calls.slice(); copy.push(call); calls = copy }
    function startMeasurement(uuid) {
        record("start " + uuid)
        chartValues = []; samples = []; temperatureValues = []
        refused = 0
        rateSpanSeconds = ""; sampleSeconds = []
        measurementRunning = true
    }
    function restartElapsedTimer() { const ms = pending; pending = 0; return ms }
    function takeSample(uuid) {
        if (!sensor || sensor.sensorUuid !== uuid || !sensor.valueCurrent) {
            refused += 1
            return NaN
        }
        const value = sensor.sensorValue
        const copy = samples.slice(); copy.push(value); samples = copy
        temperatureValues = temperatureValues.concat([sensor.sensorTemperature])
        chartValues = copy
        ourValue = copy.length < 2 ? 0 : (copy[0] - value) / ((copy.length - 1) * 15 / 3600)
        sourValue = ourValue / 2
        return value
    }
    function stopMeasurement(uuid, reference, total, comment) {
        measurementRunning = false
        record("stop " + uuid + " " + reference + " " + total + " " + comment)
        return storeOk
    }
    function resetController() { record("reset"); measurementRunning = false; ourValue = 0; sourValue = 0; return true }
    function cancelMeasurement() { record("cancel"); resetController(); chartValues = []; samples = []; temperatureValues = [] }
}
