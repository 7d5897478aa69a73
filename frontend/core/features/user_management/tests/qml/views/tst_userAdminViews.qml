import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0

// The user and role administration views over a stand-in controller with real list models.
Item {
    id: window
    width: 1024
    height: 600

    property bool isLoggedOut: true
    property bool isNewUser: false
    property string lastLoginUser: ""
    QtObject { id: mainWindow; property int loggedIn: 0; function userLoggedIn() { loggedIn++ } }
    Item { id: statusBarView; property alias currentLoginUser: userText; Text { id: userText } }
    QtObject { id: baseStackViewPopup; property bool opened: false; function open() { opened = true } }
    StackView { id: baseStackView; width: 10; height: 10 }

    FakeUserManagement { id: users }
    QtObject { id: auditTrail; property bool enabled: false }
    QtObject {
        id: session
        property bool logedIn: true
        property bool autoLogout: false
        property string sessionTimeString: ""
        property int timerStops: 0
        function stopLogoutTimer() { timerStops++ }
        function checkPermission(name) { return true }
    }
    QtObject { id: autoLogoutModel; property var selectedValue: ({"id": "10_MIN", "value": "10 min"}) }
    QtObject {
        id: policies
        property var autoLogoutOnInactivitySelectionModel: autoLogoutModel
        property int resets: 0
        function resetFailedAttemtsCounter() { resets++ }
    }
    StackView { id: mainStack; anchors.fill: parent }

    TestCase {
        name: "UserAdminViews"
        when: windowShown

        function standardRoles() {
            return _fixture.roles([{"name": "Admin", "predefined": true}, {"name": "Lab Technician", "predefined": true},
                                   {"name": "Guest", "predefined": true}, {"name": "Lab Tester", "predefined": false}])
        }
        function init() {
            users.reset()
            users.enabled = true
            users.refuseSwitchOff = false
            users.currentUserUuid = "dddddddd-0000-1000-a000-000000000000"
            users.policies = policies
            users.roles = standardRoles()
            users.onAddRole = null
            users.onApplyPermissions = null
            users.usersOnRefresh = null
            users.refreshes = 0
            users.permission = _fixture.permissions([{"uuid": "g1", "name": "Calibration",
                                                      "permissions": [{"uuid": "p1", "name": "Start Cal"}, {"uuid": "p2", "name": "History"}]}])
            users.users = _fixture.users([{"name": "admin1", "role": "Admin"}, {"name": "tech1", "role": "Lab Technician"},
                                          {"name": "tech2", "role": "Lab Technician", "blocked": true}])
            auditTrail.enabled = false
            session.logedIn = true
            baseStackView.clear()
            CoreControllers.userManagement = users
            CoreControllers.auditTrail = auditTrail
            CoreControllers.sessionManager = session
            users.reset()
        }
        function cleanup() {
            mainStack.clear()
            CoreControllers.userManagement = null
            CoreControllers.auditTrail = null
            CoreControllers.sessionManager = null
        }
        function open(name, properties) {
            mainStack.push("qrc:/core/features/user_management/qml/" + name + ".qml",
                           Object.assign({"mainStackView": mainStack}, properties || {}))
            const view = mainStack.currentItem
            verify(view, name)
            return view
        }
        function rowNamed(view, list, name) {
            return list.itemAtIndex(view.proxyModel.getProxyIndex(users.users.getIndexOfUserName(name)))
        }

        function test_firstAdministratorSwitchesUserManagementOn() {
            users.enabled = false
            users.users = _fixture.users([])
            const view = open("User")
            tryCompare(view.subViewStack, "depth", 2)
            const form = view.subViewStack.currentItem
            compare(form.objectName, "addUser")
            compare(form.selectedRole, "Admin")
            verify(!form.roleSelection.enabled)
            compare(form.passwordField.title, "Password")
            // The first administrator keeps the password: its editor asks for no temporary one.
            compare(form.passwordField.field.titleView, "Enter user password")
            form.userNameField.contentText = "admin1"
            form.completeNameField.contentText = "First Admin"
            form.passwordField.contentText = "Secret1"
            form.apply()
            compare(users.named("addNewUser")[0], ["addNewUser", "admin1", "First Admin", "Admin", "Secret1", ""])
            compare(users.enabled, true)
            compare(users.named("loginUser").length, 1)
            compare(session.logedIn, true)
            compare(policies.resets, 1)
            compare(statusBarView.currentLoginUser.text, "admin1")
            compare(view.subViewStack.depth, 1)
        }

        function test_duplicateNameMarksTheField() {
            const view = open("User")
            view.openAddUser()
            const form = view.subViewStack.currentItem
            compare(form.selectedRole, "Lab Technician")
            compare(form.passwordField.field.titleView, "Enter temporary password")
            users.results = {"addNewUser": {"status": false, "extendedStatus": 12}}
            form.userNameField.contentText = "tech1"
            form.completeNameField.contentText = "Tech One"
            form.passwordField.contentText = "Secret1"
            form.apply()
            compare(form.userNameField.fieldError, "Username (tech1) already exist!")
            compare(users.named("loginUser").length, 0)
            compare(view.subViewStack.depth, 2)
            users.results = {"addNewUser": {"status": false, "extendedStatus": 1}}
            form.userNameField.contentText = "tech9"
            form.apply()
            tryVerify(function() { return form.errorPopup.opened })
            compare(form.errorPopup.message, "Error while add user (tech9)")
            form.errorPopup.close()
        }

        function test_emptyFormIsRefusedWithoutACall() {
            const view = open("User")
            view.openAddUser()
            const form = view.subViewStack.currentItem
            form.apply()
            compare(form.userNameField.fieldError, "Input is empty.")
            compare(form.completeNameField.fieldError, "Input is empty.")
            compare(users.named("addNewUser").length, 0)
        }

        function test_ownRowHasNoLockAndLockedRowsNoEdit() {
            users.currentUserUuid = "u-admin1"
            const view = open("User")
            tryVerify(function() { return view.usersList.count === 3 && view.usersList.itemAtIndex(2) !== null })
            const own = rowNamed(view, view.usersList, "admin1")
            verify(!own.lockButton.visible)
            const blocked = rowNamed(view, view.usersList, "tech2")
            verify(blocked.lockButton.visible)
            verify(!blocked.editButton.isEnabled)
            // Unlocked before locked, then by name.
            compare(view.proxyModel.get(2).userName, "tech2")
        }

        // A user another client created since the last read is listed when the page opens.
        function test_openingTheUserPageReadsTheUsersAgain() {
            users.usersOnRefresh = _fixture.users([{"name": "admin1", "role": "Admin"}, {"name": "tech1", "role": "Lab Technician"},
                                                   {"name": "tech2", "role": "Lab Technician", "blocked": true},
                                                   {"name": "newcomer", "role": "Guest"}])
            const view = open("User")
            compare(users.refreshes, 1)
            tryVerify(function() { return view.usersList.count === 4 })
            tryVerify(function() { return rowNamed(view, view.usersList, "newcomer") !== null })
            compare(view.subViewStack.depth, 1)
        }

        // A text of megabytes in a row: cut and elided to one line left of the row's buttons,
        // and the row is listed like any other.
        function hugeTextFits(row, text, buttons) {
            const left = text.mapToItem(row, 0, 0).x
            verify(text.text.length <= text.longestShown, text.objectName)
            verify(text.truncated, text.objectName)
            verify(text.lineCount === 1, text.objectName)
            verify(text.height < row.height, text.objectName)
            verify(left + text.width <= buttons.mapToItem(row, 0, 0).x, text.objectName)
            verify(left + text.paintedWidth <= text.mapToItem(row, text.width, 0).x + 1, text.objectName)
        }
        function test_hugeNamesAreCutInTheirRows() {
            const huge = "x".repeat(8 << 20)
            users.roles = _fixture.roles([{"name": "Admin", "predefined": true}, {"name": huge, "predefined": false}])
            users.users = _fixture.users([{"name": "admin1", "role": "Admin"}, {"name": "hugerole", "role": huge},
                                          {"name": "n".repeat(3000), "role": "Admin"}])
            const userView = open("User")
            tryVerify(function() { return userView.usersList.count === 3 && userView.usersList.itemAtIndex(2) !== null })
            const holder = rowNamed(userView, userView.usersList, "hugerole")
            hugeTextFits(holder, findChild(holder, "roleText"), holder.lockButton)
            const longName = rowNamed(userView, userView.usersList, "n".repeat(3000))
            hugeTextFits(longName, findChild(longName, "userNameText"), longName.lockButton)
            mainStack.clear()

            const roleView = open("UserRoles")
            tryVerify(function() { return roleView.rolesList.count === 2 && roleView.rolesList.itemAtIndex(1) !== null })
            const row = roleView.rolesList.itemAtIndex(roleView.proxyModel.getProxyIndex(users.roles.getIndexOfRoleByName(huge)))
            hugeTextFits(row, findChild(row, "roleNameText"), row.deleteButton)
        }

        // An edit of another field sends the stored full name and e-mail whole, although the
        // fields take fewer characters; an edited field sends what it holds.
        function test_editKeepsLongStoredTextsWhole() {
            const longName = "L".repeat(2500)
            const longMail = "m".repeat(60) + "@example.com"
            users.users = _fixture.users([{"name": "admin1", "role": "Admin"},
                                          {"name": "longname", "role": "Lab Technician", "fullName": longName,
                                           "email": longMail}])
            const view = open("User")
            tryVerify(function() { return view.usersList.count === 2 })
            view.openEditUser(view.proxyModel.getProxyIndex(users.users.getIndexOfUserName("longname")))
            let form = view.subViewStack.currentItem
            compare(form.objectName, "addUser")
            verify(form.completeNameField.getText().length < longName.length)
            form.roleSelection.selectedItemIndex = form.roleNames.indexOf("Guest")
            form.apply()
            let sent = users.named("updateUser")[0]
            compare(sent[3].length, longName.length)
            compare(sent[3], longName)
            compare(sent[4], "Guest")
            compare(sent[6], longMail)

            users.reset()
            view.openEditUser(view.proxyModel.getProxyIndex(users.users.getIndexOfUserName("longname")))
            form = view.subViewStack.currentItem
            form.completeNameField.contentText = "Short Name"
            form.emailField.contentText = "a@b.de"
            form.apply()
            sent = users.named("updateUser")[0]
            compare(sent[3], "Short Name")
            compare(sent[6], "a@b.de")
        }

        function test_unlockingABlockedUserClearsBothMarks() {
            const view = open("User")
            tryVerify(function() { return view.usersList.count === 3 })
            view.lockButtonClicked(2)
            verify(view.confirmPopup.opened)
            compare(view.confirmPopup.message, "By pressing Ok, User (tech2) will be unlocked.")
            view.confirmPopup.okClicked()
            view.confirmPopup.close()
            compare(users.named("unlockUser")[0], ["unlockUser", "u-tech2"])
            const row = users.users.getIndexOfUser("u-tech2")
            verify(users.users.data(users.users.index(row, 0), 265) === false)
            verify(users.users.data(users.users.index(row, 0), 266) === false)
            // A refused lock shows its error and leaves the row.
            users.results = {"lockUser": {"status": false, "extendedStatus": 0}}
            view.lockButtonClicked(view.proxyModel.getProxyIndex(users.users.getIndexOfUserName("tech1")))
            view.confirmPopup.okClicked()
            view.confirmPopup.close()
            verify(view.errorPopup.opened)
            compare(view.errorPopup.message, "Error while update user (tech1)")
            view.errorPopup.close()
        }

        function test_lockKeepsTheHighlightOnItsUser() {
            const view = open("User")
            tryVerify(function() { return view.usersList.count === 3 })
            const tech1 = view.proxyModel.getProxyIndex(users.users.getIndexOfUserName("tech1"))
            view.usersList.currentIndex = tech1
            view.lockButtonClicked(tech1)
            view.confirmPopup.okClicked()
            view.confirmPopup.close()
            // Locked users sort last: the row moves, and the highlight goes with it.
            view.usersList.forceLayout()
            compare(view.proxyModel.get(2).userName, "tech1")
            compare(view.usersList.currentIndex, 2)
            // An edited user's row comes back with its new data; the highlight stays on it.
            const admin = view.proxyModel.getProxyIndex(users.users.getIndexOfUserName("admin1"))
            view.usersList.currentIndex = admin
            view.openEditUser(admin)
            compare(view.subViewStack.depth, 2)
            _fixture.refreshUser(users.users, "admin1")
            view.subViewStack.currentItem.close()
            tryCompare(view.subViewStack, "depth", 1)
            view.usersList.forceLayout()
            compare(view.proxyModel.get(view.usersList.currentIndex).userName, "admin1")
        }

        function test_switchOffLocksOnlyWhenTheBackendReadsOff_data() {
            return [{tag: "taken", refuse: false, locks: 3, shownOn: false},
                    {tag: "refused", refuse: true, locks: 0, shownOn: true}]
        }
        function test_switchOffLocksOnlyWhenTheBackendReadsOff(data) {
            users.refuseSwitchOff = data.refuse
            const view = open("EnableDisableUserManagement")
            view.pressSwitch()
            verify(view.confirmPopup.opened)
            compare(view.confirmPopup.message, "Do you really want to deactivate User Management?")
            view.confirmPopup.okClicked()
            view.confirmPopup.close()
            compare(users.named("lockUser").length, data.locks)
            compare(view.managementSwitch.state, data.shownOn)
        }

        // With the trail on only switching off is refused; switching on goes the usual way.
        function test_gxpModeRefusesOnlySwitchingOff_data() {
            return [{tag: "on", on: true, refused: true, asked: ""},
                    {tag: "off", on: false, refused: false, asked: "Do you really want to activate User Management?"}]
        }
        function test_gxpModeRefusesOnlySwitchingOff(data) {
            auditTrail.enabled = true
            users.enabled = data.on
            users.reset()
            const view = open("EnableDisableUserManagement")
            view.managementSwitch.clicked()
            compare(view.errorPopup.opened, data.refused)
            compare(view.confirmPopup.opened, !data.refused)
            if (data.refused)
                compare(view.errorPopup.message, "User Management cannot be disabled when\n in GxP mode")
            else
                compare(view.confirmPopup.message, data.asked)
            compare(users.named("enabled").length, 0)
            compare(view.managementSwitch.state, data.on)
            view.errorPopup.close()
            view.confirmPopup.close()
        }

        function test_reactivationUnlocksFirstThenSwitchesOn() {
            users.enabled = false
            users.users = _fixture.users([{"name": "admin1", "role": "Admin", "locked": true},
                                          {"name": "tech1", "role": "Lab Technician", "locked": true}])
            users.reset()
            const view = open("User")
            tryVerify(function() { return view.usersList.count === 1 })  // administrators only
            view.lockButtonClicked(0)
            view.passwordField.field.textEditPopup.close()
            view.reactivate("Secret1")
            const order = users.calls.map(function(c) { return c[0] })
            compare(order, ["updateUser", "unlockUser", "enabled"])
            compare(users.calls[0][7], true)
            compare(session.logedIn, false)
            compare(session.timerStops, 1)
            verify(baseStackViewPopup.opened)
            compare(baseStackView.currentItem.objectName, "loginView")
        }

        function test_refusedUnlockChangesNothingElse() {
            users.enabled = false
            users.users = _fixture.users([{"name": "admin1", "role": "Admin", "locked": true}])
            users.results = {"unlockUser": {"status": false, "extendedStatus": 16}}
            const view = open("User")
            tryVerify(function() { return view.usersList.count === 1 })
            view.lockButtonClicked(0)
            view.passwordField.field.textEditPopup.close()
            view.reactivate("Secret1")
            compare(users.enabled, false)
            verify(view.errorPopup.opened)
            compare(view.errorPopup.message, "Error while update user (admin1)")
            compare(baseStackView.depth, 0)
            view.errorPopup.close()
        }

        // A refused step of an administrator's activation says why, and user management stays off.
        function test_refusedReactivationStepSaysWhy_data() {
            return [{ tag: "new password", command: "updateUser", calls: ["updateUser"] },
                    { tag: "unlock", command: "unlockUser", calls: ["updateUser", "unlockUser"] }]
        }
        function test_refusedReactivationStepSaysWhy(data) {
            users.enabled = false
            users.users = _fixture.users([{"name": "admin1", "role": "Admin", "locked": true}])
            users.reset()
            users.results[data.command] = {"status": false, "extendedStatus": 14, "reason": "The password was used before."}
            const view = open("User")
            tryVerify(function() { return view.usersList.count === 1 })
            view.lockButtonClicked(0)
            view.passwordField.field.textEditPopup.close()
            view.reactivate("Secret1")
            compare(users.calls.map(function(c) { return c[0] }), data.calls)
            compare(users.enabled, false)
            verify(view.errorPopup.opened)
            compare(view.errorPopup.message, "Error while update user (admin1)\nThe password was used before.")
            compare(baseStackView.depth, 0)
            view.errorPopup.close()
        }

        function test_refusedLockSaysWhy() {
            users.results = {"lockUser": {"status": false, "extendedStatus": 1,
                                          "reason": "The database could not be read or written."}}
            const view = open("User")
            tryVerify(function() { return view.usersList.count === 3 })
            const tech1 = view.proxyModel.getProxyIndex(users.users.getIndexOfUserName("tech1"))
            view.lockButtonClicked(tech1)
            view.confirmPopup.okClicked()
            view.confirmPopup.close()
            verify(view.errorPopup.opened)
            compare(view.errorPopup.message, "Error while update user (tech1)\nThe database could not be read or written.")
            verify(!view.rowAt(tech1).locked)
            view.errorPopup.close()
        }

        function test_roleNameIsNormalisedAndDuplicatesRefusedWithoutACall() {
            const view = open("UserRoles")
            view.openAddRole()
            const form = view.subViewStack.currentItem
            compare(form.objectName, "addRoles")
            form.roleNameField.contentText = "lab tester"
            form.apply()
            compare(users.named("addNewRole").length, 0)
            verify(view.errorPopup.opened)
            compare(view.errorPopup.message, "Role (Lab Tester) already exist!")
            view.errorPopup.close()
            form.roleNameField.contentText = "quality team"
            users.results = {"addNewRole": {"status": false, "extendedStatus": 13}}
            form.apply()
            compare(users.named("addNewRole")[0], ["addNewRole", "Quality Team"])
            compare(view.errorPopup.message, "Role (Quality Team) already exist!")
            view.errorPopup.close()
        }

        function test_newRoleOpensItsEditorAndItsRow() {
            const view = open("UserRoles")
            tryVerify(function() { return view.rolesList.count === 4 })
            users.onAddRole = function(name) { _fixture.appendRole(users.roles, name) }
            view.openAddRole()
            const form = view.subViewStack.currentItem
            form.roleNameField.contentText = "analysts"
            form.apply()
            compare(users.named("addNewRole")[0], ["addNewRole", "Analysts"])
            tryCompare(view.subViewStack, "depth", 2)
            const editor = view.subViewStack.currentItem
            compare(editor.objectName, "EditRolePermissions")
            compare(editor.roleName, "Analysts")
            compare(editor.isSys, false)
            verify(!view.addingRole)
            // Predefined roles first, then by name: the new role sorts before "Lab Tester".
            compare(view.rolesList.currentIndex, 3)
            compare(view.proxyModel.get(3).roleName, "Analysts")
            // Saving its permissions gives the row its new version; back in the list it stays highlighted.
            users.onApplyPermissions = function(uuid) { _fixture.refreshRole(users.roles, "Analysts") }
            editor.apply()
            compare(users.named("applyPermissions")[0], ["applyPermissions", "r-Analysts"])
            tryCompare(view.subViewStack, "depth", 1)
            view.rolesList.forceLayout()
            compare(view.rolesList.currentIndex, 3)
            compare(view.proxyModel.get(view.rolesList.currentIndex).roleName, "Analysts")
        }

        function test_roleDeletionRefusals() {
            const view = open("UserRoles")
            tryVerify(function() { return view.rolesList.count === 4 })
            tryVerify(function() { return view.rolesList.itemAtIndex(3) !== null })
            verify(!view.rolesList.itemAtIndex(0).deleteButton.visible)
            verify(view.rolesList.itemAtIndex(3).deleteButton.visible)
            users.results = {"removeRole": {"status": false, "extendedStatus": 21}}
            view.deleteClicked(3)
            compare(view.confirmPopup.message, "By pressing Ok, role (Lab Tester) will be deleted.")
            view.confirmPopup.okClicked()
            view.confirmPopup.close()
            compare(users.named("removeRole")[0], ["removeRole", "r-Lab Tester", "Lab Tester"])
            compare(view.errorPopup.message, "Role (Lab Tester) is used by the user")
            view.errorPopup.close()
        }

        function test_predefinedRoleIsReadOnly() {
            const view = open("UserRoles")
            tryVerify(function() { return view.rolesList.count === 4 })
            view.openPermissions(view.roleAt(0))
            const editor = view.subViewStack.currentItem
            verify(editor.isSys)
            tryVerify(function() { return editor.permissionList.count === 3 })
            verify(!editor.permissionList.itemAtIndex(1).enabled)
            editor.close()
            compare(view.subViewStack.depth, 1)
        }

        function test_editorSendsTheCheckedTree() {
            const view = open("UserRoles")
            tryVerify(function() { return view.rolesList.count === 4 })
            view.openPermissions(view.roleAt(3))
            const editor = view.subViewStack.currentItem
            tryVerify(function() { return editor.permissionList.count === 3 })
            editor.toggled(0, true, true)
            verify(users.permission.data(users.permission.index(2, 0), 259))
            editor.apply()
            compare(users.named("applyPermissions")[0], ["applyPermissions", "r-Lab Tester"])
            compare(view.subViewStack.depth, 1)
        }
    }
}
