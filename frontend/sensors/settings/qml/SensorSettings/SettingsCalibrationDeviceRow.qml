import QtQuick 2.15
import "qrc:/core/components"

// Where the last calibration was done.
GenericTextReadOnlyControl_oneLine {
    property var page: null
    objectName: "calibrationDeviceRow"
    title: qsTranslate("SensorSetting", "T_Calibration_Device", "infofi#Calibration Device")
    contentText: page.model.calibrationDevice
}
