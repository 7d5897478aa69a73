import QtQuick 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "../../../../../tests/qmlsupport"

// Pictures of the session views on the main window: the login view at start (and with an
// error), the password change, the user information and a second-level approval.
TestCase {
    id: pictureCase
    PictureCheck { id: pictures; testCase: pictureCase }
    name: "SessionPictures"
    when: windowShown

    property var window: null

    QtObject {
        id: usersModel
        property int numberOfUsers: 3
    }
    QtObject {
        id: autoLogoutModel
        property var selectedValue: ({"id": "OFF", "value": "off"})
    }
    QtObject {
        id: policies
        property var autoLogoutOnInactivitySelectionModel: autoLogoutModel
        function checkNumberOfFailedAttempts() { return {"block": false, "pause": false, "pauseTime": 0, "attemptsLeft": 2} }
        function resetFailedAttemtsCounter() {}
    }
    QtObject {
        id: users
        property bool enabled: true
        property var users: usersModel
        property var policies: policies
        property string currentUser: "tech1"
        function loginUser(name, password) { return {"status": false, "extendedStatus": 4} }
        property bool loginBusy: false
        signal loginAnswered(var result)
        function startLogin(name, password) { loginAnswered(loginUser(name, password)); return true }
        function checkUserFailedAttempts(name) {}
        function logoutUser() { return {"status": true, "extendedStatus": 0} }
        function isPasswordPoliciesContainsLowerCaseLetter() { return true }
        function isPasswordPoliciesContainsCapitalLetter() { return true }
        function isPasswordPoliciesContainsNumbers() { return true }
        function isPasswordPoliciesContainsSpecialChar() { return false }
        function passwordPoliciesMinLength() { return 8 }
    }
    QtObject {
        id: session
        property bool logedIn: false
        property bool autoLogout: false
        function stopLogoutTimer() {}
        function checkPermission(name) { return true }
    }
    QtObject {
        id: approval
        property string operationName: "System database import"
        property int currentLevel: 2
        property bool isProcessing: false
        property string errorMessage: "You cannot approve this operation. Whoever started or already approved it cannot approve it again."
        property string username: "admin1"
        property string password: "secret"
        function submitApproval() {}
        function reset() {}
    }

    function save(name, expected) {
        tryCompare(stack(), "busy", false)
        pictures.shot(window.contentItem, name, expected)
    }

    function stack() { return findChild(window, "baseStackView") }

    function init() {
        CoreControllers.userManagement = users
        CoreControllers.sessionManager = session
        window = Qt.createComponent("qrc:/tessaro/qml/main.qml").createObject(null)
        waitForRendering(window.contentItem)
    }

    function cleanup() {
        window.destroy()
        CoreControllers.userManagement = null
        CoreControllers.sessionManager = null
    }

    function test_pictures() {
        tryCompare(stack().currentItem, "objectName", "loginView")
        const login = stack().currentItem
        save("loginView", { "title": "Login", "texts": ["To continue to your account", "User", "Password", "Login"] })
        login.userField.contentText = "tech1"
        login.passwordField.contentText = "wrong"
        login.apply()
        compare(login.passwordField.fieldError, "Incorrect password 2 attempts left")
        save("loginViewError", { "title": "Login", "texts": ["tech1", "Incorrect password 2 attempts left"] })

        // The pause after failed log-ins, in English and German.
        login.showPopup(login.waitText(287))
        tryVerify(function() { return login.messagePopup.opened })
        save("loginViewPause", { "texts": ["Too many failed log-ins!", "Please wait 287 seconds."] })
        login.messagePopup.close()
        verify(_catalogue.use("de_DE"))
        try {
            login.showPopup(login.waitText(287))
            tryVerify(function() { return login.messagePopup.opened })
            save("loginViewPause-de", { "texts": ["Zu viele fehlgeschlagene Anmeldungen!", "Bitte 287 Sekunden warten."] })
            login.messagePopup.close()
        } finally {
            verify(_catalogue.use("en_US"))
        }

        stack().clear()
        stack().push("qrc:/core/features/session/qml/ChangePasswd.qml")
        tryCompare(stack().currentItem, "objectName", "changePasswd")
        const change = stack().currentItem
        change.oldPasswd.contentText = "Temp#123"
        change.newPasswd.contentText = "abc"
        change.repeatPasswd.contentText = "abd"
        change.applyChange()
        save("changePasswd", { "title": "Change Password", "texts": ["Old Password", "New Password", "Length >= 8, Upper case, Number required.", "Repeat Password"] })

        stack().clear()
        stack().push("qrc:/core/features/session/qml/UserInfo.qml")
        tryCompare(stack().currentItem, "objectName", "userInfo")
        save("userInfo", {})

        stack().clear()
        stack().push("qrc:/core/components/ApproveCriticalOperation.qml",
                     {"controller": approval, "parentStackView": stack()})
        tryCompare(stack().currentItem, "objectName", "approveCriticalOperation")
        save("approveCriticalOperation", {})
    }
}
