import QtQuick 2.15
import QtQml.Models 2.15
import Korvane.CondCalib.Types 1.0 as CondCalib
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Calibration/CalibrationSettingsPage.js" as Page

// The conductivity calibration setting: automatic (linear compensation, 25 °C, 1413 µS/cm) or
// manual by the cell constant.
GenericSubViewAreaWindow {
    id: root
    objectName: "conductivityCalibrationSettingsSubViewAreaWindow"

    property string sensorTypeIndex: ""
    property bool isLYRCheckSettings: false
    readonly property var controller: typeof _CondCalibrationSesttingController !== "undefined"
                                      ? _CondCalibrationSesttingController : null
    readonly property var temperatureUtil: typeof _temperatureUtil !== "undefined" ? _temperatureUtil : null
    // The setting's reference temperature, 25 °C, in the instrument's unit ("77 °F").
    readonly property string referenceTemperatureText: {
        void (temperatureUtil ? temperatureUtil.temperatureUnit : "")
        return temperatureUtil ? temperatureUtil.celsiusTextWithUnit("25") : "25 \u00B0C"
    }
    readonly property bool automaticSelected: type.selectedItemIndex !== 1
    property alias typeSelection: type
    property alias errorPopup: error

    header.text: qsTr("T_Calibration_settings", "Calibration settings")
    header.enableHeaderButtons: false
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerCancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")

    function close() { Page.leave(mainStackView ? mainStackView : parentStackView) }

    function showStored() {
        if (controller)
            type.selectedItemIndex = controller.calibration_type === CondCalib.CondCalibTypes.COND_CALIB_MANUAL ? 1 : 0
    }

    onFooterApplyClicked: {
        const ok = controller ? controller.updateCondCalibrationSetting(
                                    type.selectedItemIndex === 1 ? CondCalib.CondCalibTypes.COND_CALIB_MANUAL
                                                                 : CondCalib.CondCalibTypes.COND_CALIB_AUTO)
                              : false
        if (ok)
            close()
        else
            error.openPopupWithMsg(qsTr("T_Error_while_upating_Conductivity_Calibration_Settings_",
                                        "Error while updating Conductivity Calibration Settings."))
    }
    onFooterCancelClicked: close()

    contentArea.model: ObjectModel {
        GenericSelectionControl {
            id: type
            objectName: "condCalibrationType"
            x: 20
            width: 690
            selectedItemIndex: 0
            titleText: qsTr("T_Type_of_calibration", "Type of calibration")
            captionText: titleText
            dataModel: [qsTr("T_automatic", "automatic"), qsTr("T_manual", "manual")]
        }
        GenericTextReadOnlyControl {
            objectName: "condTemperatureCompensation"
            x: 20
            contentWidth: 690
            visible: root.automaticSelected
            height: visible ? implicitHeight : 0
            title: qsTr("T_Temperature_compensation", "Temperature compensation")
            contentText: qsTr("T_lin", "lin")
        }
        GenericTextReadOnlyControl {
            objectName: "condReferenceTemperature"
            x: 20
            contentWidth: 690
            visible: root.automaticSelected
            height: visible ? implicitHeight : 0
            title: qsTr("T_Reference_temperature", "Reference temperature")
            contentText: root.referenceTemperatureText
        }
        GenericTextReadOnlyControl {
            objectName: "condStandard"
            x: 20
            contentWidth: 690
            visible: root.automaticSelected
            height: visible ? implicitHeight : 0
            title: qsTr("T_Standard", "Standard")
            contentText: "1413 \u00B5S/cm"
        }
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onCalibration_type_Changed() { root.showStored() }
    }

    ConfirmationPopup {
        id: error
        objectName: "condCalibrationSettingsError"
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
