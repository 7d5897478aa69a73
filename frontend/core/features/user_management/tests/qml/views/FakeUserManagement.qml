import QtQuick 2.15

// The user-management controller as the views see it: models from the fixture, every command
// recorded with its arguments, results set by the test.
QtObject {
    id: fake
    property bool enabled: false
    property bool refuseSwitchOff: false
    property string currentUser: ""
    property string currentUserUuid: "dddddddd-0000-1000-a000-000000000000"
    property var users: null
    property var roles: null
    property var permission: null
    property var policies: null
    property var calls: []
    property var results: ({})
    property var currentPermissions: []
    property var onAddRole: null
    property var onApplyPermissions: null

    onEnabledChanged: {
        calls = calls.concat([["enabled", enabled]])
        if (refuseSwitchOff && !enabled) enabled = true
    }

    function reset() { calls = []; results = {} }
    function named(name) { return calls.filter(function(c) { return c[0] === name }) }
    function result(name) { return results[name] !== undefined ? results[name] : {"status": true, "extendedStatus": 0} }
    function record(name, args) { calls = calls.concat([[name].concat(args)]); return result(name) }

    // Reads of the list, which becomes usersOnRefresh when a test gives one.
    property int refreshes: 0
    property var usersOnRefresh: null
    function refreshUserList() {
        refreshes++
        if (usersOnRefresh) users = usersOnRefresh
    }
    property int roleRefreshes: 0
    function refreshRoleList() { roleRefreshes++ }
    function lockUser(id) { return record("lockUser", [id]) }
    function unlockUser(id) { return record("unlockUser", [id]) }
    function addNewUser(name, fullName, role, password, email) { return record("addNewUser", [name, fullName, role, password, email]) }
    function updateUser(id, name, fullName, role, password, email, adminActivation) {
        return record("updateUser", [id, name, fullName, role, password, email, adminActivation])
    }
    function addNewRole(name) {
        const r = record("addNewRole", [name])
        if (r.status && onAddRole) onAddRole(name)
        return r
    }
    function removeRole(uuid, name) { return record("removeRole", [uuid, name]) }
    function applyPermissions(uuid) {
        const r = record("applyPermissions", [uuid])
        if (r.status && onApplyPermissions) onApplyPermissions(uuid)
        return r
    }
    function loginUser(name, password) {
        const r = record("loginUser", [name, password])
        if (r.status) currentUser = name
        return r
    }
    function updateRegistrationRules(uuid, autoLogin, a, b, c) { return record("updateRegistrationRules", [uuid, autoLogin, a, b, c]) }
    function updatePasswordRules(uuid, list, minIndex, maxIndex, validity, repetition) {
        return record("updatePasswordRules", [uuid, list, minIndex, maxIndex, validity, repetition])
    }
    function getCurrentUserPermissionsList() { return currentPermissions }
    function isPasswordPoliciesContainsLowerCaseLetter() { return false }
    function isPasswordPoliciesContainsCapitalLetter() { return false }
    function isPasswordPoliciesContainsNumbers() { return false }
    function isPasswordPoliciesContainsSpecialChar() { return false }
    function passwordPoliciesMinLength() { return 4 }
}
