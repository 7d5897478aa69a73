import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import SortFilterProxyModel 1.0
import UserListModel.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/features/session/qml"

// The users: lock, unlock and edit them; with user management off only the administrators, whom
// a new password re-activates.
BaseView {
    id: root
    objectName: "userView"

    property var parentStackView: null
    property var mainStackView: null
    property string userToScroll: ""
    property var pendingRow: null
    // The user highlighted while a form is open, highlighted again when the list is back.
    property string highlightOnReturn: ""
    property alias subViewStack: stack
    property alias usersList: list
    property alias proxyModel: proxy
    property alias confirmPopup: confirm
    property alias errorPopup: error
    property alias passwordField: reactivationPassword

    readonly property var userManagement: CoreControllers.userManagement
    NameLabels { id: nameLabels }
    readonly property var users: userManagement ? userManagement.users : null
    readonly property bool managementOn: (userManagement ? userManagement.enabled : undefined) ?? false
    readonly property string currentUserUuid: (userManagement ? userManagement.currentUserUuid : undefined) ?? ""

    function rowAt(proxyRow) {
        const sourceRow = proxy.getSourceIndex(proxyRow)
        const index = users.index(sourceRow, 0)
        return {
            "uuid": users.data(index, UserListModel.UserId),
            "userName": users.data(index, UserListModel.UserName),
            "fullName": users.data(index, UserListModel.UserFullName),
            "role": users.data(index, UserListModel.Role),
            "email": users.data(index, UserListModel.UserEmail),
            "lastLogin": users.data(index, UserListModel.UserLastLogin),
            "locked": users.data(index, UserListModel.UserIsLocked) === true,
            "blocked": users.data(index, UserListModel.UserIsBlocked) === true
        }
    }

    function openAddUser() {
        stack.push("qrc:/core/features/user_management/qml/AddUser.qml",
                   {"parentStackView": stack, "parentUserViewRef": root, "editMode": false})
    }

    function openEditUser(proxyRow) {
        const row = rowAt(proxyRow)
        highlightOnReturn = list.currentIndex >= 0 ? rowAt(list.currentIndex).uuid : ""
        stack.push("qrc:/core/features/user_management/qml/AddUser.qml",
                   {"parentStackView": stack, "editMode": true, "userName": row.userName,
                    "completeName": row.fullName, "userRole": row.role, "userUuid": row.uuid,
                    "userEmail": row.email, "userLastLogin": row.lastLogin})
    }

    function lockButtonClicked(proxyRow) {
        const row = rowAt(proxyRow)
        pendingRow = row
        if (managementOn) {
            const action = row.locked || row.blocked ? qsTr("T_unlocked_", "unlocked.") : qsTr("T_locked_", "locked.")
            confirm.openPopupWithMsg(qsTr("T_By_pressing_Ok_User_VAR1_will_be_VAR2_",
                                          "msgpopup#By pressing Ok, User (%1) will be %2")
                                     .replace("%1", row.userName).replace("%2", action))
        } else {
            reactivationPassword.contentText = ""
            reactivationPassword.field.textEditPopup.openTextEdit(
                reactivationPassword.field.textInputBox, reactivationPassword.viewName, reactivationPassword.titleView,
                "", "", passwordValidator, "", true, false)
        }
    }

    function lockConfirmed() {
        const row = pendingRow
        if (!row || !userManagement)
            return
        const lock = !(row.locked || row.blocked)
        const result = lock ? userManagement.lockUser(row.uuid) : userManagement.unlockUser(row.uuid)
        if (!result.status) {
            showUserError(row, result)
            return
        }
        const highlighted = list.currentIndex >= 0 ? rowAt(list.currentIndex).uuid : ""
        users.lockUnlockUser(row.uuid, lock)
        highlightUser(highlighted)
        pendingRow = null
    }

    // The changed row leaves the list and comes back at its sorted place: the highlight follows
    // the user it was on.
    function highlightUser(uuid) {
        const proxyRow = uuid !== "" ? proxy.getProxyIndex(users.getIndexOfUser(uuid)) : -1
        if (proxyRow >= 0)
            list.currentIndex = proxyRow
    }

    // An administrator's new password: unlocked first (user management still off), then switched on.
    function reactivate(password) {
        const row = pendingRow
        if (!row || !userManagement || password === "" || reactivationPassword.hasValidationError)
            return
        const updated = userManagement.updateUser(row.uuid, row.userName, row.fullName, row.role, password, row.email, true)
        if (!updated.status) {
            showUserError(row, updated)
            return
        }
        const unlocked = userManagement.unlockUser(row.uuid)
        if (!unlocked.status) {
            showUserError(row, unlocked)
            return
        }
        userManagement.enabled = true
        users.lockUnlockUser(row.uuid, false)
        pendingRow = null
        const session = CoreControllers.sessionManager
        if (session) {
            session.logedIn = false
            session.stopLogoutTimer()
        }
        if (typeof statusBarView !== "undefined" && statusBarView)
            statusBarView.currentLoginUser.text = ""
        if (typeof baseStackView !== "undefined" && baseStackView) {
            if (typeof baseStackViewPopup !== "undefined" && baseStackViewPopup)
                baseStackViewPopup.open()
            baseStackView.push("qrc:/core/features/session/qml/LoginView.qml")
        }
    }

    function showError(text) { error.openPopupWithMsg(text) }
    // A refused change of the user, with the reason the controller gives.
    function showUserError(row, result) {
        const text = qsTr("T_Error_while_update_user_VAR1_", "msgpopup#Error while update user (%1)").replace("%1", row.userName)
        showError(result.reason ? text + "\n" + result.reason : text)
    }

    function scrollToUser(name) {
        userToScroll = name
        if (!users)
            return
        const proxyRow = proxy.getProxyIndex(users.getIndexOfUserName(name))
        if (proxyRow >= 0) {
            list.positionViewAtIndex(proxyRow, ListView.Center)
            list.currentIndex = proxyRow
        }
    }

    function back() {
        if (!managementOn) {
            if (parentViewRef && parentViewRef.switchToTab)
                parentViewRef.switchToTab(0)
            return
        }
        if (stack.depth > 1) {
            stack.pop()
        } else if (mainStackView) {
            if (mainStackView.depth > 1) mainStackView.pop()
            else mainStackView.clear()
        }
    }

    Component.onCompleted: {
        proxy.userFilterRole = "role"
        // Naming the role turns the filter on without re-filtering: off first, then bound.
        proxy.filterEnabled = false
        proxy.filterEnabled = Qt.binding(function() { return !root.managementOn })
        proxy.sortOrder = Qt.AscendingOrder
        // Users and roles another client made or changed since the last read.
        if (userManagement) {
            userManagement.refreshRoleList()
            userManagement.refreshUserList()
        }
        if (users && users.numberOfUsers === 0)
            openAddUser()
    }

    SortFilterProxyModel {
        id: proxy
        source: root.users
        userSort: true
        sortRoleBool: "userIsLocked"
        sortRoleString: "userName"
    }

    TempPasswordValidator {
        id: passwordValidator
        isLowerCase: root.userManagement ? root.userManagement.isPasswordPoliciesContainsLowerCaseLetter() : false
        isCapitalLetter: root.userManagement ? root.userManagement.isPasswordPoliciesContainsCapitalLetter() : false
        isNumbers: root.userManagement ? root.userManagement.isPasswordPoliciesContainsNumbers() : false
        isSpecialChar: root.userManagement ? root.userManagement.isPasswordPoliciesContainsSpecialChar() : false
        passwordMinLength: root.userManagement ? root.userManagement.passwordPoliciesMinLength() : 0
        passwordMaxlength: 57
        isEditMode: true
    }

    Connections {
        target: stack
        function onDepthChanged() {
            if (stack.depth !== 1 || root.highlightOnReturn === "")
                return
            root.highlightUser(root.highlightOnReturn)
            root.highlightOnReturn = ""
        }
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
            objectName: "userHeader"
            width: parent.width
            text: root.managementOn ? qsTr("T_Available_users", "Available users")
                                    : qsTr("T_Unlock_or_create_an_admin", "Unlock or create an admin")
            enableHeaderButtons: true
            Connections { target: header.addButton; function onClicked() { root.openAddUser() } }
        }
        ListView {
            id: list
            objectName: "usersList"
            anchors.top: header.bottom
            anchors.bottom: footerButton.top
            width: parent.width
            clip: true
            model: proxy
            highlight: Rectangle { color: AppStyle.componentActiveColor; opacity: 0.15 }
            delegate: Item {
                id: row
                objectName: "userRow" + index
                width: ListView.view.width
                height: 80
                readonly property bool inactive: model.userIsLocked || model.userIsBlocked
                property alias lockButton: lockIcon
                property alias editButton: editIcon
                MouseArea { anchors.fill: parent; onClicked: list.currentIndex = index }
                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.right: buttons.left
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: row.inactive ? 0.5 : 1.0
                    SingleLineText {
                        objectName: "userNameText"
                        width: parent.width
                        fullText: model.userName
                    }
                    SingleLineText {
                        objectName: "roleText"
                        width: parent.width
                        fullText: nameLabels.role(model.role)
                        font.pixelSize: AppStyle.componentPixelSizeSmall
                    }
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 20
                    GenericInlineIconButton {
                        id: lockIcon
                        objectName: "lockButton"
                        isHide: model.userId === root.currentUserUuid
                        iconSource: row.inactive ? AppStyle.iconPath.iconLock : AppStyle.iconPath.iconUnlock
                        onClicked: root.lockButtonClicked(index)
                    }
                    GenericInlineIconButton {
                        id: editIcon
                        objectName: "editButton"
                        isEnabled: !row.inactive
                        iconSource: row.inactive ? AppStyle.iconPath.iconEditDisabled : AppStyle.iconPath.iconEdit
                        onClicked: root.openEditUser(index)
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

    // Hidden: only its editor shows, for an administrator's new password.
    SessionField {
        id: reactivationPassword
        visible: false
        title: qsTr("T_Create_a_new_password", "edfiti#Create a new password")
        titleView: qsTr("T_Enter_Create_a_new_password", "edfiti#Enter a new password")
        viewName: qsTr("T_Password", "Password")
        isPasswordField: true
        maxLength: 57
        validator: passwordValidator
        onApplyBtnClicked: root.reactivate(getText())
    }

    ConfirmationPopup {
        id: confirm
        objectName: "lockConfirm"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        onOkClicked: root.lockConfirmed()
        onCancelClicked: root.pendingRow = null
    }
    ConfirmationPopup {
        id: error
        objectName: "userError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
