import QtQuick 2.15
import QtCustom 1.0
import "qrc:/core/components"

// Settings of a conductivity sensor.
SensorSettingsBasePage {
    id: page
    objectName: "conductivitySensorSettings"
    typeLabel: qsTranslate("SensorSetting", "T_Conductivity", "infofi#Conductivity")
    modeModel: ctrl.modeModelCond
    modeCaption: qsTranslate("SensorSetting", "T_Measurement_mode", "Measurement mode")

    readonly property string compensationId: selectedId(ctrl.temperatureCompensationCond)
    readonly property var temperatureUtil: typeof _temperatureUtil !== "undefined" ? _temperatureUtil : null
    // A stored Celsius text ("25") in the instrument's unit ("25 °C", "77 °F").
    function temperatureText(celsius) {
        if (celsius === undefined || celsius === null || String(celsius) === "") return ""
        void (temperatureUtil ? temperatureUtil.temperatureUnit : "")
        return temperatureUtil ? temperatureUtil.celsiusTextWithUnit(String(celsius)) : String(celsius) + " \u00B0C"
    }

    SettingsLastCalibrationRow { page: page }
    SettingsCalibrationDeviceRow { page: page }
    SettingsHistoryRow { page: page; loadFunction: "loadCondCalibrationData" }
    SettingsNumberField {
        objectName: "tdsFactorField"
        visible: page.modeRow.selectionBoxText === "TDS"
        title: qsTranslate("SensorSetting", "T_TDS_factor", "edfiti#TDS factor")
        titleView: qsTranslate("SensorSetting", "T_Enter_TDS_factor", "edfiti#Enter TDS factor between 0.00 - 1.00")
        minimum: "0.00"
        maximum: "1.00"
        decimals: 2
        storedValue: page.model.tDSFactor
        onEdited: {
            page.popup.tdsFactor = value
            page.popup.tdsFactorInputErrorStatus = inputError
            page.popup.isTDSFactorChanged = differs && !inputError
            page.popup.toggleApplyButton()
        }
    }
    GenericTextReadOnlyControl_oneLine {
        objectName: "cellConstantRow"
        title: qsTranslate("SensorSetting", "T_Cell_constant", "infofi#Cell constant")
        contentText: Number(page.model.cellConstant).toFixed(3) + " cm\u207B\u00B9"
    }
    SettingsSelectionRow {
        objectName: "referenceTemperatureSelection"
        captionText: qsTranslate("SensorSetting", "T_Reference_temperature", "Reference temperature")
        dataModel: page.ctrl.refernceTemperatureCond
        // Stored in °C; shown in the instrument's unit.
        itemText: function(data) { return page.temperatureText(data) }
        selectedItemIndex: dataModel ? dataModel.getIndexByName(page.model.refTemperature) : -1
        onPicked: {
            const stored = String(dataAt(dataModel, index))
            page.popup.refTemperature = stored
            page.popup.isRefTemperatureChanged = stored !== page.model.refTemperature
            page.popup.toggleApplyButton()
        }
    }
    SettingsSelectionRow {
        objectName: "temperatureCompensationSelection"
        captionText: qsTranslate("SensorSetting", "T_Temperature_compensation", "Temperature compensation")
        dataModel: page.ctrl.temperatureCompensationCond
        itemText: function(entry) { return entry ? entry.value : "" }
        selectedItemIndex: dataModel ? dataModel.selectedIndex : -1
        onPicked: {
            dataModel.setSelectedIndex(index)
            page.popup.temperatureCompensation =
                    page.ctrl.convertTemperatureComIDToVEXTemperatureCom(dataModel.selectedValue.id)
            page.popup.isTemperatureCompensationChanged = page.popup.temperatureCompensation !== page.model.temperatureComp
            page.popup.toggleApplyButton()
        }
    }
    SettingsNumberField {
        objectName: "compensationFactorField"
        visible: page.compensationId === AppConstants.TEMP_COMPENSATION_LINEAR
        title: qsTranslate("SensorSetting", "T_Linear_temperature_coefficient_K_", "edfiti#Linear temperature coefficient[%/K]")
        titleView: qsTranslate("SensorSetting", "T_EnterLinear_temperature_coefficient_K_",
                               "edfiti#Enter linear temperature coefficient between 0.000 - 10.000 %/K")
        minimum: "0.000"
        maximum: "10.000"
        decimals: 3
        storedValue: page.model.compensationFactorPk
        onEdited: {
            page.popup.compensationFactorPk = value
            page.popup.compensationFactorPkInputErrorStatus = inputError
            page.popup.isCompensationFactorPkChanged = differs && !inputError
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
