import QtQuick 2.15
import QtQml.Models 2.15
import Korvane.TurbCalib.Types 1.0 as TurbCalib
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Calibration/CalibrationSettingsPage.js" as Page

// The turbidity calibration setting: a 2-point or a 3-point calibration with the turbidity
// standard solutions.
GenericSubViewAreaWindow {
    id: root
    objectName: "turbidityCalibrationSettingsSubViewAreaWindow"

    property string sensorTypeIndex: ""
    property bool isLYRCheckSettings: false
    readonly property var controller: typeof _TurbCalibrationSettingController !== "undefined"
                                      ? _TurbCalibrationSettingController : null
    property alias typeSelection: type
    property alias errorPopup: error

    header.text: qsTr("T_Calibration_settings", "Calibration settings")
    header.enableHeaderButtons: false
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerCancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")

    function close() { Page.leave(mainStackView ? mainStackView : parentStackView) }

    function showStored() {
        if (controller)
            type.selectedItemIndex = controller.calibType === TurbCalib.TurbCalibTypes.TURB_CALIB_TWO_POINTS ? 0 : 1
    }

    onFooterApplyClicked: {
        const ok = controller ? controller.updateTurbCalibrationSetting(
                                    type.selectedItemIndex === 0 ? TurbCalib.TurbCalibTypes.TURB_CALIB_TWO_POINTS
                                                                 : TurbCalib.TurbCalibTypes.TURB_CALIB_THREE_POINTS)
                              : false
        if (ok)
            close()
        else
            error.openPopupWithMsg(qsTr("T_Error_while_upating_Turbidity_calibration_settings_",
                                        "Error while updating Turbidity calibration settings."))
    }
    onFooterCancelClicked: close()

    contentArea.model: ObjectModel {
        GenericSelectionControl {
            objectName: "turbSolution"
            x: 20
            width: 690
            enabled: false
            titleText: qsTr("T_Select_Solution", "Select Solution")
            captionText: titleText
            dataModel: [qsTr("T_Turbidity_standard_solutions", "Turbidity standard solutions")]
            selectedItemIndex: 0
        }
        GenericSelectionControl {
            id: type
            objectName: "turbCalibrationType"
            x: 20
            width: 690
            selectedItemIndex: 1
            titleText: qsTr("T_Type_of_calibration", "drodoti#Type of calibration")
            captionText: titleText
            dataModel: [qsTr("T_2_point_calibration", "drodoposuti#2-point calibration"),
                        qsTr("T_3_point_calibration", "drodoposuti#3-point calibration")]
        }
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onCalibType_Changed() { root.showStored() }
    }

    ConfirmationPopup {
        id: error
        objectName: "turbCalibrationSettingsError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        enabled: root.controller ? root.controller.has_error : false
        message: root.controller ? root.controller.error_message : ""
        onOkClicked: if (root.controller) root.controller.resetError()
        onCancelClicked: if (root.controller) root.controller.resetError()
    }

    Component.onCompleted: {
        showStored()
        if (controller)
            controller.fetchBackendData(true)
    }
}
