import QtQuick 2.15
import "qrc:/core/components"

// Settings of a pH sensor.
SensorSettingsBasePage {
    id: page
    objectName: "phSensorSettings"
    typeLabel: qsTranslate("SensorSetting", "T_pH", "infofi#pH")
    modeModel: ctrl.modeModelpH

    SettingsLastCalibrationRow { page: page }
    SettingsCalibrationDeviceRow { page: page }
    SettingsHistoryRow { page: page; loadFunction: "loadpHCalibrationData" }
    GenericTextReadOnlyControl_oneLine {
        objectName: "hmkRow"
        title: qsTranslate("SensorSetting", "T_HMK", "infofi#HMK")
        contentText: page.model.hmk
    }
    SettingsSelectionRow {
        objectName: "decimalPlacesSelection"
        captionText: qsTranslate("SensorSetting", "T_pH_precision", "pH resolution")
        dataModel: page.ctrl.decimalplacesModel
        selectedItemIndex: dataModel
                           ? dataModel.getIndexByName(page.ctrl.convertDecimalPointToFloatString(page.model.decimalPlaces))
                           : -1
        onPicked: {
            page.popup.sensorpHdecimalplaces = page.ctrl.convertFloatStringToDecimalPoint(text)
            page.popup.isSensorpHdecimalplacesChanged = page.popup.sensorpHdecimalplaces !== page.model.decimalPlaces
            page.popup.toggleApplyButton()
        }
    }
    SettingsCalibrationIntervalRows {
        page: page
        maxDays: "365"
        entryTitle: qsTranslate("SensorSetting", "T_Enter_Calibration_interval_days_365",
                                "edfiti#Enter calibration interval [days] between 1 - 365")
    }
    SettingsSoftwareVersionRow { page: page }
}
