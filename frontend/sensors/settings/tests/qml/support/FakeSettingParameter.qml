import QtQuick 2.15

// Stands in for the long-lived setting adapter that the popup fills for the controller.
QtObject {
    property string uuid: ""
    property string type: ""
    property string sensorName: ""
    property string measurementMode: ""
    property int decimalPlaces: 0
    property int calibrationInterval: 0
    property bool calibrationIntervalActiveStatus: false
    property string salinityAdjustState: ""
    property string salinityManValue: ""
    property string salinityAutoSensor: ""
    property string salinityAutoSensorName: ""
    property string responseTime: ""
    property double cellConstant: 0
    property string refTemperature: ""
    property string temperaturCompensation: ""
    property double tDSFactor: 0
    property double compensationFactorPk: 0
    property bool manuallySetCellConstant: false
}
