import QtQuick 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The calibration check switch and the interval in days it enables, from 1 to maxDays.
Column {
    id: root

    property var page: null
    property string maxDays: "365"
    property string entryTitle: ""
    property alias intervalField: interval
    property alias checkSwitch: check

    spacing: page ? page.spacing : 15

    GenericButtonSwitchWithText_listview {
        id: check
        objectName: "calibrationCheckSwitch"
        text: qsTranslate("SensorSetting", "T_Calibration_check", "btntog#Calibration check")
        state: root.page.model.calibrationIntervalActiveStatus
        onClicked: {
            root.page.popup.sensorCalibrationIntervalStatus = state
            root.page.popup.isSensorCalibartionIntervalStatusChanged =
                    state !== root.page.model.calibrationIntervalActiveStatus
            root.page.popup.toggleApplyButton()
        }
    }
    GenericFormInputTextField_oneLine {
        id: interval
        objectName: "calibrationIntervalField"
        enabled: check.state
        opacity: enabled ? 1.0 : 0.5
        isNumericField: true
        title: qsTranslate("SensorSetting", "T_Calibration_interval_days_", "edfiti#Calibration interval [days]")
        titleView: root.entryTitle
        maxLength: AppStyle.calibrationIntervalTextEditControlCharLimit
        validator: NumberRangeValidator { min: "1"; max: root.maxDays }
        contentText: String(root.page.model.calibrationInterval)
        onTextChanged: {
            const days = parseInt(text, 10)
            root.page.popup.sensorCalibrationInterval = isNaN(days) ? 0 : days
            root.page.popup.calibrationIntervalInputErrorStatus = hasValidationError
            root.page.popup.isSensorCalibartionIntervalChanged = days !== root.page.model.calibrationInterval
            root.page.popup.toggleApplyButton()
        }
        onHasValidationErrorChanged: root.page.popup.calibrationIntervalInputErrorStatus = hasValidationError
    }
}
