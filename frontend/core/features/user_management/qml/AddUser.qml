import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/features/session/qml"

// Creates a user or edits one. The first administrator, made while user management is off, is
// logged in and switches it on.
BaseView {
    id: root
    objectName: "addUser"

    property var parentStackView: null
    property var parentUserViewRef: null
    property bool editMode: false
    property string userName: ""
    property string completeName: ""
    property string userRole: ""
    property string userUuid: ""
    property string userEmail: ""
    property string userLastLogin: ""
    property alias userNameField: nameField
    property alias completeNameField: fullNameField
    property alias roleSelection: roleControl
    property alias passwordField: password
    property alias emailField: email
    property alias errorPopup: error
    property alias form: content

    readonly property var userManagement: CoreControllers.userManagement
    readonly property var users: userManagement ? userManagement.users : null
    readonly property int numberOfUsers: (users ? users.numberOfUsers : undefined) ?? 0
    readonly property bool managementOn: (userManagement ? userManagement.enabled : undefined) ?? false
    readonly property bool isCurrentUser: editMode && userManagement && userUuid === userManagement.currentUserUuid
    readonly property bool roleFixed: numberOfUsers === 0 || !managementOn || isCurrentUser
    readonly property var roleNames: sortedRoleNames()
    readonly property string selectedRole: (roleControl.selectedItemIndex >= 0 ? roleNames[roleControl.selectedItemIndex] : "") ?? ""

    // Predefined roles first, then by name.
    function sortedRoleNames() {
        const roles = userManagement ? userManagement.roles : null
        const rows = []
        const count = roles ? roles.rowCount() : 0
        for (let i = 0; i < count; ++i) {
            const map = roles.getRoleAdapterMap(i)
            rows.push({"name": map.roleName, "predefined": map.isPredefined === true})
        }
        rows.sort(function(a, b) {
            if (a.predefined !== b.predefined) return a.predefined ? -1 : 1
            return a.name < b.name ? -1 : (a.name > b.name ? 1 : 0)
        })
        return rows.map(function(r) { return r.name })
    }

    function preselectedRole() {
        if (numberOfUsers === 0 || !managementOn) return "Admin"
        if (editMode) return userRole !== "" ? userRole : "Lab Technician"
        return "Lab Technician"
    }

    function headerText() {
        const text = editMode ? userName : qsTr("T_New_user", "hd#New user")
        return text.length > 22 ? text.substring(0, 22) + "..." : text
    }

    // The texts the fields showed of the stored user when the page opened. A field left as it
    // showed keeps the stored text whole, also one longer than the field takes.
    property string shownCompleteName: ""
    property string shownEmail: ""
    function keptOrEdited(field, shown, stored) {
        const text = field.getText()
        return text === shown ? stored : text
    }

    function scrollTo(item) { content.contentY = Math.max(0, item.y - 10) }

    function emptyError() { return qsTr("T_Input_is_empty_", "msgedfi#Input is empty.") }

    function checked() {
        if (!editMode) {
            const fields = [nameField, fullNameField, password]
            for (const field of fields)
                if (field.getText() === "") field.fieldError = emptyError()
            for (const field of fields) {
                if (field.reportsError) {
                    scrollTo(field)
                    return false
                }
            }
        } else {
            if (fullNameField.getText() === "") fullNameField.fieldError = emptyError()
            const keptName = fullNameField.getText() !== "" && fullNameField.getText() === shownCompleteName
            if (fullNameField.reportsError && !keptName) {
                scrollTo(fullNameField)
                return false
            }
            if (password.getText() !== "" && password.reportsError) { scrollTo(password); return false }
        }
        // A stored text left as it showed is not judged again.
        if (email.getText() !== "" && email.reportsError && !(editMode && email.getText() === shownEmail)) {
            scrollTo(email)
            return false
        }
        return true
    }

    function apply() {
        if (!checked() || !userManagement)
            return
        if (editMode) {
            const result = userManagement.updateUser(userUuid, userName,
                                                     keptOrEdited(fullNameField, shownCompleteName, completeName),
                                                     selectedRole, password.getText(),
                                                     keptOrEdited(email, shownEmail, userEmail), false)
            if (!result.status) {
                error.openPopupWithMsg(qsTr("T_Error_while_udating_data_for_user_VAR1_",
                                            "msgpopup#Error while updating data for user (%1)").replace("%1", userName))
                return
            }
            close()
            return
        }
        const name = nameField.getText().toLowerCase()
        const secret = password.getText()
        const result = userManagement.addNewUser(name, fullNameField.getText(), selectedRole, secret, email.getText())
        if (!result.status) {
            if (result.extendedStatus === 12) {
                nameField.fieldError = qsTr("T_Username_VAR1_already_exist_", "msgedfi#Username (%1) already exist!").replace("%1", name)
                scrollTo(nameField)
            } else {
                error.openPopupWithMsg(qsTr("T_Error_while_add_user_VAR1_", "msgpopup#Error while add user (%1)").replace("%1", name))
            }
            return
        }
        if (!managementOn) {
            // Logged in first: what waits for the switch-on (an audit-trail activation) then acts
            // as the new administrator.
            logIn(name, secret)
            userManagement.enabled = true
        }
        if (parentUserViewRef)
            parentUserViewRef.scrollToUser(name)
        close()
    }

    // What the login view does after a successful login.
    function logIn(name, secret) {
        const result = userManagement.loginUser(name, secret)
        if (!result.status)
            return
        const policies = userManagement.policies
        if (policies) policies.resetFailedAttemtsCounter()
        if (typeof isLoggedOut !== "undefined") isLoggedOut = false
        if (typeof isNewUser !== "undefined") isNewUser = result.isNewUser === true
        if (typeof statusBarView !== "undefined" && statusBarView) {
            statusBarView.currentLoginUser.color = AppStyle.componentTextColor
            statusBarView.currentLoginUser.text = userManagement.currentUser
        }
        if (typeof lastLoginUser !== "undefined") lastLoginUser = userManagement.currentUser
        if (typeof mainWindow !== "undefined" && mainWindow) mainWindow.userLoggedIn()
        const session = CoreControllers.sessionManager
        if (session) {
            const selected = policies ? policies.autoLogoutOnInactivitySelectionModel.selectedValue : null
            const id = (selected ? selected.id : undefined) ?? AppConstants.OFF_POLICY
            session.autoLogout = id !== AppConstants.OFF_POLICY
            session.logedIn = true
            if (session.autoLogout)
                session.sessionTimeString = id
        }
    }

    function close() {
        if (parentStackView && parentStackView.depth > 1)
            parentStackView.pop()
    }

    Component.onCompleted: {
        roleControl.selectedItemIndex = roleNames.indexOf(preselectedRole())
        shownCompleteName = fullNameField.getText()
        shownEmail = email.getText()
    }

    NameLabels { id: nameLabels }
    UserNameValidator { id: nameValidator; isLoginState: false; maxLength: 11 }
    CompleteNameValidator { id: fullNameValidator; maxLength: 41 }
    EmailValidator { id: emailValidator; maxLength: 33 }
    TempPasswordValidator {
        id: passwordValidator
        isLowerCase: root.userManagement ? root.userManagement.isPasswordPoliciesContainsLowerCaseLetter() : false
        isCapitalLetter: root.userManagement ? root.userManagement.isPasswordPoliciesContainsCapitalLetter() : false
        isNumbers: root.userManagement ? root.userManagement.isPasswordPoliciesContainsNumbers() : false
        isSpecialChar: root.userManagement ? root.userManagement.isPasswordPoliciesContainsSpecialChar() : false
        passwordMinLength: root.userManagement ? root.userManagement.passwordPoliciesMinLength() : 0
        passwordMaxlength: 57
        isEditMode: root.editMode
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    SubViewHeader {
        id: header
        objectName: "addUserHeader"
        width: parent.width
        text: root.headerText()
    }

    Flickable {
        id: content
        anchors.top: header.bottom
        anchors.bottom: footer.top
        width: parent.width
        contentHeight: fields.height + 20
        clip: true
        // Close enough that the password, the last field a new user needs, shows above the footer
        // on the panel.
        Column {
            id: fields
            x: 40
            spacing: 0
            SessionField {
                id: nameField
                objectName: "userNameField"
                visible: !root.editMode
                height: visible ? implicitHeight : 0
                title: qsTr("T_Username_", "edfiti#Username *")
                titleView: qsTr("T_Enter_Username_", "edfiti#Enter username *")
                viewName: root.headerText()
                maxLength: 11
                validator: nameValidator
            }
            GenericTextReadOnlyControl {
                objectName: "userNameReadOnly"
                visible: root.editMode
                height: visible ? implicitHeight : 0
                title: qsTr("T_Username_", "infofi#Username *")
                contentText: root.userName
            }
            SessionField {
                id: fullNameField
                objectName: "completeNameField"
                title: qsTr("T_Complete_Name_", "edfiti#Complete Name *")
                titleView: qsTr("T_Enter_Complete_Name_", "edfiti#Enter complete user name")
                viewName: root.headerText()
                maxLength: 41
                validator: fullNameValidator
                contentText: root.completeName
            }
            GenericSelectionControl {
                id: roleControl
                objectName: "roleSelection"
                width: root.width - 80
                height: 64
                enabled: !root.roleFixed
                opacity: enabled ? 1.0 : 0.5
                captionText: qsTr("T_Role_name_", "drodoti#Role name")
                titleText: root.headerText()
                dataModel: root.roleNames.map(function(name) { return nameLabels.role(name) })
            }
            SessionField {
                id: password
                objectName: "passwordField"
                title: root.numberOfUsers === 0 ? qsTr("T_Password_", "Password")
                                                : (root.editMode ? qsTr("T_Temp_password_", "Temp password *")
                                                                 : qsTr("T_Temp_password_", "edfiti#Temp password *"))
                // The first user keeps this password: it is no temporary one.
                titleView: root.numberOfUsers === 0 ? qsTr("T_Enter_Password", "edfiti#Enter user password")
                                                    : qsTr("T_Enter_Temp_pass", "edfiti#Enter temporary password")
                viewName: root.headerText()
                isPasswordField: true
                maxLength: 57
                validator: passwordValidator
            }
            GenericTextReadOnlyControl {
                objectName: "lastLogin"
                visible: root.editMode
                height: visible ? implicitHeight : 0
                title: qsTr("T_Last_login_", "infofi#Last login:")
                contentText: CoreControllers.dateTime ? CoreControllers.dateTime.lastloginDateTimeIsoToLocal(root.userLastLogin, true)
                                               : root.userLastLogin
            }
            SessionField {
                id: email
                objectName: "emailField"
                title: qsTr("T_E_Mail", "edfiti#E-Mail")
                titleView: qsTr("T_Enter_E_Mail", "edfiti#Enter valid e-mail address")
                viewName: root.headerText()
                maxLength: 33
                validator: emailValidator
                contentText: root.userEmail
            }
        }
    }

    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "applyButton"
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.apply()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "cancelButton"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.close()
        }
    }

    ConfirmationPopup {
        id: error
        objectName: "addUserError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
