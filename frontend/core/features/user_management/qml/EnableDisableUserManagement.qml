import QtQuick 2.15
import Korvane.Core 1.0
import UserListModel.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The on/off switch of user management. Switching off locks every user once the backend reads off;
// switching on goes through the user list, where an administrator is made or re-activated.
BaseView {
    id: root
    objectName: "enableDisableUserManagement"

    property var parentStackView: null
    property var mainStackView: null
    property alias confirmPopup: confirm
    property alias errorPopup: gxpError
    property alias managementSwitch: toggle

    readonly property var userManagement: CoreControllers.userManagement
    readonly property bool managementOn: (userManagement ? userManagement.enabled : undefined) ?? false
    readonly property bool auditTrailOn: (CoreControllers.auditTrail ? CoreControllers.auditTrail.enabled : undefined) ?? false

    function pressSwitch() {
        // Only switching off is refused while the audit trail is on.
        if (auditTrailOn && managementOn) {
            gxpError.openPopupWithMsg(qsTr("T_User_Management_cannot_be_disabled_when_in_GxP_mode",
                                           "msgpopup#User Management cannot be disabled when\n in GxP mode"))
            return
        }
        const action = managementOn ? qsTr("T_deactivate", "deactivate") : qsTr("T_activate", "activate")
        confirm.openPopupWithMsg(qsTr("T_Do_you_really_want_to_VAR1_User_Management_",
                                      "msgpopup#Do you really want to %1 User Management?").replace("%1", action))
    }

    function confirmed() {
        if (!userManagement)
            return
        if (!managementOn) {
            if (parentViewRef && parentViewRef.switchToTab)
                parentViewRef.switchToTab(1)
            return
        }
        userManagement.enabled = false
        // Only a switch-off the backend took locks the users.
        if (userManagement.enabled)
            return
        const users = userManagement.users
        const count = users ? users.rowCount() : 0
        const ids = []
        for (let row = 0; row < count; ++row)
            ids.push(users.data(users.index(row, 0), UserListModel.UserId))
        for (const uuid of ids) {
            userManagement.lockUser(uuid)
            users.lockUnlockUser(uuid, true)
        }
    }

    function leave() {
        if (mainStackView)
            mainStackView.clear()
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    GenericButtonSwitchWithText {
        id: toggle
        objectName: "userManagementSwitch"
        x: 20
        y: 20
        width: parent.width - 40
        text: qsTr("T_User_Management", "btntog#User Management")
        state: root.managementOn
        onClicked: {
            // The switch shows what the controller holds, never the tap.
            toggle.state = Qt.binding(function() { return root.managementOn })
            root.pressSwitch()
        }
    }

    GenericSubViewFooterHighlightableButton {
        objectName: "backButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 11
        isHighLighted: true
        text: qsTr("T_Back", "Back")
        onClicked: root.leave()
    }

    ConfirmationPopup {
        id: confirm
        objectName: "enableDisableConfirm"
        imageSource: AppStyle.iconPath.iconError
        onOkClicked: root.confirmed()
    }
    ConfirmationPopup {
        id: gxpError
        objectName: "gxpError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
