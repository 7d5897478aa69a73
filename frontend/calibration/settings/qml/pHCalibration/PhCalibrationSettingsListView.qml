import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import TessaroSortFilterProxyModel 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Calibration/CalibrationSettingsPage.js" as Page

// The pH calibration setting: automatic calibration, the buffer set and, while automatic, the
// number of points. In HMK mode it shows the HMK kit's fixed setting and only goes back.
GenericSubViewAreaWindow {
    id: root
    objectName: "phCalibrationSettingsListView"

    property string sensorTypeIndex: ""
    property bool isLYRCheckSettings: false
    readonly property var controller: typeof _PHCalibrationSettingsController !== "undefined"
                                      ? _PHCalibrationSettingsController : null
    readonly property bool hmkMode: sensorTypeIndex === "pH_HMK"
    readonly property string shownBufferset: hmkMode ? qsTr("T_HMK_Kit", "HMK-Kit")
                                                     : (controller && controller.selectedBufferset
                                                        && controller.selectedBufferset.buffersetName !== ""
                                                        ? controller.selectedBufferset.buffersetName : "-")
    property alias autoSwitch: autoCal
    property alias buffersetSelection: bufferset
    property alias pointSelection: points
    property alias sortedSets: sorted
    property alias errorPopup: error

    header.text: qsTr("T_Calibration_settings", "Calibration settings")
    header.enableHeaderButtons: false
    footerApplyButton.objectName: "phSettingsApply"
    footerApplyButton.visible: !hmkMode
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerCancelButton.objectName: "phSettingsCancel"
    footerCancelButton.text: hmkMode ? qsTr("T_Back", "btnbar#Back") : qsTr("T_Cancel", "btnbar#Cancel")
    // The page closes itself.
    parentStackView: null

    function close() { Page.leave(mainStackView) }
    function setNames() {
        const names = []
        for (let row = 0; row < sorted.count; ++row)
            names.push(sorted.get(row).name)
        return names
    }
    function selectShown() {
        const index = setNames().indexOf(shownBufferset)
        bufferset.selectedItemIndex = index
    }

    onFooterApplyClicked: {
        const name = bufferset.selectedItemIndex >= 0 ? bufferset.selectionBoxText : shownBufferset
        if (controller && controller.applyCalibrationSettingPH(autoCal.state, name, points.selectedItemIndex + 2))
            close()
        else
            error.openPopupWithMsg(qsTr("T_Number_of_buffer_points_should_be_less_or_equal_to_the_buffers_in_bufferset_",
                                        "Number of buffer points should be less or equal to the buffers in bufferset!"))
    }
    onFooterCancelClicked: close()

    TessaroSortFilterProxyModel {
        id: sorted
        source: root.controller ? root.controller.buffersets : null
        sortRoleBool: "isSys"
        sortRoleString: "name"
        bufferAndBuffersetSort: true
        filterRoleBool: "isSys"
        filterEnabled: autoCal.state
        sortOrder: Qt.AscendingOrder
    }

    contentArea.model: ObjectModel {
        GenericButtonSwitchWithText {
            id: autoCal
            objectName: "phSettingsAutoCal"
            x: 20
            width: 690
            text: qsTr("T_Auto_Cal", "Auto Cal")
            enabled: !root.hmkMode
            state: root.hmkMode ? true : (root.controller ? root.controller.autoCalib : false)
            onClicked: {
                // The choice lists what the switch lets through.
                bufferset.dataModel = root.setNames()
                if (state && bufferset.selectedItemIndex > 2) {
                    bufferset.selectedItemIndex = 2
                    points.selectedItemIndex = 0
                }
            }
        }
        GenericSelectionControl {
            id: bufferset
            objectName: "phSettingsBufferset"
            x: 20
            width: 690
            titleText: qsTr("T_Select_bufferset", "Select bufferset")
            captionText: titleText
            enabled: !root.hmkMode
            dataModel: { sorted.count; return root.setNames() }
            onSelectionBoxClicked: dataModel = root.setNames()
            fnGetDataFromDataModel: function(model, index) {
                return root.hmkMode ? root.shownBufferset
                                    : (index >= 0 && index < model.length ? model[index] : root.shownBufferset)
            }
        }
        GenericSelectionControl {
            id: points
            objectName: "phSettingsPoints"
            x: 20
            width: 690
            visible: autoCal.state
            height: visible ? implicitHeight : 0
            titleText: qsTr("T_Type_of_calibration", "Type of calibration")
            captionText: titleText
            enabled: !root.hmkMode
            selectedItemIndex: root.hmkMode ? 1 : (root.controller ? root.controller.calibPointIndex : 0)
            dataModel: [qsTr("T_2_point_calibration", "2-point calibration"),
                        qsTr("T_3_point_calibration", "3-point calibration"),
                        qsTr("T_4_point_calibration", "4-point calibration"),
                        qsTr("T_5_point_calibration", "5-point calibration")]
        }
    }

    ConfirmationPopup {
        id: error
        objectName: "phSettingsError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        hideOkButton: true
        onOkClicked: close()
    }

    Component.onCompleted: selectShown()
}
