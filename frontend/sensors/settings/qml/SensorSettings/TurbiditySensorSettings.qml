import QtQuick 2.15
import "qrc:/core/components"

// Settings of a turbidity sensor. The interval admits 1 to 365 days, as its entry title says.
SensorSettingsBasePage {
    id: page
    objectName: "turbiditySensorSettings"
    typeLabel: qsTranslate("SensorSetting", "T_Turbidity", "infofi#Turbidity")
    modeModel: ctrl.modeModelTurbidity

    SettingsLastCalibrationRow { page: page }
    GenericTextReadOnlyControl_oneLine {
        objectName: "userRow"
        title: qsTranslate("SensorSetting", "T_User", "infofi#User")
        contentText: page.model.user
    }
    SettingsCalibrationDeviceRow { page: page }
    SettingsHistoryRow { page: page; loadFunction: "loadTurbidityCalibrationData"; withHmk: false }
    SettingsCalibrationIntervalRows {
        page: page
        maxDays: "365"
        entryTitle: qsTranslate("SensorSetting", "T_Enter_Calibration_interval_days_365",
                                "edfiti#Enter calibration interval [days] between 1 - 365")
    }
    SettingsSoftwareVersionRow { page: page }
}
