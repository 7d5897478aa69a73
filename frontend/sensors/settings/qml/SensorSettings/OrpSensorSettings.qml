import QtQuick 2.15

// Settings of an ORP sensor: no calibration rows.
SensorSettingsBasePage {
    id: page
    objectName: "orpSensorSettings"
    typeLabel: qsTranslate("SensorSetting", "T_ORP", "infofi#ORP")
    modeModel: ctrl.modeModelOrp

    SettingsSoftwareVersionRow { page: page }
}
