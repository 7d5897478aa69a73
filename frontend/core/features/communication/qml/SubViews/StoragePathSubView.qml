import QtQuick 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "CommunicationRules.js" as Rules

// The network storage paths by connection name: add, edit and delete.
GenericSubViewAreaWindow {
    id: root
    objectName: "storagePathSubView"

    readonly property var storagePath: CoreControllers.storagePath
    readonly property string editorUrl: "qrc:/core/features/communication/qml/SubViews/StoragePathCreateEdit.qml"
    property var selectedForDelete: null
    // The path the list scrolls to and highlights on scrollToDesiredIndex: the one edited or saved.
    property string listViewScrollToStoragePathUuid: ""
    signal scrollToDesiredIndex()
    property alias sortedPaths: sorted
    property alias deleteQuestion: question
    property alias waitPopup: wait

    enableHighLight: true
    header.text: qsTr("T_Storage_path", "Storage path")
    header.enableHeaderButtons: true
    footerApplyButton.visible: false
    footerCancelButton.text: qsTr("T_Back", "Back")
    footerCancelButton.isHighLighted: true
    onFooterCancelClicked: Rules.popPage(mainStackView)

    function openEditor(row) {
        if (!mainStackView)
            return
        const properties = { "parentStackView": mainStackView, "mainStackView": mainStackView, "parentUserViewRef": root }
        if (row) {
            listViewScrollToStoragePathUuid = row.uuid
            properties.editMode = true
            properties.toUpdateUserObj = { "uuid": row.uuid, "connectionName": row.connectionName,
                                           "ipaddress": row.ipaddress, "pathName": row.pathName,
                                           "username": row.username, "password": row.password }
        }
        mainStackView.push(editorUrl, properties)
    }

    onScrollToDesiredIndex: {
        for (let i = 0; i < sorted.count; ++i) {
            if (sorted.get(i).uuid === listViewScrollToStoragePathUuid) {
                contentArea.positionViewAtIndex(i, ListView.Center)
                highlightItemAtIndex(i)
                return
            }
        }
    }

    function askDelete(row) {
        selectedForDelete = { "uuid": row.uuid, "connectionName": row.connectionName }
        question.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError, qsTr("T_By_pressing_Ok_path_VAR1_will_be_deleted_",
                                           "msgpopup#By pressing Ok, path (%1) will be deleted.").arg(row.connectionName))
    }

    Connections {
        target: root.header.addButton
        function onClicked() { root.openEditor(null) }
    }

    RoleSortProxyModel {
        id: sorted
        sourceModel: root.storagePath ? root.storagePath.storagePaths : null
        sortRoleName: "connectionName"
    }

    contentArea.model: sorted
    contentArea.highlight: Rectangle { color: AppStyle.componentActiveColor; opacity: 0.2 }
    contentArea.delegate: GenericSubMenuDualLineListItem {
        objectName: "storagePathRow" + index
        x: 20
        width: ListView.view.width - 40
        captionText: model.connectionName
        iconSource1: AppStyle.iconPath.iconDelete
        iconSource2: AppStyle.iconPath.iconEdit
        onClickedIcon1: root.askDelete(model)
        onClickedIcon2: root.openEditor(model)
    }

    ConfirmationPopup {
        id: question
        objectName: "deleteStoragePathQuestion"
        onOkClicked: {
            wait.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError, qsTr("T_Please_wait_", "msgpopup#Please wait..."))
            deleteLater.restart()
        }
        onCancelClicked: root.selectedForDelete = null
    }
    ConfirmationPopup {
        id: wait
        objectName: "deleteStoragePathWait"
        hideBusyIndicator: false
        hideOkButton: false
        hideCancelButton: true
    }
    Timer {
        id: deleteLater
        interval: 100
        onTriggered: {
            if (root.storagePath && root.selectedForDelete)
                root.storagePath.deleteStoragePath(root.selectedForDelete.uuid)
            root.selectedForDelete = null
            wait.close()
        }
    }
}
