import QtQuick 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Settings of an optical oxygen sensor or an optical BOD probe.
SensorSettingsBasePage {
    id: page
    objectName: "lyrSensorSettings"

    readonly property bool isRalvixSensor: ctrl.sensorType === AppConstants.SENSOR_TYPE_RALVIX
    readonly property bool capCoeffsBuiltIn: String(model.capCoeffs).startsWith("RalVIK")
    readonly property string salinityId: selectedId(ctrl.salinityAdjustStateModelLyr)
    readonly property string capCoefficientsUrl: "qrc:/tessaro/qml/Measurement/SensorCapCoefficients.qml"

    function openCapCoefficients() {
        const stack = popup.subViewStack
        stack.push(capCoefficientsUrl, { parentStackView: stack, sensorUuid: ctrl.currentSensorId,
                                         sensorType: ctrl.sensorType })
    }

    typeLabel: qsTranslate("SensorSetting", "T_O_", "infofi#O₂")
    modeModel: isRalvixSensor ? ctrl.modeModelBod : ctrl.modeModelLyr
    modeCaption: qsTranslate("SensorSetting", "T_Measurement_mode", "Measurement mode")
    modeEntryLabel: function(entry) { return ctrl.modeDescriptionToTranslatedModeLabel(entry) }

    Component.onCompleted: {
        popup.sensorNotConnectedStatus = true
        popup.salinityAutoSensor = model.salinityAutoSensor
        popup.capSerialCache = ctrl.fetchSensorCapSerial(popup.connectedSensors, ctrl.currentSensorId)
        popup.capCheckTimer.start()
    }

    SettingsLastCalibrationRow { page: page }
    SettingsCalibrationDeviceRow { page: page }
    SettingsHistoryRow { page: page; loadFunction: "loadO2CalibrationData" }
    GenericTextReadOnlyControl_oneLine {
        objectName: "capNumberRow"
        visible: !page.isRalvixSensor || !page.capCoeffsBuiltIn
        title: qsTranslate("SensorSetting", "T_Cap_number", "infofi#Cap number")
        contentText: page.model.capNumber
    }
    GenericSingleLineTextWithIconButtons {
        id: capCoefficientsRow
        objectName: "capCoefficientsRow"
        visible: page.isRalvixSensor && !page.capCoeffsBuiltIn
        textItem.text: qsTranslate("SensorSetting", "T_Sensor_cap_coefficient", "Sensor cap coefficient")
        buttonPosC.objectName: "capCoefficientsButton"
        buttonPosC.source: AppStyle.iconPath.iconEdit
        Connections {
            target: capCoefficientsRow.buttonPosC
            function onClicked() { page.openCapCoefficients() }
        }
    }
    GenericTextReadOnlyControl_oneLine {
        objectName: "relativeSlopeRow"
        visible: !page.isRalvixSensor
        title: qsTranslate("SensorSetting", "T_Relative_slope", "infofi#Relative slope")
        contentText: Number(page.model.slope).toFixed(2)
    }
    SettingsSelectionRow {
        objectName: "responseTimeSelection"
        visible: !page.isRalvixSensor
        captionText: qsTranslate("SensorSetting", "T_t90_s_", "t90 [s]")
        dataModel: page.ctrl.responseTimeModelLyr
        selectedItemIndex: dataModel ? dataModel.getIndexByName(page.model.responseTime) : -1
        onPicked: {
            page.popup.responseTime = text
            page.popup.isSensorResponseTimeChanged = text !== page.model.responseTime
            page.popup.toggleApplyButton()
        }
    }
    SettingsSelectionRow {
        objectName: "salinityCorrectionSelection"
        captionText: qsTranslate("SensorSetting", "T_Salinity_correction", "Salinity correction")
        dataModel: page.ctrl.salinityAdjustStateModelLyr
        itemText: function(entry) { return entry ? entry.value : "" }
        selectedItemIndex: dataModel ? dataModel.selectedIndex : -1
        onPicked: {
            dataModel.setSelectedIndex(index)
            const state = page.ctrl.convertSalinityAdjustIDToVEXSalinityAdjust(dataModel.selectedValue.id)
            page.popup.salinityAdjustState = state
            page.popup.salinityAutoSensorErrorStatus =
                    state === page.ctrl.convertSalinityAdjustIDToVEXSalinityAdjust(AppConstants.SALINITY_ADJUST_AUTO)
            page.popup.isSalinityAdjustStateChanged = state !== page.model.salinityAdjustState
            page.popup.toggleApplyButton()
        }
    }
    SettingsNumberField {
        objectName: "salinityField"
        visible: page.salinityId === AppConstants.SALINITY_ADJUST_MAN
        title: qsTranslate("SensorSetting", "T_Salinity", "edfiti#Salinity")
        titleView: qsTranslate("SensorSetting", "T_Enter_Salinity", "edfiti#Enter salinity between 0.0 - 70.0")
        maxLength: AppStyle.salinityCorrectionTextEditControlCharLimit
        minimum: "0.0"
        maximum: "70.0"
        decimals: 1
        storedValue: Number(page.model.salinityManValue)
        onEdited: {
            page.popup.salinityManValue = value
            page.popup.salinityManValueInputErrorStatus = inputError
            page.popup.isSalinityManValueChanged = differs
            page.popup.toggleApplyButton()
        }
    }
    SettingsLinkedSensorRow {
        page: page
        visible: page.salinityId === AppConstants.SALINITY_ADJUST_AUTO
    }
    SettingsCalibrationIntervalRows {
        page: page
        maxDays: "999"
        entryTitle: qsTranslate("SensorSetting", "T_Enter_Calibration_interval_days_999",
                                "edfiti#Enter calibration interval [days] between 1 - 999")
    }
    SettingsSoftwareVersionRow { page: page }
}
