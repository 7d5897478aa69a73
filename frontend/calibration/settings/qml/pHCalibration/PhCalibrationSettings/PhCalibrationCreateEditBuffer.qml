import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Creates an own pH buffer, edits one or shows a predefined one: its name, the reference
// temperature and one row per point. Apply hands the rows to the editor model; the controller's
// answer comes back as checkState.
GenericSubViewAreaWindow {
    id: root
    objectName: "phCalibrationCreateEditBuffer"

    enum ViewOption { Create, Edit, Info }

    property var parentUserViewRef: null
    property int permission: PhCalibrationCreateEditBuffer.Create
    property string uuid: ""
    readonly property var controller: typeof _PHCalibrationSettingsController !== "undefined"
                                      ? _PHCalibrationSettingsController : null
    readonly property var editor: controller ? controller.bufferCreateEditModel : null
    readonly property bool isCreate: permission === PhCalibrationCreateEditBuffer.Create
    readonly property bool isInfo: permission === PhCalibrationCreateEditBuffer.Info
    property bool showErrors: false
    // The rows reported with a duplicate temperature since the last Apply.
    property var duplicateRows: []
    // The name field and the reference choice head the rows.
    readonly property var nameField: contentArea.headerItem ? contentArea.headerItem.nameField : null
    readonly property var refTempSelection: contentArea.headerItem ? contentArea.headerItem.refTemp : null
    property alias messagePopup: message

    header.text: {
        switch (permission) {
        case PhCalibrationCreateEditBuffer.Create: return qsTr("T_Create_buffer", "Create buffer")
        case PhCalibrationCreateEditBuffer.Edit: return qsTr("T_Edit_buffer", "Edit buffer")
        case PhCalibrationCreateEditBuffer.Info: return qsTr("T_Buffer_information", "Buffer information")
        }
        return qsTr("T_Invalid_option", "Invalid option")
    }
    header.enableHeaderButtons: !isInfo
    footerApplyButton.objectName: "phBufferApply"
    footerApplyButton.visible: !isInfo
    footerApplyButton.text: isCreate ? qsTr("T_Apply", "btnbar#Apply") : qsTr("T_Save", "Save")
    footerCancelButton.objectName: "phBufferCancel"
    footerCancelButton.text: isInfo ? qsTr("T_Back", "btnbar#Back") : qsTr("T_Cancel", "btnbar#Cancel")
    parentStackView: null

    readonly property string versionText: {
        const version = editor ? editor.bufferVersion : ""
        return isCreate ? version : qsTr("T_V_VAR1_", "V%1").arg(version)
    }

    function leave() { if (parentUserViewRef) parentUserViewRef.popMeStackView() }
    // item 0 is the name field above the rows, item n the row n - 1. The marks just shown change
    // the heights afterwards, so the view is placed again when they have, until the user scrolls.
    property int scrollTarget: -1
    function scrollTo(item) {
        scrollTarget = Math.max(0, item)
        placeScrollTarget()
        Qt.callLater(placeScrollTarget)
    }
    function placeScrollTarget() {
        if (scrollTarget < 0)
            return
        contentArea.forceLayout()
        if (scrollTarget === 0)
            contentArea.positionViewAtBeginning()
        else
            contentArea.positionViewAtIndex(scrollTarget - 1, ListView.Beginning)
    }
    Connections {
        target: root.contentArea
        function onMovementStarted() { root.scrollTarget = -1 }
    }

    function apply() {
        showErrors = false
        duplicateRows = []
        if (nameValidator.hasError && nameField.contentText !== "")
            return
        showErrors = true
        if (nameField.contentText === "") {
            nameValidator.setError(qsTr("T_Input_is_empty", "Input is empty"))
            scrollTo(0)
            return
        }
        const name = isCreate || !editor ? nameField.contentText : editor.bufferName
        if (controller && controller.buffers.checkIfBufferNameExists(name, uuid)) {
            nameValidator.setError(qsTr("T_Name_already_exists", "Name already exists"))
            scrollTo(0)
            return
        }
        if (parentUserViewRef) parentUserViewRef.listViewscrollToBuffer = name
        if (editor) editor.applyClicked(isCreate)
    }
    function showMessage(error, text) {
        message.imageSource = error ? AppStyle.iconPath.iconError : AppStyle.iconPath.iconInfoSameSizeAsError
        message.closesPage = false
        message.openPopupWithMsg(text)
    }
    function showAndClose(text) {
        showMessage(false, text)
        message.closesPage = true
    }
    function onState(state, index) {
        switch (state) {
        case 0: showAndClose(qsTr("T_Buffer_created_", "Buffer created!")); break
        case 1:
            showMessage(true, qsTr("T_One_buffer_point_need_to_be_at_VAR1_C_", "One buffer point need to be at %1 °C!")
                        .arg(refTempSelection.selectionBoxText))
            showErrors = true
            break
        case 2:
            showMessage(true, qsTr("T_Invalid_temperature_value_for_one_or_more_buffer_points_",
                                   "Invalid temperature value for one or more buffer points!"))
            showErrors = true; scrollTo(index + 1); break
        case 3:
            showMessage(true, qsTr("T_Invalid_pH_value_for_one_or_more_buffer_points_",
                                   "Invalid pH value for one or more buffer points!"))
            showErrors = true; scrollTo(index + 1); break
        case 4:
            showMessage(true, qsTr("T_Invalid_name_set_for_buffer_", "Invalid name set for buffer!"))
            showErrors = true; scrollTo(index + 1); break
        case 5: showMessage(true, qsTr("T_Create_buffer_failed_", "Create buffer failed!")); break
        case 6: showAndClose(qsTr("T_Buffer_updated_", "Buffer updated!")); break
        case 7: showMessage(true, qsTr("T_Update_buffer_failed_", "Update buffer failed!")); break
        case 8:
            showMessage(true, qsTr("T_There_is_a_duplicate_temperature_value_", "There is a duplicate temperature value!"))
            showErrors = true
            if (index >= 0 && index < contentArea.count && duplicateRows.indexOf(index) < 0)
                duplicateRows = duplicateRows.concat([index])
            scrollTo(index + 1)
            break
        case 9:
            showMessage(true, qsTr("T_Create_buffer_failed_buffer_already_exists_",
                                   "Create buffer failed, buffer already exists!"))
            nameValidator.setError(qsTr("T_Name_already_exists_", "Name already exists!"))
            scrollTo(index + 1)
            break
        case 12:
            showMessage(true, qsTr("T_No_white_space_at_start_or_end_and_more_than_one",
                                   "No white space at start or end and more than one in a row"))
            showErrors = true; scrollTo(index + 1); break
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
    Connections {
        target: root.header.addButton
        function onClicked() {
            if (!root.editor) return
            root.editor.addNewBufferPoint()
            root.contentArea.positionViewAtEnd()
        }
    }
    Connections {
        target: root.editor
        ignoreUnknownSignals: true
        function onCheckState(state, index) { root.onState(state, index) }
    }

    BufferNameValidator { id: nameValidator; skipFirstNvalidationCalls: 2; maxLength: AppStyle.textEditControlCharLimit }

    contentArea.header: Column {
        property alias nameField: name
        property alias refTemp: refTemp
        width: root.width
        spacing: 10
        onHeightChanged: root.placeScrollTarget()
        GenericFormInputTextField {
            id: name
            objectName: "phBufferName"
            x: 20
            contentWidth: 690
            title: qsTr("T_Buffer_name_", "Buffer name:")
            viewName: qsTr("T_Buffer_name", "Buffer name")
            titleView: qsTr("T_Enter_Buffer_name", "Enter Buffer name")
            maxLength: AppStyle.textEditControlCharLimit
            validator: nameValidator
            errorShown: hasValidationError || nameValidator.hasError
            enabled: root.isCreate
            // Only a new buffer takes its name from the field: a stored name stays whole, also
            // one longer than the field shows.
            onTextChanged: if (root.editor && root.isCreate) root.editor.bufferName = text
            Component.onCompleted: contentText = root.editor ? root.editor.bufferName : ""
        }
        GenericSelectionControl {
            id: refTemp
            objectName: "phBufferRefTemp"
            x: 20
            width: 690
            titleText: qsTr("T_Reference_temperature_in_degC", "Reference temperature in °C")
            captionText: titleText
            enabled: root.isCreate
            dataModel: root.editor ? root.editor.refTempDataModel() : []
            onSelectedItemIndexChanged: if (root.editor && selectedItemIndex >= 0) root.editor.refTempIndex = selectedItemIndex
        }
    }
    contentArea.model: editor
    contentArea.delegate: Item {
        id: row
        readonly property var point: model.bufferPoint
        width: root.width
        // Grows with the marks under its fields.
        height: Math.max(110, fields.height + 20)
        Row {
            id: fields
            x: 20
            spacing: 20
            GenericFormInputTextField {
                objectName: "phBufferTemp_" + index
                contentWidth: 300
                title: "T [\u00B0C]"
                viewName: qsTr("T_Temperature", "Temperature")
                titleView: qsTr("T_EnterTemperature", "Enter temperature")
                isNumericField: true
                enabled: !root.isInfo
                validator: DoubleTypeValidator { bottom: 0; top: 100; decimals: 1 }
                Component.onCompleted: contentText = row.point && row.point.isTempValid ? row.point.bufferTemp : ""
                errorShown: validationErrorMessage !== ""
                validationErrorMessage: root.duplicateRows.indexOf(index) >= 0
                                        ? qsTr("T_Duplicate_temperature_", "Duplicate temperature!")
                                        : (root.showErrors && contentText === "" ? qsTr("T_Input_is_empty", "Input is empty") : "")
                onTextChanged: if (row.point) row.point.bufferTemp = text
            }
            GenericFormInputTextField {
                objectName: "phBufferValue_" + index
                contentWidth: 300
                title: "pH"
                viewName: qsTr("T_pH_Value", "pH value")
                titleView: qsTr("T_Enter_pH_Valu", "Enter pH value")
                isNumericField: true
                enabled: !root.isInfo
                validator: DoubleTypeValidator { bottom: 0; top: 14; decimals: 3; skipFirstNvalidationCalls: 2 }
                Component.onCompleted: contentText = row.point && row.point.bufferValue !== "nan" ? row.point.bufferValue : ""
                errorShown: validationErrorMessage !== ""
                validationErrorMessage: root.showErrors && contentText === "" ? qsTr("T_Input_is_empty", "Input is empty") : ""
                onTextChanged: if (row.point) row.point.bufferValue = text
            }
            GenericInlineIconButton {
                objectName: "phBufferRemove_" + index
                anchors.verticalCenter: parent.verticalCenter
                isHide: index < 3 || root.isInfo
                iconSource: AppStyle.iconPath.iconDelete
                onClicked: if (root.editor) root.editor.removeEntry(index)
            }
        }
    }
    contentArea.footer: GenericTextReadOnlyControl {
        objectName: "phBufferVersion"
        x: 20
        contentWidth: 690
        title: qsTr("T_Version_number", "Version number")
        contentText: root.versionText
    }

    ConfirmationPopup {
        id: message
        objectName: "phBufferMessage"
        property bool closesPage: false
        hideCancelButton: true
        hideOkButton: true
        onOkClicked: close()
        onClosed: if (closesPage) { closesPage = false; root.leave() }
    }

    Component.onCompleted: {
        if (!editor) return
        refTempSelection.selectedItemIndex = isCreate ? 1 : editor.refTempDataModelIndex()
        editor.refTempIndex = refTempSelection.selectedItemIndex
    }
}
