import QtQuick 2.15
import QtQuick.Controls 2.15
import TessaroSortFilterProxyModel 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Calibration/CalibrationSettingsPage.js" as Page

// The pH buffer sets: predefined ones first, then the own ones by name, each with its first four
// buffers; own sets are edited or deleted, predefined ones shown. The page keeps its own stack
// for the editor and answers the editor's Tref refusal.
BaseView {
    id: root
    objectName: "phCalibrationBuffersetListView"

    property var parentStackView: null
    property var mainStackView: null
    property string sensorTypeIndex: ""
    property bool isLYRCheckSettings: false
    readonly property var controller: typeof _PHCalibrationSettingsController !== "undefined"
                                      ? _PHCalibrationSettingsController : null
    readonly property var editor: controller ? controller.buffersetCtrl : null
    readonly property string editorUrl:
        "qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationSettings/PhCalibrationCreateEditBufferset.qml"
    property alias sortedSets: sorted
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
    function openEditor(option, bufferset, uuid) {
        ensureBuffers()
        if (option !== PhCalibrationCreateEditBufferset.Create && controller)
            controller.prepareBuffersetDataForInfoEdit(bufferset)
        return ownStack.push(editorUrl, { "parentStackView": ownStack, "parentUserViewRef": root,
                                          "permission": option, "uuid": uuid || "" })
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
        confirmDelete.openPopupWithMsg(qsTr("T_Do_you_really_want_to_delete_buffer_set_VAR1_",
                                            "Do you really want to delete buffer set %1?").arg(shownName.elidedText))
    }
    // The name as the confirmation shows it: cut to one line inside the popup (a name of megabytes
    // is cut first, so that it costs no more than a short one).
    TextMetrics {
        id: shownName
        font.family: AppStyle.componentFontFamily
        font.pixelSize: confirmDelete.messageFontPixelSize
        elide: Text.ElideRight
        elideWidth: confirmDelete.width - 100
    }
    function showApplied() {
        if (!controller || !listWindow || listWindow.listViewscrollToBufferSet === "")
            return
        const uuid = controller.getUuidOfBufferSetByName(listWindow.listViewscrollToBufferSet)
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
        source: root.controller ? root.controller.buffersets : null
        sortRoleBool: "isSys"
        sortRoleString: "name"
        bufferSort: false
        bufferAndBuffersetSort: true
        filterEnabled: false
        sortOrder: Qt.AscendingOrder
    }

    SubViewStack { id: ownStack; objectName: "phBuffersetListStack"; anchors.fill: parent }

    Component {
        id: listComponent
        GenericSubViewAreaWindow {
            id: window
            objectName: "phBuffersetListWindow"
            // The name the editor applied last, shown once the list is rebuilt.
            property string listViewscrollToBufferSet: ""
            enableHighLight: true
            header.text: qsTr("T_Create_edit_own_bufferset", "Create / edit own bufferset")
            header.enableHeaderButtons: true
            footerApplyButton.visible: false
            footerCancelButton.objectName: "phBuffersetListBack"
            footerCancelButton.text: qsTr("T_Back", "btnbar#Back")
            onFooterCancelClicked: root.popMeStackView()
            Connections {
                target: window.header.addButton
                function onClicked() { root.openEditor(PhCalibrationCreateEditBufferset.Create, null, "") }
            }
            contentArea.model: sorted
            contentArea.highlight: Rectangle { color: AppStyle.componentActiveColor; opacity: 0.2 }
            contentArea.currentIndex: -1
            contentArea.delegate: Item {
                id: setRow
                width: window.width
                height: 90
                SingleLineText {
                    objectName: "buffersetName_" + model.name
                    x: 20
                    y: 12
                    width: setButtons.x - 40
                    fullText: model.name
                }
                TessaroSortFilterProxyModel {
                    id: members
                    source: model.bufferset ? model.bufferset.buffers : null
                    sortRoleDouble: "defaultValue"
                    bufferSort: true
                    sortOrder: Qt.AscendingOrder
                }
                Row {
                    objectName: "buffersetMembers_" + model.name
                    x: 20
                    y: 52
                    spacing: 24
                    Repeater {
                        model: members
                        Text {
                            visible: index < 5
                            text: index < 4 ? qsTr("T_pH_VAR1_", "pH %1").arg(model.defaultValue) : qsTr("T_", "...")
                            font.family: AppStyle.componentFontFamily
                            font.pixelSize: AppStyle.componentPixelSizeSmall
                            color: AppStyle.componentTextColor
                        }
                    }
                }
                Row {
                    id: setButtons
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    GenericInlineIconButton {
                        objectName: "deleteBufferset_" + model.name
                        isHide: model.isSys
                        iconSource: AppStyle.iconPath.iconDelete
                        onClicked: root.askDelete(model.name, model.uuid)
                    }
                    GenericInlineIconButton {
                        objectName: "openBufferset_" + model.name
                        iconSource: model.isSys ? AppStyle.iconPath.iconInfo : AppStyle.iconPath.iconEdit
                        onClicked: root.openEditor(model.isSys ? PhCalibrationCreateEditBufferset.Info : PhCalibrationCreateEditBufferset.Edit,
                                                   model.bufferset, model.uuid)
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#D5D8DE" }
            }
        }
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onBufferSetDataUpdated() { root.showApplied() }
    }
    Connections {
        target: root.editor
        ignoreUnknownSignals: true
        function onCheckState(state) {
            if (state === 14)
                error.openPopupWithMsg(qsTr("T_This_bufferset_is_still_being_referenced_with_the_current_calibration_settings_",
                                            "This bufferset is still being referenced with the current calibration settings!"))
            else if (state === 15)
                error.openPopupWithMsg(qsTr("T_All_buffers_need_to_have_the_same_Tref_temperature_",
                                            "All buffers need to have the same Tref temperature!"))
        }
    }

    ConfirmationPopup {
        id: confirmDelete
        objectName: "phBuffersetDeletePopup"
        property string uuid: ""
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: false
        hideOkButton: true
        onOkClicked: {
            close()
            if (root.controller) root.controller.deleteBufferset(uuid)
        }
        onCancelClicked: close()
    }
    ConfirmationPopup {
        id: error
        objectName: "phBuffersetListError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        hideOkButton: true
        onOkClicked: close()
    }
    ConfirmationPopup {
        id: wait
        objectName: "phBuffersetListWait"
        message: qsTr("T_Please_wait_", "Please wait..")
        hideCancelButton: true
        hideOkButton: false
    }

    Component.onCompleted: {
        if (editor) editor.clearSelection()
        if (sorted.count === 0 && controller) {
            wait.open()
            controller.makeBuffersetModelList()
            wait.close()
        }
        listWindow = ownStack.push(listComponent, {}, StackView.Immediate)
    }
}
