import QtQuick 2.15
import QtCustom 1.0

// Stands in for the OUR/SOUR sensor tile until that lands.
Item {
    objectName: "ridUridSensorView"
    property SensorAdapter sensor: null
}
