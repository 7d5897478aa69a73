import QtQuick 2.15
import QtCustom 1.0
import SensorViewMode.enum 1.0

// Stands in for the method preview's sensor tile until that lands.
Item {
    objectName: "tessaroSensorViewPreview"
    property SensorAdapter sensor: null
    property bool isSettingReseted: false
    property int currentSensorViewMode: SensorViewMode.NoSensorConnectedMode
}
