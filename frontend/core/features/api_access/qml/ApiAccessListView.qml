import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The logged-in user's API secrets, reloaded from the backend after every change.
BaseView {
    id: root
    objectName: "apiAccessListView"

    property var parentStackView: null
    property var mainStackView: null
    property var accesses: []
    property var pendingAccess: null
    property alias subViewStack: stack
    property alias confirmPopup: confirm
    property alias infoPopup: info
    property alias addButton: header.addButton

    readonly property var controller: typeof _apiAccessController !== "undefined" ? _apiAccessController : null
    readonly property var userManagement: CoreControllers.userManagement
    readonly property string currentUserUuid: (userManagement ? userManagement.currentUserUuid : undefined) ?? ""
    readonly property bool managementOn: (userManagement ? userManagement.enabled : undefined) ?? false

    function reload() { accesses = controller ? controller.accessesForUser(currentUserUuid) : [] }
    function canAdd() { return !managementOn || (controller ? controller.canCreateAccess() : false) }

    function openAdd() {
        stack.push("qrc:/core/features/api_access/qml/AddApiAccess.qml", {"parentStackView": stack, "listView": root})
    }
    function openInfo(access) {
        stack.push("qrc:/core/features/api_access/qml/ApiAccessInfo.qml",
                   {"parentStackView": stack, "accessId": access.access_id, "accessName": access.name})
    }
    function deleteClicked(access) {
        pendingAccess = access
        confirm.openPopupWithMsg(qsTr("T_By_pressing_Ok_the_API_secret_VAR1_will_be_invalidated_",
                                      "msgpopup#By pressing Ok, the API secret (%1) will be invalidated.").replace("%1", access.name))
    }
    function revokeConfirmed() {
        if (pendingAccess && controller)
            controller.revokeAccess(pendingAccess.access_id, currentUserUuid)
        pendingAccess = null
        reload()
    }
    // The secret goes on its own line, in the face that tells I/l and 0/O apart.
    function created(secret) {
        info.codeText = secret
        info.openPopupWithMsg(qsTr("T_API_secret_created_VAR1_",
                                   "msgpopup#API secret created. Store it now, it can be viewed again from the info page:\n\n%1").replace("%1", "").trim())
    }
    function back() {
        if (stack.depth > 1) stack.pop()
        else if (parentViewRef) parentViewRef.iamDone(root)
    }

    Component.onCompleted: reload()

    SubViewStack {
        id: stack
        anchors.fill: parent
        initialItem: listPage
    }
    Item {
        id: listPage
        Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
        SubViewHeader {
            id: header
            width: parent.width
            text: qsTr("T_API_Access", "hd#API Access")
            enableHeaderButtons: true
            addButton.isEnabled: root.canAdd()
            Connections { target: header.addButton; function onClicked() { root.openAdd() } }
        }
        ListView {
            objectName: "accessList"
            anchors.top: header.bottom
            anchors.bottom: backButton.top
            width: parent.width
            clip: true
            model: root.accesses
            delegate: Item {
                objectName: "accessRow" + index
                width: ListView.view.width
                height: 70
                StoredText {
                    objectName: "accessName"
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.right: rowButtons.left
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    storedText: modelData.name
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeStd
                    color: AppStyle.componentTextColor
                }
                Row {
                    id: rowButtons
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 20
                    GenericInlineIconButton {
                        objectName: "deleteButton"
                        iconSource: AppStyle.iconPath.iconDelete
                        onClicked: root.deleteClicked(modelData)
                    }
                    GenericInlineIconButton {
                        objectName: "infoButton"
                        iconSource: AppStyle.iconPath.iconInfo
                        onClicked: root.openInfo(modelData)
                    }
                }
            }
        }
        GenericSubViewFooterHighlightableButton {
            id: backButton
            objectName: "backButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 11
            isHighLighted: true
            text: qsTr("T_Back", "Back")
            onClicked: root.back()
        }
    }
    ConfirmationPopup {
        id: confirm
        objectName: "revokeConfirm"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        onOkClicked: root.revokeConfirmed()
        onCancelClicked: root.pendingAccess = null
    }
    ConfirmationPopup {
        id: info
        objectName: "createdPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
        messageMaximumLineCount: 8
        onOkClicked: root.reload()
    }
}
