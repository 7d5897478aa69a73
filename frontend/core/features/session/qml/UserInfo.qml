import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The menu behind the status bar's user icon: change the own password, show the own role.
BaseView {
    id: root
    objectName: "userInfo"

    property alias entries: list
    property alias userSubViewBtnCancel: cancel

    readonly property var userManagement: CoreControllers.userManagement

    function open(index) {
        baseStackViewPopup.open()
        if (index === 0) {
            baseStackView.push("qrc:/core/features/session/qml/ChangePasswd.qml")
            return
        }
        baseStackView.push("qrc:/core/features/user_management/qml/EditRolePermissions.qml", {
            "parentStackView": baseStackView, "isSys": true,
            "roleName": userManagement ? userManagement.getCurrentUserRoleName() : "",
            "roleUuid": "", "roleInfo": true
        })
        if (userManagement && userManagement.permission)
            userManagement.permission.setRolePermission(userManagement.getCurrentUserPermissionsList())
    }

    function close() {
        if (baseStackView.depth > 1) {
            baseStackView.pop()
        } else {
            baseStackViewPopup.close()
            baseStackView.clear()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppStyle.componentBackgroundColor
    }

    Column {
        anchors.top: parent.top
        anchors.topMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        width: 670
        spacing: 16
        Text {
            text: qsTr("T_User", "User")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd + 10
            color: AppStyle.componentTextColor
        }
        ListView {
            id: list
            objectName: "userInfoEntries"
            width: parent.width
            height: 2 * 80
            interactive: false
            model: [qsTr("T_Change_Password", "Change Password"), qsTr("T_Role_Info", "Role Info")]
            delegate: GenericSubMenuButton {
                width: list.width
                height: 72
                text: modelData
                onClicked: root.open(index)
            }
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        GenericSubViewFooterHighlightableButton {
            id: cancel
            objectName: "userInfoCancel"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.close()
        }
    }
}
