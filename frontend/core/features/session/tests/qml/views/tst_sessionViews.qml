import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0

// The login, password-change and user-information views over stand-in controllers, on a stand-in
// of the main view's shared state and stacks.
Item {
    id: window
    width: 1024
    height: 600

    // The main view's members the session views drive.
    property bool isLoggedOut: true
    property bool isNewUser: false
    property string lastLoginUser: ""
    QtObject {
        id: mainWindow
        property int loggedInSignals: 0
        function userLoggedIn() { loggedInSignals++ }
    }
    Item {
        id: statusBarView
        property alias currentLoginUser: userText
        Text { id: userText }
    }
    QtObject {
        id: infoPopUpView
        property string text: ""
        property bool modal: true
        property int shown: 0
        function showPopUpInfo() { shown++ }
    }
    QtObject {
        id: baseStackViewPopup
        property bool opened: true
        function open() { opened = true }
        function close() { opened = false }
    }
    QtObject {
        id: mainLoader
        property var sourceComponent: null
        property int reloads: 0
        onSourceComponentChanged: if (sourceComponent) reloads++
    }
    Component { id: dashboardViewComponent; Item {} }
    StackView { id: baseStackView; anchors.fill: parent }

    QtObject {
        id: autoLogoutModel
        property var selectedValue: ({"id": "10_MIN", "value": "10 min"})
    }
    QtObject {
        id: policies
        property var attempts: ({"block": false, "pause": false, "pauseTime": 0, "attemptsLeft": 2})
        property var autoLogoutOnInactivitySelectionModel: autoLogoutModel
        property int checks: 0
        property int resets: 0
        function checkNumberOfFailedAttempts() { checks++; return attempts }
        function resetFailedAttemtsCounter() { resets++ }
    }
    QtObject {
        id: permissionModel
        property var lastList: null
        function setRolePermission(list) { lastList = list }
    }
    QtObject {
        id: users
        property var policies: policies
        property var permission: permissionModel
        property string currentUser: ""
        property var loginResult: ({"status": true, "extendedStatus": 0, "isNewUser": false})
        property var passwordResult: ({"status": true, "extendedStatus": 0})
        property var logins: []
        property var blocked: []
        property int logouts: 0
        property int failedChecks: 0
        property var passwordCalls: []
        function loginUser(name, password) {
            logins.push(name + ":" + password)
            if (loginResult.status) currentUser = name
            return loginResult
        }
        // The screen's log-in: answered at once, or held until answerLogin() while holdLogin is set.
        property bool loginBusy: false
        property bool holdLogin: false
        signal loginAnswered(var result)
        function startLogin(name, password) {
            if (loginBusy) return false
            logins.push(name + ":" + password)
            loginBusy = true
            if (!holdLogin) answerLogin()
            return true
        }
        function answerLogin() {
            if (loginResult.status) currentUser = logins[logins.length - 1].split(":")[0]
            loginBusy = false
            loginAnswered(loginResult)
        }
        function logoutUser() { logouts++; currentUser = ""; return {"status": true, "extendedStatus": 0} }
        function checkUserFailedAttempts(name) { failedChecks++ }
        function blockUser(name) { blocked.push(name); return {"status": true, "extendedStatus": 0} }
        function updatePassword(name, oldPassword, newPassword) {
            passwordCalls.push([name, oldPassword, newPassword])
            return passwordResult
        }
        function isPasswordPoliciesContainsLowerCaseLetter() { return true }
        function isPasswordPoliciesContainsCapitalLetter() { return false }
        function isPasswordPoliciesContainsNumbers() { return true }
        function isPasswordPoliciesContainsSpecialChar() { return false }
        function passwordPoliciesMinLength() { return 6 }
        function getCurrentUserRoleName() { return "Lab Technician" }
        function getCurrentUserPermissionsList() { return [{"uuid": "p-1", "name": "Start Cal"}] }
    }
    QtObject {
        id: session
        property bool logedIn: false
        property bool autoLogout: false
        property string sessionTimeString: ""
        property int timerStops: 0
        function stopLogoutTimer() { timerStops++ }
    }

    TestCase {
        name: "SessionViews"
        when: windowShown

        function init() {
            CoreControllers.userManagement = users
            CoreControllers.sessionManager = session
            users.loginResult = {"status": true, "extendedStatus": 0, "isNewUser": false}
            users.passwordResult = {"status": true, "extendedStatus": 0}
            users.logins = []
            users.blocked = []
            users.failedChecks = 0
            users.holdLogin = false
            users.loginBusy = false
            users.logouts = 0
            users.passwordCalls = []
            infoPopUpView.shown = 0
            users.currentUser = ""
            policies.attempts = {"block": false, "pause": false, "pauseTime": 0, "attemptsLeft": 2}
            policies.checks = 0
            session.logedIn = false
            session.autoLogout = false
            session.sessionTimeString = ""
            window.isLoggedOut = true
            window.isNewUser = false
            window.lastLoginUser = ""
            baseStackViewPopup.opened = true
            baseStackView.clear()
        }
        function cleanup() {
            baseStackView.clear()
            CoreControllers.userManagement = null
            CoreControllers.sessionManager = null
        }

        function login() {
            baseStackView.push("qrc:/core/features/session/qml/LoginView.qml")
            const view = baseStackView.currentItem
            verify(view)
            compare(view.objectName, "loginView")
            return view
        }
        function type(view, name, password) {
            view.userField.contentText = name
            view.passwordField.contentText = password
        }

        function test_emptyFieldsAreRefusedWithoutACall() {
            const view = login()
            view.apply()
            compare(view.userField.fieldError, "Please enter a valid user name")
            view.userField.contentText = "tech1"
            view.apply()
            compare(view.passwordField.fieldError, "Please enter a valid password")
            compare(users.logins.length, 0)
        }

        function test_wrongPasswordShowsAttemptsLeft_data() {
            return [
                {tag: "two left", attempts: {"block": false, "pause": false, "pauseTime": 0, "attemptsLeft": 2},
                 error: "Incorrect password 2 attempts left"},
                {tag: "none left", attempts: {"block": false, "pause": false, "pauseTime": 0, "attemptsLeft": 0},
                 error: "Incorrect password"},
                {tag: "block", attempts: {"block": true, "pause": false, "pauseTime": 0, "attemptsLeft": 0},
                 error: "Incorrect password - user has been blocked"}
            ]
        }
        function test_wrongPasswordShowsAttemptsLeft(data) {
            const view = login()
            users.loginResult = {"status": false, "extendedStatus": 4}
            policies.attempts = data.attempts
            type(view, "tech1", "wrong")
            view.apply()
            compare(view.passwordField.fieldError, data.error)
            compare(view.passwordField.getText(), "")
            // The answer brought the attempts and the block: nothing is asked again on the GUI thread.
            compare(users.failedChecks, 0)
            compare(users.blocked.length, 0)
        }

        function test_theBusyPopupTakesTheTapsUntilTheBackendAnswers() {
            const view = login()
            users.holdLogin = true
            type(view, "admin1", "Admin#1")
            view.apply()
            const busy = findChild(view, "loginBusy")
            tryVerify(function() { return busy.opened })
            // A second tap on Login while the first is under way asks nothing.
            mouseClick(view.applyButton)
            view.apply()
            compare(users.logins, ["admin1:Admin#1"])
            compare(window.isLoggedOut, true)
            users.answerLogin()
            tryVerify(function() { return !busy.opened })
            compare(window.isLoggedOut, false)
            compare(session.logedIn, true)
            users.holdLogin = false
        }

        function test_pauseIsAskedBeforeTheNextLogin() {
            const view = login()
            users.loginResult = {"status": false, "extendedStatus": 4}
            policies.attempts = {"block": false, "pause": true, "pauseTime": 60, "attemptsLeft": 0}
            type(view, "tech1", "wrong")
            view.apply()
            compare(view.remainingTime, 60)
            tryVerify(function() { return view.messagePopup.opened })
            compare(view.messagePopup.message, "Too many failed log-ins! Please wait 60 seconds.")
            view.messagePopup.close()
            policies.attempts = {"block": false, "pause": true, "pauseTime": 41, "attemptsLeft": 0}
            view.passwordField.contentText = "Tech#1"
            view.apply()
            compare(users.logins.length, 1, "no login while the pause lasts")
            compare(view.messagePopup.message, "Too many failed log-ins! Please wait 41 seconds.")
            view.messagePopup.close()
        }

        function test_refusalCodes_data() {
            return [
                {tag: "1", code: 1, user: "Please enter a valid username", pause: false},
                {tag: "2 unknown user", code: 2, user: "Please enter a valid username", pause: false},
                {tag: "19 inactive", code: 19, user: "Please enter a valid username", pause: false},
                {tag: "16 locked", code: 16, user: "User is locked", pause: false},
                {tag: "16 pause", code: 16, user: "", pause: true},
                {tag: "16 pause the backend tells", code: 16, user: "", pause: false, pauseSeconds: 287},
                {tag: "17", code: 17, user: "User is blocked", pause: false},
                {tag: "no answer", code: 0, user: "", pause: false, reason: "The backend did not answer."}
            ]
        }
        function test_refusalCodes(data) {
            const view = login()
            users.loginResult = {"status": false, "extendedStatus": data.code}
            if (data.pauseSeconds) users.loginResult.pauseSeconds = data.pauseSeconds
            if (data.reason) users.loginResult.reason = data.reason
            policies.attempts = {"block": false, "pause": data.pause, "pauseTime": data.pause ? 30 : 0, "attemptsLeft": 0}
            type(view, "tech1", "Tech#1")
            view.apply()
            compare(view.userField.fieldError, data.user)
            const seconds = data.pauseSeconds || (data.pause ? 30 : 0)
            if (seconds > 0) {
                tryVerify(function() { return view.messagePopup.opened })
                compare(view.messagePopup.message, "Too many failed log-ins! Please wait " + seconds + " seconds.")
                compare(view.remainingTime, seconds)
                view.messagePopup.close()
            }
            if (data.reason) {
                tryVerify(function() { return view.messagePopup.opened })
                compare(view.messagePopup.message, data.reason)
                view.messagePopup.close()
            }
            compare(session.logedIn, false)
            compare(window.isLoggedOut, true)
        }

        function test_loginStartsTheSession() {
            const view = login()
            type(view, "admin1", "Admin#1")
            view.apply()
            compare(users.logins, ["admin1:Admin#1"])
            compare(window.isLoggedOut, false)
            compare(window.lastLoginUser, "admin1")
            compare(statusBarView.currentLoginUser.text, "admin1")
            compare(mainLoader.reloads, 1)
            compare(infoPopUpView.text, "User admin1 logged in!")
            compare(infoPopUpView.shown, 1)
            compare(session.autoLogout, true)
            compare(session.logedIn, true)
            compare(session.sessionTimeString, "10_MIN")
            compare(baseStackViewPopup.opened, false)
            compare(baseStackView.depth, 0)
            // The same user again keeps the dashboard.
            const again = login()
            type(again, "admin1", "Admin#1")
            again.apply()
            compare(mainLoader.reloads, 1)
        }

        function test_forcedChangeCancelledEndsTheSession() {
            const view = login()
            users.loginResult = {"status": true, "extendedStatus": 0, "isNewUser": true}
            type(view, "tech2", "Temp#1")
            view.apply()
            tryCompare(baseStackView.currentItem, "objectName", "changePasswd")
            compare(window.isLoggedOut, true)
            compare(window.isNewUser, true)
            compare(statusBarView.currentLoginUser.text, "")
            // Not said to be logged in over the form.
            compare(infoPopUpView.shown, 0)
            compare(session.logedIn, true)
            baseStackView.currentItem.cancelChange()
            tryCompare(baseStackView.currentItem, "objectName", "loginView")
            compare(users.logouts, 1)
            compare(session.logedIn, false)
            compare(baseStackView.depth, 1)
        }

        function test_passwordChange() {
            users.currentUser = "tech1"
            window.isNewUser = true
            baseStackView.push("qrc:/core/features/session/qml/ChangePasswd.qml")
            const view = baseStackView.currentItem
            compare(view.objectName, "changePasswd")
            view.applyChange()
            compare(view.oldPasswd.fieldError, "Input is empty.")
            view.oldPasswd.contentText = "Temp#1"
            view.newPasswd.contentText = "secret1"
            view.repeatPasswd.contentText = "Secret1"
            view.applyChange()
            compare(view.repeatPasswd.fieldError, "Repeat & New password not matching")
            view.repeatPasswd.contentText = "secret1"
            users.passwordResult = {"status": false, "extendedStatus": 4}
            view.applyChange()
            compare(view.oldPasswd.fieldError, "Invalid old password.")
            users.passwordResult = {"status": false, "extendedStatus": 14}
            view.applyChange()
            compare(view.newPasswd.fieldError, "Password previously used.")
            compare(view.repeatPasswd.fieldError, "Password previously used.")
            users.passwordResult = {"status": true, "extendedStatus": 0}
            session.logedIn = true
            view.newPasswd.contentText = "secret2"
            view.repeatPasswd.contentText = "secret2"
            view.applyChange()
            compare(users.passwordCalls[users.passwordCalls.length - 1], ["tech1", "Temp#1", "secret2"])
            tryCompare(baseStackView.currentItem, "objectName", "loginView")
            const done = findChild(view, "changePasswdDonePopup")
            tryCompare(done, "opened", true)
            compare(done.message, "Password changed. Log in with the new password.")
            compare(users.logouts, 1)
            compare(session.logedIn, false)
            compare(window.isLoggedOut, true)
        }

        function test_newPasswordFollowsTheRules() {
            baseStackView.push("qrc:/core/features/session/qml/ChangePasswd.qml")
            const validator = baseStackView.currentItem.newPasswd.validator
            compare(validator.isLowerCase, true)
            compare(validator.isCapitalLetter, false)
            compare(validator.isNumbers, true)
            compare(validator.passwordMinLength, 6)
            compare(validator.passwordMaxlength, 57)
        }

        function test_userInfoShowsTheOwnRole() {
            baseStackView.push("qrc:/core/features/session/qml/UserInfo.qml")
            const view = baseStackView.currentItem
            compare(view.objectName, "userInfo")
            compare(view.entries.count, 2)
            view.open(1)
            compare(baseStackView.currentItem.objectName, "EditRolePermissions")
            compare(baseStackView.currentItem.roleName, "Lab Technician")
            compare(baseStackView.currentItem.roleInfo, true)
            compare(permissionModel.lastList[0].uuid, "p-1")
            baseStackView.pop()
            view.open(0)
            compare(baseStackView.currentItem.objectName, "changePasswd")
            baseStackView.pop()
            view.close()
            compare(baseStackViewPopup.opened, false)
        }
    }
}
