import QtQuick 2.15
import "qrc:/core/components"

// The last calibration's time in local date and time.
GenericTextReadOnlyControl_oneLine {
    property var page: null
    readonly property string isoTime: page.model.lastCalibration
    objectName: "lastCalibrationRow"
    title: qsTranslate("SensorSetting", "T_Last_calibration", "infofi#Last calibration")
    contentText: isoTime === "" ? "" : (_setDateTime ? _setDateTime.lastloginDateTimeIsoToLocal(isoTime) : isoTime)
}
