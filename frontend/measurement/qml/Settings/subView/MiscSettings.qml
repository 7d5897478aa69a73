import QtQuick 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Temperature unit, manual temperature, acceptance of external calibrations and the pressure
// unit. A unit choice converts the manual temperature at once; Apply stores all four, Cancel
// returns to what the instrument holds.
GenericSubViewAreaWindow {
    id: root
    objectName: "miscSettings"

    readonly property var settings: typeof _miscSettings !== "undefined" ? _miscSettings : null
    property int revision: 0
    property alias unitSelection: unit
    property alias manualTemperatureInput: manual
    property alias externalSelection: external
    property alias pressureSelection: pressure
    property alias errorPopup: error

    // The rows ({id, value}) of one of the controller's choice models.
    function rowsOf(model) {
        void revision
        const rows = []
        if (!model) return rows
        for (let i = 0; i < model.rowCount(); ++i) rows.push(model.data(model.index(i, 0)) || { "id": "", "value": "" })
        return rows
    }
    function labels(rows) { return rows.map(function(row) { return row.value }) }
    function idAt(rows, index) { return index >= 0 && index < rows.length ? rows[index].id : "" }
    function close() {
        const stack = mainStackView ? mainStackView : parentStackView
        if (!stack) return
        if (stack.depth > 1) stack.pop()
        else stack.clear()
    }
    // The fields as the controller holds them.
    function showStored() {
        if (!settings) return
        unit.selectedItemIndex = settings.temperatureUnitModel ? settings.temperatureUnitModel.selectedIndex : -1
        external.selectedItemIndex = settings.externalCalibrationModel ? settings.externalCalibrationModel.selectedIndex : -1
        pressure.selectedItemIndex = settings.barometricPressureUnitModel ? settings.barometricPressureUnitModel.selectedIndex : -1
        manual.contentText = Number(settings.manualTemperature).toFixed(1)
    }
    function apply() {
        if (!settings) return false
        const answer = settings.updateMiscSettings(idAt(unitRows, unit.selectedItemIndex), parseFloat(manual.getText()),
                                                   idAt(externalRows, external.selectedItemIndex),
                                                   idAt(pressureRows, pressure.selectedItemIndex))
        return (answer ? answer.status : false) ?? false
    }

    readonly property var unitRows: rowsOf(settings ? settings.temperatureUnitModel : null)
    readonly property var externalRows: rowsOf(settings ? settings.externalCalibrationModel : null)
    readonly property var pressureRows: rowsOf(settings ? settings.barometricPressureUnitModel : null)
    readonly property string unitText: unit.selectionBoxText

    header.text: qsTr("T_Misc_settings", "hd#Miscellaneous settings")
    header.enableHeaderButtons: false
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerApplyButton.enabled: !manual.hasValidationError
    footerCancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
    onFooterApplyClicked: {
        if (apply())
            close()
        else
            error.openPopupWithMsg(qsTr("T_Fail_to_update_Misc_Settings", "Fail to update Misc Settings"))
    }
    onFooterCancelClicked: {
        // A unit choice already took effect on the controller; the stored record holds again.
        if (settings) settings.fetchBackendData(true)
        close()
    }

    contentArea.model: ObjectModel {
        GenericSelectionControl {
            id: unit
            objectName: "miscTemperatureUnit"
            x: 20
            width: 690
            titleText: qsTr("T_Temperature_unit", "drodoti#Temperature unit")
            captionText: titleText
            dataModel: root.labels(root.unitRows)
            onSelectedItemIndexChanged: {
                const id = root.idAt(root.unitRows, selectedItemIndex)
                if (!root.settings || id === "") return
                root.settings.convertAndUpdateManualTemperature(id)
                manual.contentText = Number(root.settings.manualTemperature).toFixed(1)
            }
        }
        GenericFormInputTextField {
            id: manual
            objectName: "miscManualTemperature"
            x: 20
            contentWidth: 690
            title: qsTr("T_Manual_temperature_in_VAR1_", "edfiti#Manual temperature in %1").arg(root.unitText)
            titleView: qsTr("T_Enter_manual_temperature_between_VAR1_and_VAR2_VAR3_",
                            "edfiti#Enter a temperature between %1 and %2 %3")
                       .arg(root.settings ? root.settings.manualTemperatureMin : "")
                       .arg(root.settings ? root.settings.manualTemperatureMax : "").arg(root.unitText)
            isNumericField: true
            maxLength: AppStyle.manualTemperatureTextEditControlCharLimit
            validator: NumberRangeValidator {
                min: (root.settings ? root.settings.manualTemperatureMin : "") || "0.0"
                max: (root.settings ? root.settings.manualTemperatureMax : "") || "60.0"
                decimals: 1
            }
            // An accepted entry shows as the number it stands for: ".0" as "0.0", "7." as "7.0".
            onApplyBtnClicked: if (!hasValidationError) contentText = Number(getText()).toFixed(1)
        }
        GenericSelectionControl {
            id: external
            objectName: "miscExternalCalibration"
            x: 20
            width: 690
            titleText: qsTr("T_External_calibration", "drodoti#External calibration")
            captionText: titleText
            dataModel: root.labels(root.externalRows)
        }
        GenericSelectionControl {
            id: pressure
            objectName: "miscPressureUnit"
            x: 20
            width: 690
            titleText: qsTr("T_Barometric_pressure_unit", "drodoti#Barometric pressure unit")
            captionText: qsTr("T_Pressure_unit", "drodoti#Pressure unit")
            dataModel: root.labels(root.pressureRows)
        }
    }

    Connections {
        target: root.settings
        ignoreUnknownSignals: true
        function onManualTemperatureChanged() { manual.contentText = Number(root.settings.manualTemperature).toFixed(1) }
    }
    Connections {
        target: root.settings ? root.settings.temperatureUnitModel : null
        ignoreUnknownSignals: true
        function onModelReset() { root.revision++ }
    }

    ConfirmationPopup {
        id: error
        objectName: "miscSettingsError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }

    Component.onCompleted: {
        if (settings) settings.fetchBackendData(true)
        showStored()
    }
}
