import QtQuick 2.15
import QtQuick.Controls 2.15
import TessaroSortFilterProxyModel 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Calibration/CalibrationSettingsPage.js" as Page

// The pH buffers: predefined ones first, then the own ones, each group by name; own buffers are
// edited or deleted, predefined ones shown. The page keeps its own stack for the editor.
BaseView {
    id: root
    objectName: "phCalibrationBufferListView"

    property var parentStackView: null
    property var mainStackView: null
    property string sensorTypeIndex: ""
    property bool isLYRCheckSettings: false
    readonly property var controller: typeof _PHCalibrationSettingsController !== "undefined"
                                      ? _PHCalibrationSettingsController : null
    readonly property var editor: controller ? controller.bufferCreateEditModel : null
    readonly property string editorUrl:
        "qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationSettings/PhCalibrationCreateEditBuffer.qml"
    // The name the editor applied last, shown once the list is rebuilt.
    property string listViewscrollToBuffer: ""
    property alias sortedBuffers: sorted
    property alias stack: ownStack
    property alias deletePopup: confirmDelete
    property alias errorPopup: error
    property var listWindow: null

    function ensureBuffers() {
        if (!controller || controller.buffers.rowCount() > 0)
            return
        wait.open()
        controller.makeBufferModelList()
        wait.close()
    }
    // option: the editor's ViewOption.
    function openEditor(option, buffer, uuid) {
        ensureBuffers()
        if (option !== PhCalibrationCreateEditBuffer.Create && controller)
            controller.prepareBufferDataForInfoEdit(buffer)
        return ownStack.push(editorUrl, { "parentUserViewRef": root, "permission": option, "uuid": uuid || "" })
    }
    function popMeStackView() {
        if (ownStack.depth > 1) {
            ownStack.pop()
            return
        }
        ownStack.clear()
        Page.leave(mainStackView ? mainStackView : parentStackView)
    }
    function askDelete(name, uuid) {
        confirmDelete.uuid = uuid
        shownName.text = name.length > 500 ? name.substring(0, 500) : name
        confirmDelete.openPopupWithMsg(qsTr("T_Do_you_really_want_to_delete_buffer_VAR1_",
                                            "Do you really want to delete buffer %1?").arg(shownName.elidedText))
    }
    // The name as the confirmation shows it: cut to one line inside the popup.
    TextMetrics {
        id: shownName
        font.family: AppStyle.componentFontFamily
        font.pixelSize: confirmDelete.messageFontPixelSize
        elide: Text.ElideRight
        elideWidth: confirmDelete.width - 100
    }
    function showApplied() {
        if (!controller || !listWindow || listViewscrollToBuffer === "")
            return
        const uuid = controller.getUuidOfBufferByName(listViewscrollToBuffer)
        for (let row = 0; row < sorted.count; ++row) {
            if (sorted.get(row).uuid === uuid) {
                listWindow.contentArea.positionViewAtIndex(row, ListView.Center)
                listWindow.contentArea.currentIndex = row
                return
            }
        }
    }

    TessaroSortFilterProxyModel {
        id: sorted
        source: root.controller ? root.controller.buffers : null
        sortRoleBool: "isSys"
        sortRoleString: "name"
        bufferSort: false
        bufferAndBuffersetSort: true
        filterEnabled: false
        sortOrder: Qt.AscendingOrder
    }

    SubViewStack { id: ownStack; objectName: "phBufferListStack"; anchors.fill: parent }

    Component {
        id: listComponent
        GenericSubViewAreaWindow {
            id: window
            objectName: "phBufferListWindow"
            enableHighLight: true
            header.text: qsTr("T_Create_edit_own_buffer", "Create / edit own buffer")
            header.enableHeaderButtons: true
            footerApplyButton.visible: false
            footerCancelButton.objectName: "phBufferListBack"
            footerCancelButton.text: qsTr("T_Back", "btnbar#Back")
            onFooterCancelClicked: root.popMeStackView()
            Connections {
                target: window.header.addButton
                function onClicked() { root.openEditor(PhCalibrationCreateEditBuffer.Create, null, "") }
            }
            contentArea.model: sorted
            contentArea.highlight: Rectangle { color: AppStyle.componentActiveColor; opacity: 0.2 }
            contentArea.currentIndex: -1
            contentArea.delegate: Item {
                width: window.width
                height: 80
                // The name is cut to one line before the row's buttons.
                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.right: bufferButtons.left
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    SingleLineText {
                        objectName: "bufferName_" + model.name
                        width: parent.width
                        fullText: model.name
                    }
                    SingleLineText {
                        width: parent.width
                        fullText: qsTr("T_pH_VAR1_", "pH %1").arg(model.buffer ? model.buffer.defaultValue : "")
                        font.pixelSize: AppStyle.componentPixelSizeSmall
                    }
                }
                Row {
                    id: bufferButtons
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    GenericInlineIconButton {
                        objectName: "deleteBuffer_" + model.name
                        isHide: model.isSys
                        iconSource: AppStyle.iconPath.iconDelete
                        onClicked: root.askDelete(model.name, model.uuid)
                    }
                    GenericInlineIconButton {
                        objectName: "openBuffer_" + model.name
                        iconSource: model.isSys ? AppStyle.iconPath.iconInfo : AppStyle.iconPath.iconEdit
                        onClicked: root.openEditor(model.isSys ? PhCalibrationCreateEditBuffer.Info : PhCalibrationCreateEditBuffer.Edit,
                                                   model.buffer, model.uuid)
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#D5D8DE" }
            }
        }
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onBufferDataUpdated() { root.showApplied() }
    }
    Connections {
        target: root.editor
        ignoreUnknownSignals: true
        function onCheckState(state, index) {
            if (state === 11)
                error.openPopupWithMsg(qsTr("T_This_buffer_is_still_referenced_in_at_least_one_bufferset_",
                                            "This buffer is still referenced in at least one bufferset!"))
        }
    }

    ConfirmationPopup {
        id: confirmDelete
        objectName: "phBufferDeletePopup"
        property string uuid: ""
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: false
        hideOkButton: true
        onOkClicked: {
            close()
            if (root.controller) root.controller.deleteBuffer(uuid)
        }
        onCancelClicked: close()
    }
    ConfirmationPopup {
        id: error
        objectName: "phBufferListError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        hideOkButton: true
        onOkClicked: close()
    }
    ConfirmationPopup {
        id: wait
        objectName: "phBufferListWait"
        message: qsTr("T_Please_wait_", "Please wait..")
        hideCancelButton: true
        hideOkButton: false
    }

    Component.onCompleted: {
        if (editor) editor.clearSelection()
        ensureBuffers()
        listWindow = ownStack.push(listComponent, {}, StackView.Immediate)
    }
}
