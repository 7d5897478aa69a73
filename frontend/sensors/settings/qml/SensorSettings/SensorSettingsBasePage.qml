import QtQuick 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Base of the pages by sensor type: the popup around the page, the page's row of the settings
// model, the rows every page starts with (type, serial number, name, mode) and the loading steps.
Column {
    id: page

    property var popup: null
    property var model: null
    readonly property var ctrl: sensorSettingCtrl
    property string typeLabel: ""
    property var modeModel: null
    property string modeCaption: qsTranslate("SensorSetting", "T_Measurement_mode", "drodoti#Measurement mode")
    property var modeEntryLabel: null
    property alias modeRow: modeSelection

    // The shown form of a mode-list entry: its mode name's short form.
    function modeShortForm(entry) {
        return ctrl.convertVexModeToModeShortForm(ctrl.convertModeShortFormToVexModeSelectionText(entry))
    }

    // The identifier of a choice list's selected {"id", "value"} entry.
    function selectedId(list) { return list && list.selectedValue ? list.selectedValue.id : "" }

    // The edited values start as stored; Apply writes all of them.
    function loadEditedValues() {
        popup.sensorName = model.name
        popup.sensorMeasurementMode = model.measurementMode
        popup.sensorpHdecimalplaces = model.decimalPlaces
        popup.sensorCalibrationInterval = model.calibrationInterval
        popup.sensorCalibrationIntervalStatus = model.calibrationIntervalActiveStatus
        popup.responseTime = model.responseTime
        popup.salinityAdjustState = model.salinityAdjustState
        popup.salinityManValue = Number(model.salinityManValue)
        popup.salinityAutoSensor = model.salinityAutoSensor
        popup.salinityAutoSensorName = model.salinityAutoSensorName
        popup.refTemperature = model.refTemperature
        popup.temperatureCompensation = model.temperatureComp
        popup.tdsFactor = model.tDSFactor
        popup.compensationFactorPk = model.compensationFactorPk
        popup.cellConstant = model.cellConstant
        popup.useManuallySetCellConstant = model.manuallySetCellConstant
    }

    leftPadding: AppStyle.genericSubViewAreaWindow.leftMargin
    // Tight enough that the last calibration's date shows whole above the footer.
    topPadding: 6
    bottomPadding: 20
    spacing: 10

    Component.onCompleted: {
        loadEditedValues()
        popup.sensorNameOnReset = model.sensorModel + " " + model.serialNumber
        popup.applyButtonEnabled = false
        popup.onSensorSettingPageLoadResetAllFlag()
    }

    GenericTextReadOnlyControl_oneLine {
        objectName: "sensorTypeRow"
        title: qsTranslate("SensorSetting", "T_Sensor_type", "infofi#Sensor type")
        contentText: page.typeLabel
    }
    GenericTextReadOnlyControl_oneLine {
        objectName: "serialNumberRow"
        title: qsTranslate("SensorSetting", "T_Serial_no_", "infofi#Serial no.")
        contentText: page.model.serialNumber
    }
    GenericFormInputTextField_oneLine {
        id: nameField
        objectName: "sensorNameField"
        title: qsTranslate("SensorSetting", "T_Sensor_name", "edfiti#Sensor name")
        titleView: qsTranslate("SensorSetting", "T_Enter_Sensor_name", "edfiti#Enter sensor name")
        maxLength: AppStyle.sensorNametextEditControlCharLimit
        validator: SensorNameValidator { maxLength: AppStyle.sensorNametextEditControlCharLimit }
        contentText: page.model.name
        onTextChanged: {
            page.popup.sensorName = text
            page.popup.sensorNameInputErrorStatus = hasValidationError
            page.popup.isSensorNameChanged = text !== page.model.name
            page.popup.toggleApplyButton()
        }
        onHasValidationErrorChanged: page.popup.sensorNameInputErrorStatus = hasValidationError
    }
    SettingsSelectionRow {
        id: modeSelection
        objectName: "modeSelection"
        captionText: page.modeCaption
        dataModel: page.modeModel
        itemText: function(entry) { return entry === undefined ? "" : page.modeShortForm(entry) }
        entryLabel: page.modeEntryLabel
        selectedItemIndex: page.modeModel
                           ? page.modeModel.getIndexByName(page.ctrl.convertVexModeToModeShortFormSelectionText(page.model.measurementMode))
                           : -1
        onPicked: {
            page.popup.sensorMeasurementMode = page.ctrl.convertModeShortFormToVexMode(text)
            page.popup.isSensorModeChanged = page.popup.sensorMeasurementMode !== page.model.measurementMode
            page.popup.toggleApplyButton()
        }
    }
}
