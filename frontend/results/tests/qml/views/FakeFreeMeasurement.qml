import QtQuick 2.15

// The free measurement as the history and result screens use it.
QtObject {
    property string exportComment: "x"
    property string idResult: "y"
    property var currentResultSensor: null
    property var sensors: []
    property var shownRows: []
    property var sensorCalls: []
    signal updateCalibrationResultReturn(var reply)
    signal updateMeasurmentResultReturn(var reply)
    function setResultSensorFromMeasurementHistory(row) { shownRows = shownRows.concat([row]) }
    function getNumberOfSensorsForResult() { return sensors.length }
    function setResultSensor(index) { sensorCalls = sensorCalls.concat([index]); currentResultSensor = sensors[index] || null }
}
