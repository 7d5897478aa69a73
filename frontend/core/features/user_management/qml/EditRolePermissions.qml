import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The permission tree of one role: groups and their permissions, editable or read-only.
BaseView {
    id: root
    objectName: "EditRolePermissions"

    property var parentStackView: null
    property var parentUserViewRef: null
    property bool isSys: false
    property string roleName: ""
    property string roleUuid: ""
    property bool roleInfo: false
    property alias permissionList: list
    property alias errorPopup: error

    readonly property var userManagement: CoreControllers.userManagement
    readonly property var permissions: userManagement ? userManagement.permission : null

    NameLabels { id: nameLabels }

    function label(name) { return nameLabels.permission(name) }

    // A tapped group sets its permissions; a permission row tells its group.
    function toggled(row, isGroup, checked) {
        if (!permissions)
            return
        if (isGroup) {
            permissions.setCheckState(row, -1, checked)
            permissions.setParentCheckState(row, checked)
        } else {
            permissions.setCheckState(row, permissions.getIndexOfPermissionParent(row), checked)
        }
    }

    function apply() {
        if (!userManagement)
            return
        const result = userManagement.applyPermissions(roleUuid)
        if (!result.status) {
            error.openPopupWithMsg(qsTr("T_Error_while_updating_permissions_for_user_VAR1_",
                                        "msgpopup#Error while updating permissions for user (%1)").replace("%1", roleName))
            return
        }
        if (parentUserViewRef && typeof parentUserViewRef.roleSaved === "function")
            parentUserViewRef.roleSaved(roleUuid)
        close()
    }

    function close() {
        if (parentStackView && parentStackView.depth > 1)
            parentStackView.pop()
        else if (parentStackView && parentStackView.clear)
            parentStackView.clear()
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    SubViewHeader {
        id: header
        width: parent.width
        text: root.roleInfo ? qsTr("T_Assignment_of_user_rights", "hd#Assignment of user rights")
                            : qsTr("T_Edit_role_permissions", "hd#Edit role permissions")
    }
    SingleLineText {
        id: roleLine
        objectName: "roleNameLine"
        x: 20
        width: parent.width - 40
        anchors.top: header.bottom
        visible: root.roleName !== ""
        height: visible ? 40 : 0
        fullText: qsTr("T_Role_name", "usr#Role name") + ": " + nameLabels.role(root.roleName)
    }
    ListView {
        id: list
        objectName: "permissionList"
        anchors.top: roleLine.bottom
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        model: root.permissions
        delegate: GenericCheckBox {
            objectName: "permission" + index
            x: model.groupParent ? 20 : 60
            width: ListView.view.width - x
            height: model.groupParent ? 60 : 52
            text: root.label(model.name)
            font.bold: model.groupParent
            font.pixelSize: model.groupParent ? AppStyle.componentPixelSizeStd + 2 : AppStyle.componentPixelSizeStd
            checked: model.isChecked
            enabled: !root.isSys
            onToggled: root.toggled(index, model.groupParent, checked)
        }
    }
    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "backButton"
            visible: root.isSys
            isHighLighted: true
            text: qsTr("T_Back", "btnbar#Back")
            onClicked: root.close()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "applyButton"
            visible: !root.isSys
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.apply()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "cancelButton"
            visible: !root.isSys
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.close()
        }
    }
    ConfirmationPopup {
        id: error
        objectName: "permissionsError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
