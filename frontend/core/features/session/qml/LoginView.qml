import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Asks for user name and password and starts the session; after wrong passwords it follows the
// failed-login rules (attempts left, a pause, a block).
BaseView {
    id: root
    objectName: "loginView"

    property bool isMeasurementScreenOpen: false
    property int remainingTime: 0
    // The name of the log-in this view started and waits for; empty while none is under way.
    property string pendingName: ""
    property alias userField: user
    property alias passwordField: password
    property alias applyButton: apply
    property alias messagePopup: popup
    property alias supportIcon: support

    readonly property var userManagement: CoreControllers.userManagement
    readonly property var policies: userManagement ? userManagement.policies : null
    readonly property var session: CoreControllers.sessionManager

    focus: true
    Component.onCompleted: user.field.textInputBox.forceActiveFocus()
    onActiveFocusChanged: if (activeFocus) user.field.textInputBox.forceActiveFocus()
    Keys.onReturnPressed: root.apply()
    Keys.onEnterPressed: root.apply()

    function showPopup(text) {
        popup.openPopupWithMsg(text)
    }

    // The user's failed attempts; after a log-in's answer they were read with it (read true).
    function failedAttempts(name, read) {
        if (!userManagement || !policies)
            return null
        if (!read)
            userManagement.checkUserFailedAttempts(name)
        return policies.checkNumberOfFailedAttempts()
    }

    // The pause after failed log-ins, which ends by itself (a block lasts until an administrator lifts it).
    function waitText(seconds) {
        return qsTr("T_Too_many_failed_log_ins_Please_wait_VAR1_seconds_", "Too many failed log-ins! Please wait %1 seconds.")
            .replace("%1", seconds)
    }

    function apply() {
        if (pendingName !== "")
            return
        const name = user.getText()
        if (name === "") {
            user.fieldError = qsTr("T_Please_enter_a_valid_user_name", "msgedfi#Please enter a valid user name")
            return
        }
        if (user.hasValidationError) {
            if (userValidator.loginUserNameInputError())
                return
            userValidator.reset()
        }
        const secret = password.getText()
        if (secret === "") {
            password.fieldError = qsTr("T_Please_enter_a_valid_password", "msgedfi#Please enter a valid password")
            return
        }
        if (password.hasValidationError)
            return
        if (!userManagement)
            return
        if (remainingTime > 0) {
            const pending = failedAttempts(name)
            if (pending && pending.block) {
                password.clear()
                password.fieldError = qsTr("T_Incorrect_password_user_hes_been_blocked",
                                           "msgedfi#Incorrect password - user has been blocked")
                showPopup(qsTr("T_User_is_blocked_Please_contact_administrator_",
                               "User is blocked! Please contact administrator!"))
                return
            }
            if (pending && pending.pause) {
                password.clear()
                showPopup(waitText(pending.pauseTime))
                password.fieldError = ""
                return
            }
        }
        // The backend is asked on a worker; the busy popup takes every tap until it answers.
        pendingName = name
        if (!userManagement.startLogin(name, secret))
            pendingName = ""
    }

    function answered(result) {
        const name = pendingName
        pendingName = ""
        if (result && result.status)
            loggedIn(name, result)
        else
            refused(name, result ? result.extendedStatus : 0, result && result.pauseSeconds ? result.pauseSeconds : 0, true,
                    result ? result.reason : "")
    }

    function loggedIn(name, result) {
        if (CoreControllers.dateTime) CoreControllers.dateTime.fetchBackendData()
        if (CoreControllers.usbDrive) CoreControllers.usbDrive.makeUsbDriveModelList()
        if (CoreControllers.storagePath) CoreControllers.storagePath.makeStoragePathModelList()
        if (policies) policies.resetFailedAttemtsCounter()
        isLoggedOut = false
        isNewUser = result.isNewUser === true
        statusBarView.currentLoginUser.color = AppStyle.statusBarFontColor
        if (isNewUser) {
            isLoggedOut = true
            statusBarView.currentLoginUser.text = ""
            baseStackView.replace(root, "qrc:/core/features/session/qml/ChangePasswd.qml")
        } else if (lastLoginUser !== userManagement.currentUser) {
            infoPopUpView.modal = false
            lastLoginUser = userManagement.currentUser
            statusBarView.currentLoginUser.text = userManagement.currentUser
            mainLoader.sourceComponent = undefined
            mainLoader.sourceComponent = dashboardViewComponent
        } else {
            infoPopUpView.modal = false
            statusBarView.currentLoginUser.text = userManagement.currentUser
        }
        mainWindow.userLoggedIn()
        // A user who must first change the password is not logged in yet: said after the next login.
        if (!isNewUser) {
            infoPopUpView.text = qsTr("T_User_VAR1_logged_in_", "User %1 logged in!").replace("%1", name)
            infoPopUpView.showPopUpInfo()
        }
        if (session) {
            const selected = policies ? policies.autoLogoutOnInactivitySelectionModel.selectedValue : null
            const id = (selected ? selected.id : undefined) ?? AppConstants.OFF_POLICY
            session.autoLogout = id !== AppConstants.OFF_POLICY
            session.logedIn = true
            if (session.autoLogout)
                session.sessionTimeString = id
        }
        if (!isNewUser) {
            baseStackViewPopup.close()
            baseStackView.clear()
        }
    }

    function refused(name, code, pauseSeconds, read, reason) {
        if (code === 1 || code === 2 || code === 19) {
            user.fieldError = qsTr("T_Please_enter_a_valid_username", "msgedfi#Please enter a valid username")
        } else if (code === 4) {
            wrongPassword(name, read)
        } else if (code === 16) {
            // The backend answers 16 for a locked user and for the pause after the last failure,
            // that with the seconds the pause has left.
            const state = failedAttempts(name, read)
            password.clear()
            const seconds = pauseSeconds > 0 ? pauseSeconds : (state && state.pause ? state.pauseTime : 0)
            if (seconds > 0) {
                remainingTime = seconds
                showPopup(waitText(seconds))
                password.fieldError = ""
            } else {
                user.fieldError = qsTr("T_User_is_locked", "msgedfi#User is locked")
            }
        } else if (code === 17) {
            user.fieldError = qsTr("T_User_is_blocked", "msgedfi#User is blocked")
        } else if (code === 0 && reason) {
            // No user-management answer: the backend did not answer, or its database failed.
            showPopup(reason)
        }
    }

    function wrongPassword(name, read) {
        const state = failedAttempts(name, read)
        password.clear()
        if (!state) {
            password.fieldError = qsTr("T_Incorrect_password", "Incorrect password")
        } else if (state.block) {
            // The answer read the block with the attempts and marked the user's row.
            if (!read)
                userManagement.blockUser(name)
            password.fieldError = qsTr("T_Incorrect_password_user_hes_been_blocked",
                                       "msgedfi#Incorrect password - user has been blocked")
        } else if (state.pause) {
            remainingTime = state.pauseTime
            showPopup(waitText(state.pauseTime))
            password.fieldError = ""
        } else if (state.attemptsLeft === 1) {
            password.fieldError = qsTr("T_Incorrect_password_one_attempt_left", "msgedfi#Incorrect password 1 attempt left")
        } else if (state.attemptsLeft > 0) {
            password.fieldError = qsTr("T_Incorrect_password_VAR1_attempts_left",
                                       "msgedfi#Incorrect password %1 attempts left").replace("%1", state.attemptsLeft)
        } else {
            password.fieldError = qsTr("T_Incorrect_password", "Incorrect password")
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppStyle.componentBackgroundColor
    }

    Column {
        id: form
        anchors.top: parent.top
        anchors.topMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        width: 670
        spacing: 10

        Text {
            objectName: "loginHeading"
            text: qsTr("T_Login", "hd#Login")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd + 10
            color: AppStyle.componentTextColor
        }
        Text {
            text: qsTr("T_To_continue_to_your_account", "hd#To continue to your account")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        SessionField {
            id: user
            objectName: "loginUserField"
            title: qsTr("T_User", "edfiti#User")
            viewName: qsTr("T_Login", "edfiti#Login")
            titleView: qsTr("T_Enter_name", "edfiti#Enter user name")
            maxLength: AppStyle.defaultTextEditControlCharLimit
            validator: UserNameValidator {
                id: userValidator
                isLoginState: true
                maxLength: AppStyle.defaultTextEditControlCharLimit
            }
            KeyNavigation.tab: password.field.textInputBox
        }
        SessionField {
            id: password
            objectName: "loginPasswordField"
            title: qsTr("T_Password", "edfiti#Password")
            viewName: qsTr("T_Login", "edfiti#Login")
            titleView: qsTr("T_Enter_Password", "edfiti#Enter user password")
            isPasswordField: true
            maxLength: AppStyle.passwordTextEditControlCharLimit
            validator: EmptyTextFieldValidator {
                maxLength: AppStyle.passwordTextEditControlCharLimit
            }
            KeyNavigation.tab: user.field.textInputBox
        }
    }

    Item {
        id: support
        objectName: "loginSupport"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        width: 128
        height: 128
        Image {
            anchors.centerIn: parent
            width: 32
            height: 32
            source: "qrc:/core/assets/images/support.svg"
            fillMode: Image.PreserveAspectFit
        }
        MouseArea {
            anchors.fill: parent
            onClicked: baseStackView.push("qrc:/core/features/session/qml/SupportLogin.qml",
                                          {"mainStackView": baseStackView})
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        GenericSubViewFooterHighlightableButton {
            id: apply
            objectName: "loginApply"
            isHighLighted: true
            text: qsTr("T_Login", "btnbar#Login")
            onClicked: root.apply()
        }
    }

    GenericBusyPopup {
        id: busy
        objectName: "loginBusy"
        cancelBusyButtonVisible: false
    }

    Connections {
        target: root.userManagement
        function onLoginBusyChanged() {
            if (root.userManagement.loginBusy && root.pendingName !== "")
                busy.open()
            else
                busy.close()
        }
        function onLoginAnswered(result) {
            busy.close()
            if (root.pendingName !== "")
                root.answered(result)
        }
    }

    ConfirmationPopup {
        id: popup
        objectName: "loginPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
