import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import Korvane.RidUridMethod.Types 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The settings of an OUR/SOUR method: edited and applied to the method, or saved as a copy under a
// new name. Apply and Save wait until every shown field holds a value its validator accepts.
GenericSubViewAreaWindow {
    id: root
    objectName: "ridUridSettingsSubViewAreaWindow"

    property bool isCopyMethodMode: false
    property string methodUUID: ""
    readonly property var settings: typeof _RidUridMethodSettingController !== "undefined" ? _RidUridMethodSettingController : null
    readonly property var methodModel: typeof _methodSettingModel !== "undefined" ? _methodSettingModel : null

    property int typeIndex: ((settings ? settings.method_type : RidUridMethod.METHOD_OUR) ?? 0) === RidUridMethod.METHOD_SOUR ? 1 : 0
    property int correctionIndex: ((settings ? settings.temp_correction : 1) ?? 1) === 0 ? 0 : 1
    readonly property bool isSour: typeIndex === RidUridMethod.METHOD_SOUR
    // The name's validator skips its first calls, so an untouched name is checked here as well.
    readonly property bool nameGiven: String(nameField.contentText).trim() !== ""
    readonly property bool allValid: !(isCopyMethodMode && (nameField.hasValidationError || !nameGiven))
                                     && !dilutionField.hasValidationError
                                     && !minTimeField.hasValidationError && !maxTimeField.hasValidationError
                                     && !beginningField.hasValidationError && !endingField.hasValidationError
                                     && !(isSour && solidsField.hasValidationError)
    property string errorText: ""

    header.text: isCopyMethodMode ? qsTr("T_Copy_method_our_and_sour", "Copy method OUR and SOUR") : qsTr("T_OUR_and_SOUR", "OUR and SOUR")
    footerApplyButton.objectName: "applyButton"
    footerApplyButton.text: isCopyMethodMode ? qsTr("T_Save", "Save") : qsTr("T_Apply", "btnbar#Apply")
    footerApplyButton.enabled: allValid
    footerCancelButton.objectName: "cancelButton"

    Connections {
        target: root.settings
        ignoreUnknownSignals: true
        function onMethod_type_Changed() { root.typeIndex = root.settings.method_type === RidUridMethod.METHOD_SOUR ? 1 : 0 }
        function onTemp_correction_Changed() { root.correctionIndex = root.settings.temp_correction === 0 ? 0 : 1 }
    }

    function options() {
        return {
            "type": typeIndex,
            "dilution_factor": dilutionField.contentText,
            "min_time": minTimeField.contentText,
            "max_time": maxTimeField.contentText,
            "min_beginning_do": beginningField.contentText,
            "min_ending_do": endingField.contentText,
            "solid_weight": solidsField.contentText,
            "temp_correction": correctionIndex
        }
    }
    function checkFailure() {
        if (Number(minTimeField.contentText) >= Number(maxTimeField.contentText))
            return qsTr("T_Maximum_time_must_be_higher_than_minimum_time_", "Maximum time must be higher than minimum time!")
        if (Number(endingField.contentText) >= Number(beginningField.contentText))
            return qsTr("T_Min_ending_DO_must_be_lower_than_Min_Begining_DO_", "Min ending DO must be lower than Min beginning DO!")
        return ""
    }
    function showError(text) {
        errorText = text
        errorPopup.open()
    }
    function closeWindow() {
        const stack = mainStackView
        if (!stack) return
        if (stack.depth > 1) stack.pop()
        else stack.clear()
    }
    function apply() {
        if (!allValid) return
        const failure = checkFailure()
        if (failure !== "") {
            showError(failure)
            return
        }
        if (isCopyMethodMode) {
            const answer = methodModel ? methodModel.copyMethod(methodUUID, nameField.contentText, options())
                                       : ({ "status": false, "extendedStatus": "" })
            if (!answer.status) showError(answer.extendedStatus ?? "")
            else if (mainStackView) mainStackView.clear()
            return
        }
        if (settings && settings.updateRidUridMethodSetting(options())) closeWindow()
        else showError(qsTr("T_Error_while_upating_Our_and_SOUR_method_settings_", "Error while updating Our and SOUR method settings."))
    }

    onFooterApplyClicked: apply()
    function cancel() {
        if (isCopyMethodMode && mainStackView) {
            mainStackView.pop()
            mainStackView.clear()
        } else {
            closeWindow()
        }
    }
    // Closing destroys the window; the footer still uses it after this signal, so it closes
    // once the tap has been handled.
    onFooterCancelClicked: Qt.callLater(cancel)
    // The window closes itself; the kit's default pop of parentStackView does not apply.
    parentStackView: null

    // As a copy it is pushed over the method list, which must not show through.
    Rectangle { anchors.fill: parent; z: -1; color: AppStyle.componentBackgroundColor }

    BufferNameValidator { id: nameValidator; skipFirstNvalidationCalls: 2; maxLength: AppStyle.defaultTextEditControlCharLimit }
    NumberRangeValidator { id: dilutionValidator; min: "1"; max: "100" }
    NumberRangeValidator { id: minTimeValidator; min: "1"; max: "60" }
    NumberRangeValidator { id: maxTimeValidator; min: "1"; max: "60" }
    DoubleTypeValidator { id: beginningValidator; bottom: 1.0; top: 70.0; decimals: 2 }
    DoubleTypeValidator { id: endingValidator; bottom: 1.0; top: 70.0; decimals: 2 }
    DoubleTypeValidator { id: solidsValidator; bottom: 0.0; top: 32.0; decimals: 3 }

    contentArea.model: ObjectModel {
        GenericFormInputTextField {
            id: nameField
            objectName: "nameField"
            visible: root.isCopyMethodMode
            height: visible ? implicitHeight + 10 : 0
            x: 20
            title: qsTr("T_New_Method_name", "New Method name")
            viewName: qsTr("T_Method_name", "Method name")
            validator: root.isCopyMethodMode ? nameValidator : null
            maxLength: AppStyle.defaultTextEditControlCharLimit
        }
        GenericSelectionControl {
            id: typeChoice
            objectName: "typeChoice"
            x: 20
            width: 670
            captionText: qsTr("T_Type", "drodoti#Type")
            titleText: captionText
            dataModel: ["OUR", "SOUR"]
            selectedItemIndex: root.typeIndex
            onSelectedItemIndexChanged: root.typeIndex = selectedItemIndex
        }
        GenericFormInputTextField {
            id: dilutionField
            objectName: "dilutionField"
            x: 20
            height: implicitHeight + 10
            title: qsTr("T_Sample_Total_1_n_", "edfiti#Sample / Total (1/n)")
            isNumericField: true
            validator: dilutionValidator
            contentText: String((root.settings ? root.settings.dilution_factor : 1) ?? 1)
        }
        GenericFormInputTextField {
            id: minTimeField
            objectName: "minTimeField"
            x: 20
            height: implicitHeight + 10
            title: qsTr("T_Minimum_time_in_min", "edfiti#Minimum time in min")
            isNumericField: true
            validator: minTimeValidator
            contentText: String((root.settings ? root.settings.minimum_time : 1) ?? 1)
        }
        GenericFormInputTextField {
            id: maxTimeField
            objectName: "maxTimeField"
            x: 20
            height: implicitHeight + 10
            title: qsTr("T_Maximum_time_in_min", "edfiti#Maximum time in min")
            isNumericField: true
            validator: maxTimeValidator
            contentText: String((root.settings ? root.settings.maximum_time : 15) ?? 15)
        }
        GenericFormInputTextField {
            id: beginningField
            objectName: "beginningField"
            x: 20
            height: implicitHeight + 10
            title: qsTr("T_Min_beginning_DO_in_mg_l", "edfiti#Min. beginning DO in mg/l")
            isNumericField: true
            validator: beginningValidator
            contentText: Number((root.settings ? root.settings.min_beginning_do : 5) ?? 5).toFixed(2)
        }
        GenericFormInputTextField {
            id: endingField
            objectName: "endingField"
            x: 20
            height: implicitHeight + 10
            title: qsTr("T_Min_ending_DO_in_mg_l", "edfiti#Min. ending DO in mg/l")
            isNumericField: true
            validator: endingValidator
            contentText: Number((root.settings ? root.settings.min_ending_do : 2) ?? 2).toFixed(2)
        }
        GenericFormInputTextField {
            id: solidsField
            objectName: "solidsField"
            visible: root.isSour
            height: visible ? implicitHeight + 10 : 0
            x: 20
            title: qsTr("T_Solids_weight", "edfiti#Solids weight")
            isNumericField: true
            validator: solidsValidator
            contentText: Number((root.settings ? root.settings.solid_weight : 1) ?? 1).toFixed(3)
        }
        GenericSelectionControl {
            id: correctionChoice
            objectName: "correctionChoice"
            visible: root.isSour
            height: visible ? implicitHeight : 0
            x: 20
            width: 670
            captionText: qsTr("T_Temperature_correction", "drodoti#Temperature correction")
            titleText: captionText
            dataModel: [qsTr("T_Use_Measured_Temperature", "Use Measured Temperature"), "20 \u00B0C"]
            selectedItemIndex: root.correctionIndex
            onSelectedItemIndexChanged: root.correctionIndex = selectedItemIndex
        }
    }

    ConfirmationPopup {
        id: errorPopup
        objectName: "settingsErrorPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        message: root.errorText !== "" ? root.errorText : ((root.settings ? root.settings.error_message : "") ?? "")
        onOkClicked: {
            root.errorText = ""
            if (root.settings) root.settings.resetError()
        }
    }
}
