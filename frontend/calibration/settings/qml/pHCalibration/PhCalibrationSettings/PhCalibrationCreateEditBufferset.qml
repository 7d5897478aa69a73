import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import TessaroSortFilterProxyModel 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Creates an own pH buffer set, edits one or shows a predefined one: its name and a check box per
// buffer. Apply hands the selection to the set editor; the controller's answer comes back as
// checkState.
GenericSubViewAreaWindow {
    id: root
    objectName: "phCalibrationCreateEditBufferset"

    enum ViewOption { Create, Edit, Info }

    property var parentUserViewRef: null
    property int permission: PhCalibrationCreateEditBufferset.Create
    property string uuid: ""
    readonly property var controller: typeof _PHCalibrationSettingsController !== "undefined"
                                      ? _PHCalibrationSettingsController : null
    readonly property var editor: controller ? controller.buffersetCtrl : null
    readonly property bool isCreate: permission === PhCalibrationCreateEditBufferset.Create
    readonly property bool isInfo: permission === PhCalibrationCreateEditBufferset.Info
    property var rowsModel: null
    // The name field heads the rows.
    readonly property var nameField: contentArea.headerItem
    property alias messagePopup: message

    header.text: {
        switch (permission) {
        case PhCalibrationCreateEditBufferset.Create: return qsTr("T_Create_bufferset", "Create bufferset")
        case PhCalibrationCreateEditBufferset.Edit: return qsTr("T_Edit_bufferset", "Edit bufferset")
        case PhCalibrationCreateEditBufferset.Info: return qsTr("T_Bufferset_information", "Bufferset information")
        }
        return qsTr("T_Invalid_option", "Invalid option")
    }
    header.enableHeaderButtons: false
    footerApplyButton.objectName: "phBuffersetApply"
    footerApplyButton.visible: !isInfo
    footerApplyButton.text: isCreate ? qsTr("T_Apply", "btnbar#Apply") : qsTr("T_Save", "Save")
    footerCancelButton.objectName: "phBuffersetCancel"
    footerCancelButton.text: isInfo ? qsTr("T_Back", "btnbar#Back") : qsTr("T_Cancel", "btnbar#Cancel")

    readonly property string versionText: {
        const version = editor ? editor.buffersetVersion : ""
        return isCreate ? version : qsTr("T_V_VAR1_", "V%1").arg(version)
    }

    function leave() { if (parentUserViewRef) parentUserViewRef.popMeStackView() }
    function apply() {
        if (nameField.hasValidationError && nameField.contentText !== "")
            return
        if (nameField.contentText === "") {
            nameValidator.setError(qsTr("T_Input_is_empty", "Input is empty"))
            showTop()
            return
        }
        if (controller && controller.buffersets.checkIfBuffersetNameExists(nameField.contentText, uuid)) {
            nameValidator.setError(qsTr("T_Name_already_exists", "Name already exists"))
            showTop()
            return
        }
        if (parentUserViewRef && parentUserViewRef.listWindow)
            parentUserViewRef.listWindow.listViewscrollToBufferSet = nameField.contentText
        if (editor) editor.applyClicked(nameField.contentText, uuid, editor.buffersetVersion, isCreate)
    }
    // The name field's mark grows it afterwards, so the top is kept until the user scrolls.
    property bool keepTop: false
    function showTop() {
        keepTop = true
        contentArea.positionViewAtBeginning()
    }
    Connections {
        target: root.contentArea
        function onMovementStarted() { root.keepTop = false }
    }
    function showMessage(error, text, closes) {
        message.imageSource = error ? AppStyle.iconPath.iconError : AppStyle.iconPath.iconInfoSameSizeAsError
        message.openPopupWithMsg(text)
        message.closesPage = closes === true
    }
    function onState(state) {
        switch (state) {
        case 0: showMessage(false, qsTr("T_Bufferset_created_", "Bufferset created!"), true); break
        case 1: showMessage(true, qsTr("T_Please_select_at_least_2_buffers_and_max_7_buffers_",
                                       "Please select at least 2 buffers and max 7 buffers!")); break
        case 5: showMessage(true, qsTr("T_Minimal_difference_between_each_buffer_default_pH_values_is_2_",
                                       "Minimal difference between each buffer default pH values is 2!")); break
        case 6: showMessage(true, qsTr("T_Invalid_name_for_bufferset_", "Invalid name for bufferset!")); break
        case 7: showMessage(false, qsTr("T_Bufferset_updated_", "Bufferset updated!"), true); break
        case 8: showMessage(true, qsTr("T_Update_failed_", "Update failed!")); break
        // The backend holds a set of that name in force that the list did not show yet.
        case 9:
            showMessage(true, qsTr("T_Create_bufferset_failed_bufferset_already_exists_",
                                   "Create bufferset failed, bufferset already exists!"))
            nameValidator.setError(qsTr("T_Name_already_exists", "Name already exists"))
            showTop()
            break
        case 12: showMessage(true, qsTr("T_Create_bufferset_failed_", "Create bufferset failed!")); break
        // Nothing changed: the editor is left cleared, as by Cancel.
        case 13:
            if (editor) editor.clearSelection()
            leave()
            break
        }
    }

    onFooterApplyClicked: apply()
    onFooterCancelClicked: {
        if (editor) editor.clearSelection()
        leave()
    }
    // The list page below pops this page.
    parentStackView: null

    Connections {
        target: root.editor
        ignoreUnknownSignals: true
        function onCheckState(state) { root.onState(state) }
    }

    BufferNameValidator { id: nameValidator; skipFirstNvalidationCalls: 2; maxLength: AppStyle.textEditControlCharLimit }

    TessaroSortFilterProxyModel {
        id: allBuffers
        source: root.controller ? root.controller.buffers : null
        sortRoleBool: "isSys"
        sortRoleString: "name"
        bufferAndBuffersetSort: true
        sortOrder: Qt.AscendingOrder
    }

    contentArea.header: GenericFormInputTextField {
        id: name
        objectName: "phBuffersetName"
        x: 20
        contentWidth: 690
        title: qsTr("T_Bufferset_name", "Bufferset name")
        viewName: qsTr("T_Bufferset_name", "Bufferset name")
        titleView: qsTr("T_Enter_Bufferset_name", "Enter Bufferset name")
        maxLength: AppStyle.textEditControlCharLimit
        validator: nameValidator
        errorShown: hasValidationError || nameValidator.hasError
        enabled: root.isCreate
        onHeightChanged: if (root.keepTop) root.contentArea.positionViewAtBeginning()
        Component.onCompleted: contentText = root.editor ? root.editor.buffersetName : ""
        onTextChanged: {
            if (root.editor) root.editor.buffersetName = text
            if (hasValidationError) root.contentArea.positionViewAtBeginning()
        }
    }
    contentArea.model: isInfo ? rowsModel : allBuffers
    contentArea.delegate: Item {
        width: root.width
        height: 70
        StoredText {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 140
            storedText: model.name
            elide: Text.ElideRight
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        GenericCheckBox {
            objectName: "phBuffersetMember_" + model.name
            anchors.right: parent.right
            anchors.rightMargin: 30
            anchors.verticalCenter: parent.verticalCenter
            enabled: !root.isInfo
            isGrey: root.isInfo
            checked: root.editor ? root.editor.isBufferSelected(model.uuidVersion) : false
            onToggled: if (root.editor) root.editor.bufferSelected(model.uuidVersion, model.defaultValue,
                                                                   model.defaultTemp, !checked)
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#D5D8DE" }
    }
    contentArea.footer: GenericTextReadOnlyControl {
        objectName: "phBuffersetVersion"
        x: 20
        contentWidth: 690
        title: qsTr("T_Version_number", "Version number")
        contentText: root.versionText
    }

    ConfirmationPopup {
        id: message
        objectName: "phBuffersetMessage"
        property bool closesPage: false
        hideCancelButton: true
        hideOkButton: true
        onOkClicked: close()
        onClosed: if (closesPage) { closesPage = false; root.leave() }
    }

    Component.onCompleted: {
        if (isInfo && controller && editor)
            rowsModel = controller.getBuffersForBuffersetInfo(editor.buffersetName)
    }
}
