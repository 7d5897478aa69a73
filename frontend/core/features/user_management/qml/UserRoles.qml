import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import SortFilterProxyModel 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The roles: predefined ones first, read-only; others can be deleted and their permissions edited.
BaseView {
    id: root
    objectName: "userRoles"

    property var parentStackView: null
    property var mainStackView: null
    property string roleToScroll: ""
    property bool addingRole: false
    property string highlightedRoleUuid: ""
    property var pendingRole: null
    property alias subViewStack: stack
    property alias rolesList: list
    property alias proxyModel: proxy
    property alias confirmPopup: confirm
    property alias errorPopup: error

    readonly property var userManagement: CoreControllers.userManagement
    NameLabels { id: nameLabels }
    readonly property var roles: userManagement ? userManagement.roles : null

    function roleAt(proxyRow) { return roles.getRoleAdapterMap(proxy.getSourceIndex(proxyRow)) }

    function openPermissions(map) {
        stack.push("qrc:/core/features/user_management/qml/EditRolePermissions.qml",
                   {"parentStackView": stack, "parentUserViewRef": root, "isSys": map.isPredefined === true,
                    "roleName": map.roleName, "roleUuid": map.uuid})
        if (userManagement && userManagement.permission)
            userManagement.permission.setRolePermission(map.permissions)
    }

    function deleteClicked(proxyRow) {
        pendingRole = roleAt(proxyRow)
        confirm.openPopupWithMsg(qsTr("T_By_pressing_Ok_role_VAR1_will_be_deleted_",
                                      "msgpopup#By pressing Ok, role (%1) will be deleted.").replace("%1", pendingRole.roleName))
    }

    function deleteConfirmed() {
        const role = pendingRole
        pendingRole = null
        if (!role || !userManagement)
            return
        const result = userManagement.removeRole(role.uuid, role.roleName)
        if (result.status)
            return
        if (result.extendedStatus === 21)
            showError(qsTr("T_Role_VAR1_is_used_by_the_user", "msgpopup#Role (%1) is used by the user").replace("%1", role.roleName))
        else
            showError(qsTr("T_Error_while_removing_role_VAR1_", "msgpopup#Error while removing role (%1)").replace("%1", role.roleName))
    }

    function showError(text) { error.openPopupWithMsg(text) }

    function openAddRole() {
        addingRole = true
        stack.push("qrc:/core/features/user_management/qml/AddRoles.qml", {"parentStackView": stack, "parentUserViewRef": root})
    }

    function roleAppended() {
        if (!roles)
            return
        const row = roles.getIndexOfRoleByName(roleToScroll)
        if (addingRole && row >= 0) {
            const map = roles.getRoleAdapterMap(row)
            if (stack.depth > 1)
                stack.pop()
            openPermissions(map)
        }
        if (row >= 0) {
            highlightRow(row)
            addingRole = false
        }
    }

    // Centres and highlights a row of the roles model at its place in the sorted list.
    function highlightRow(row) {
        const proxyRow = proxy.getProxyIndex(row)
        list.positionViewAtIndex(proxyRow, ListView.Center)
        list.currentIndex = proxyRow
        highlightedRoleUuid = roles.getRoleAdapterMap(row).uuid ?? ""
    }

    // A saved role's row leaves the list and comes back with its new version: the highlight
    // stays on it.
    function roleSaved(uuid) {
        if (!roles || uuid === "" || uuid !== highlightedRoleUuid)
            return
        const row = roles.getIndexOfRole(uuid)
        if (row >= 0)
            highlightRow(row)
    }

    function back() {
        if (stack.depth > 1) {
            stack.pop()
        } else if (mainStackView) {
            if (mainStackView.depth > 1) mainStackView.pop()
            else mainStackView.clear()
        }
    }

    Component.onCompleted: {
        proxy.sortOrder = Qt.AscendingOrder
        // Roles another client made or changed since the last read.
        if (userManagement) userManagement.refreshRoleList()
    }

    Connections {
        target: root.roles
        function onScrollToNewRole() { root.roleAppended() }
    }

    SortFilterProxyModel {
        id: proxy
        source: root.roles
        bufferAndBuffersetSort: true
        sortRoleBool: "isPredefined"
        sortRoleString: "roleName"
    }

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
            text: qsTr("T_Roles", "hd#Roles")
            enableHeaderButtons: true
            Connections { target: header.addButton; function onClicked() { root.openAddRole() } }
        }
        ListView {
            id: list
            objectName: "rolesList"
            anchors.top: header.bottom
            anchors.bottom: footerButton.top
            width: parent.width
            clip: true
            model: proxy
            highlight: Rectangle { color: AppStyle.componentActiveColor; opacity: 0.15 }
            delegate: Item {
                objectName: "roleRow" + index
                width: ListView.view.width
                height: 70
                property alias deleteButton: deleteIcon
                property alias editButton: editIcon
                SingleLineText {
                    objectName: "roleNameText"
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.right: buttons.left
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    fullText: nameLabels.role(model.roleName)
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 20
                    GenericInlineIconButton {
                        id: deleteIcon
                        objectName: "deleteButton"
                        isHide: model.isPredefined
                        iconSource: AppStyle.iconPath.iconDelete
                        onClicked: root.deleteClicked(index)
                    }
                    GenericInlineIconButton {
                        id: editIcon
                        objectName: "editButton"
                        iconSource: model.isPredefined ? AppStyle.iconPath.iconInfo : AppStyle.iconPath.iconEdit
                        onClicked: root.openPermissions(root.roleAt(index))
                    }
                }
            }
        }
        GenericSubViewFooterHighlightableButton {
            id: footerButton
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
        objectName: "deleteRoleConfirm"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
    onOkClicked: root.deleteConfirmed()
        onCancelClicked: root.pendingRole = null
    }
    ConfirmationPopup {
        id: error
        objectName: "roleError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
