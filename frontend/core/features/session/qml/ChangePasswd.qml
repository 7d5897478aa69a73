import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Changes the logged-in user's password; forced on a user whose password must change first.
BaseView {
    id: root
    objectName: "changePasswd"

    property alias oldPasswd: oldField
    property alias newPasswd: newField
    property alias repeatPasswd: repeatField
    property alias userSubViewBtnCancel: cancel
    property alias userSubViewBtnApply: apply
    property alias failurePopup: popup

    readonly property var userManagement: CoreControllers.userManagement
    readonly property var session: CoreControllers.sessionManager

    function rule(name, fallback) {
        return userManagement ? userManagement[name]() : fallback
    }

    // Leaves the session for the login view: after a change, and when a forced change is cancelled.
    function backToLogin(replace) {
        if (session) {
            session.logedIn = false
            session.stopLogoutTimer()
        }
        isLoggedOut = true
        statusBarView.currentLoginUser.text = ""
        baseStackViewPopup.open()
        if (replace)
            baseStackView.replace(root, "qrc:/core/features/session/qml/LoginView.qml")
        else
            baseStackView.push("qrc:/core/features/session/qml/LoginView.qml")
    }

    function cancelChange() {
        if (isNewUser) {
            // The backend still holds the session of the forced change: end it there too.
            if (userManagement) userManagement.logoutUser()
            backToLogin(true)
        } else if (baseStackView.depth > 1) {
            baseStackView.pop()
        } else {
            baseStackViewPopup.close()
            baseStackView.clear()
        }
    }

    function applyChange() {
        const fields = [oldField, newField, repeatField]
        for (let i = 0; i < fields.length; ++i) {
            if (fields[i].getText() === "") {
                fields[i].fieldError = qsTr("T_Input_is_empty_", "msgedfi#Input is empty.")
                return
            }
        }
        if (newField.hasValidationError)
            return
        if (newField.getText() !== repeatField.getText()) {
            repeatField.fieldError = qsTr("T_Repeat_New_password_not_matching", "msgedfi#Repeat & New password not matching")
            return
        }
        if (!userManagement)
            return
        const result = userManagement.updatePassword(userManagement.currentUser, oldField.getText(), newField.getText())
        if (result && result.status) {
            // The user logs in again with the new password, in a session of its own.
            userManagement.logoutUser()
            backToLogin(false)
            donePopup.openPopupWithMsg(qsTr("T_Password_changed_", "msgpopup#Password changed. Log in with the new password."))
            return
        }
        const code = result ? result.extendedStatus : 0
        if (code === 4) {
            oldField.fieldError = qsTr("T_Invalid_old_password_", "msgedfi#Invalid old password.")
        } else if (code === 14) {
            newField.fieldError = qsTr("T_Password_previously_used_", "msgedfi#Password previously used.")
            repeatField.fieldError = newField.fieldError
        } else {
            popup.openPopupWithMsg(qsTr("T_Password_update_fail", "msgpopup#Password update fail"))
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppStyle.componentBackgroundColor
    }

    Column {
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: 670
        spacing: 0

        Text {
            text: qsTr("T_Change_Password", "Change Password")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd + 6
            color: AppStyle.componentTextColor
        }
        Text {
            text: qsTr("T_Change_Current_Password", "Change Current Password")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        SessionField {
            id: oldField
            objectName: "oldPasswd"
            height: 118
            title: qsTr("T_Old_Password", "edfiti#Old Password")
            viewName: qsTr("T_Change_password", "edfiti#Change password")
            titleView: qsTr("TEnter_Old_Password", "edfiti#Enter your old Password")
            isPasswordField: true
            maxLength: AppStyle.passwordTextEditControlCharLimit
            validator: EmptyTextFieldValidator { maxLength: AppStyle.passwordTextEditControlCharLimit }
        }
        SessionField {
            id: newField
            objectName: "newPasswd"
            height: 118
            title: qsTr("T_New_Password", "edfiti#New Password")
            viewName: qsTr("T_Change_Password", "edfiti#Change Password")
            titleView: qsTr("T_Enter_New_Password", "edfiti#Enter your new Password")
            isPasswordField: true
            maxLength: AppStyle.passwordTextEditControlCharLimit
            validator: TempPasswordValidator {
                isLowerCase: root.rule("isPasswordPoliciesContainsLowerCaseLetter", false)
                isCapitalLetter: root.rule("isPasswordPoliciesContainsCapitalLetter", false)
                isNumbers: root.rule("isPasswordPoliciesContainsNumbers", false)
                isSpecialChar: root.rule("isPasswordPoliciesContainsSpecialChar", false)
                passwordMinLength: root.rule("passwordPoliciesMinLength", -1)
                passwordMaxlength: AppStyle.passwordTextEditControlCharLimit
                isEditMode: false
            }
        }
        SessionField {
            id: repeatField
            objectName: "repeatPasswd"
            height: 118
            title: qsTr("T_Repeat_Password", "edfiti#Repeat Password")
            viewName: qsTr("T_Change_Password", "edfiti#Change Password")
            titleView: qsTr("T_Enter_Repeat_Password", "edfiti#Repeat your new password")
            isPasswordField: true
            maxLength: AppStyle.passwordTextEditControlCharLimit
            validator: EmptyTextFieldValidator { maxLength: AppStyle.passwordTextEditControlCharLimit }
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            id: apply
            objectName: "changePasswdApply"
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.applyChange()
        }
        GenericSubViewFooterHighlightableButton {
            id: cancel
            objectName: "changePasswdCancel"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.cancelChange()
        }
    }

    ConfirmationPopup {
        id: donePopup
        objectName: "changePasswdDonePopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
    }
    ConfirmationPopup {
        id: popup
        objectName: "changePasswdPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
