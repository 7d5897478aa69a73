import QtQuick 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import Korvane.O2calib.Types 1.0 as O2Calib
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Calibration/CalibrationSettingsPage.js" as Page

// The oxygen calibration setting: the BOD probe's zero calibration for "Ralvix_Oxygen", the
// procedure and the DO Adjust reference value when opened from the calibration methods, else
// the note that the LYR check is not a calibration.
GenericSubViewAreaWindow {
    id: root
    objectName: "o2CalibrationSettingsSubViewAreaWindow"

    property string sensorTypeIndex: ""
    property bool isLYRCheckSettings: false
    readonly property var controller: typeof _O2CalibrationSesttingController !== "undefined"
                                      ? _O2CalibrationSesttingController : null
    // 1: the BOD probe's choice, 2: procedure and reference value, 3: the LYR check note.
    readonly property int contentMode: sensorTypeIndex === "Ralvix_Oxygen" ? 1 : (isLYRCheckSettings ? 2 : 3)
    property alias procedureSelection: procedure
    property alias referenceInput: reference
    property alias errorPopup: error

    readonly property string doSatText: qsTr("T_water_vapor_saturated_air_DO_Sat_",
                                             "drodoposuti#water vapor saturated air (DO Sat)")

    header.text: qsTr("T_Calibration_settings", "Calibration settings")
    header.enableHeaderButtons: false
    footerApplyButton.visible: contentMode !== 3
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerCancelButton.text: contentMode === 3 ? qsTr("T_Back", "btnbar#Back") : qsTr("T_Cancel", "btnbar#Cancel")

    function close() { Page.leave(mainStackView ? mainStackView : parentStackView) }

    // The selection as the controller holds it.
    function showStored() {
        if (!controller)
            return
        if (contentMode === 1)
            procedure.selectedItemIndex = controller.zero_cal ? 1 : 0
        else if (contentMode === 2)
            procedure.selectedItemIndex = controller.procedure === O2Calib.O2CalibTypes.O2_CALIB_PROCEDURE_DO_SAT ? 0 : 1
        reference.contentText = controller.reference_value.toFixed(3)
    }

    function apply() {
        if (!controller)
            return false
        if (contentMode === 1)
            return controller.updateBODCalibrationSetting(procedure.selectedItemIndex === 1)
        return controller.updateO2CalibrationSetting(
                    parseFloat(reference.getText()),
                    procedure.selectedItemIndex === 0 ? O2Calib.O2CalibTypes.O2_CALIB_PROCEDURE_DO_SAT
                                                      : O2Calib.O2CalibTypes.O2_CALIB_PROCEDURE_DO_ADJUST)
    }

    onFooterApplyClicked: {
        if (apply())
            close()
        else
            error.openPopupWithMsg(qsTr("T_Error_while_upating_O2_calibration_settings_",
                                        "Error while updating O2 calibration settings."))
    }
    onFooterCancelClicked: close()

    contentArea.model: ObjectModel {
        GenericSelectionControl {
            id: procedure
            objectName: "o2ProcedureSelection"
            x: 20
            width: 690
            visible: root.contentMode !== 3
            height: visible ? implicitHeight : 0
            titleText: qsTr("T_Calibration_procedure", "drodoti#Calibration procedure")
            captionText: titleText
            dataModel: root.contentMode === 1
                       ? [root.doSatText, qsTr("T_ZeroCal", "ZeroCal")]
                       : [root.doSatText, qsTr("T_Comparison_measurement_DO_Adjust_",
                                               "drodoposuti#Comparison measurement (DO Adjust)")]
        }
        GenericFormInputTextField {
            id: reference
            objectName: "o2ReferenceValue"
            x: 20
            contentWidth: 690
            visible: root.contentMode === 2 && procedure.selectedItemIndex === 1
            height: visible ? implicitHeight : 0
            title: qsTr("T_Reference_value_in_mg_l", "edfiti#Reference value in mg/l")
            titleView: qsTr("T_Enter_Reference_value_in_mg_l", "edfiti#Enter reference value between 0 ... 50 mg/l")
            isNumericField: true
            validator: DoubleTypeValidator { bottom: 0; top: 50.000; decimals: 3; skipFirstNvalidationCalls: 2 }
        }
        GenericButtonSwitchWithText {
            id: lyrCheck
            objectName: "o2LyrCheckSwitch"
            x: 20
            width: 690
            visible: root.contentMode === 3
            height: visible ? implicitHeight : 0
            enabled: false
            state: true
            text: qsTr("T_LYR_check", "btntog#LYR check")
        }
        GenericTextReadOnlyControl {
            objectName: "o2LyrCheckInformation"
            x: 20
            contentWidth: 690
            visible: root.contentMode === 3
            height: visible ? implicitHeight : 0
            title: qsTr("T_Information", "infofi#Information")
            contentText: qsTr("T_LYR_check_no_cal", "infofi#LYR check is not a calibration!")
        }
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onZero_cal_Changed() { root.showStored() }
        function onProcedure_Changed() { root.showStored() }
        function onReference_value_Changed() { root.showStored() }
    }

    ConfirmationPopup {
        id: error
        objectName: "o2CalibrationSettingsError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        enabled: root.controller ? root.controller.has_error : false
        message: root.controller ? root.controller.error_message : ""
        onOkClicked: if (root.controller) root.controller.resetError()
        onCancelClicked: if (root.controller) root.controller.resetError()
    }

    Component.onCompleted: {
        // The start-up's read may have come before the backend answered.
        if (controller)
            controller.fetchBackendData(true)
        showStored()
    }
}
