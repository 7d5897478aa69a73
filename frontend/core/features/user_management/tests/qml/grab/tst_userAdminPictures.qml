import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "../views"
import "../../../../../tests/qmlsupport"

// Pictures of the administration, policy, audit-trail and API-access views at 1024 x 600.
TestCase {
    id: test
    PictureCheck { id: pictures; testCase: test }
    name: "UserAdminPictures"
    when: windowShown

    property var window: null
    FakeUserManagement { id: users }
    FakePolicies { id: policies }
    QtObject { id: session; function checkPermission(name) { return true } }
    ListModel { id: rows }
    QtObject {
        id: audit
        property bool enabled: true
        property int pageNumber: 1
        property int maxPageNumber: 2
        readonly property int numberOfResultsPerPage: 100
        property var results: rows
        function filterListByDate(options) {}
        function getMaxNumberOfResults() { return 130 }
        function goToNextPage() {}
        function goToPreviousPage() {}
        function activateAuditTrailSettings() { return {"message": "", "status": true} }
    }
    QtObject {
        id: api
        property var extra: []
        function accessesForUser(uuid) {
            return [{"access_id": "a1", "name": "lims-export", "created_at": "", "permissions": []},
                    {"access_id": "a2", "name": "dashboard", "created_at": "", "permissions": []}].concat(extra)
        }
        function accessInfo(id, uuid) {
            return {"success": true, "name": "lims-export", "raw_secret": "kv_3f9a61c2d8e04b7f",
                    "permissions": ["VEX Sensor Manager API", "API Log Export"]}
        }
        function canCreateAccess() { return true }
        function assignablePermissionNames() { return ["VEX Sensor Manager API", "API Log Export"] }
        function isPermissionMandatory(name) { return name === "VEX Sensor Manager API" }
    }
    Component {
        id: windowComponent
        Window {
            width: 1024
            height: 600
            visible: true
            color: "white"
            property alias stack: stackView
            property var _apiAccessController: api
            StackView { id: stackView; anchors.fill: parent }
        }
    }

    function save(folder, name, item, expected) {
        const dir = _fixture.artifactsDir(folder)
        verify(dir !== "", "KORVANE_TEST_ARTIFACTS is set")
        pictures.shot(item || window.contentItem, name, expected, dir)
    }
    function show(url, properties) {
        window.stack.clear()
        window.stack.push(url, Object.assign({"parentStackView": window.stack, "mainStackView": window.stack}, properties || {}))
        waitForRendering(window.contentItem)
        return window.stack.currentItem
    }

    function initTestCase() {
        users.enabled = true
        users.currentUser = "admin1"
        users.currentUserUuid = "u-admin1"
        users.policies = policies
        users.currentPermissions = [{"name": "VEX Sensor Manager API"}, {"name": "API Log Export"}]
        users.roles = _fixture.roles([{"name": "Admin", "predefined": true}, {"name": "Lab Technician", "predefined": true},
                                      {"name": "Guest", "predefined": true}, {"name": "Lab Tester", "predefined": false}])
        users.permission = _fixture.permissions([
            {"uuid": "g1", "name": "Calibration", "permissions": [{"uuid": "p1", "name": "Start Cal"}, {"uuid": "p2", "name": "Cal settings"}]},
            {"uuid": "g2", "name": "Data", "permissions": [{"uuid": "p3", "name": "History"}, {"uuid": "p4", "name": "Audit Trail"}]}])
        users.users = _fixture.users([{"name": "admin1", "role": "Admin", "fullName": "Ada Admin"},
                                      {"name": "tech1", "role": "Lab Technician", "fullName": "Tom Tech"},
                                      {"name": "tech2", "role": "Lab Tester", "locked": true}])
        for (let i = 0; i < 12; ++i)
            rows.append({"id": String(130 - i), "date": "2026-03-07 10:1" + (i % 10) + ":00", "user": i % 3 ? "admin1" : "System User",
                         "item": i % 4 ? "User Management" : "Device started", "event": ["Login", "Role Changed", "User Created", "Started"][i % 4],
                         "details": i % 4 ? "successful" : "", "comment": "", "detailsModel": [], "opensDetails": i % 4 !== 0})
        CoreControllers.userManagement = users
        CoreControllers.sessionManager = session
        CoreControllers.auditTrail = audit
        window = windowComponent.createObject(null)
        waitForRendering(window.contentItem)
    }
    function cleanupTestCase() {
        window.destroy()
        CoreControllers.userManagement = null
        CoreControllers.sessionManager = null
        CoreControllers.auditTrail = null
    }

    function test_userManagementPictures() {
        let view = show("qrc:/core/features/user_management/qml/UserManagementView.qml")
        save("user_management", "userManagementView", null, { "title": "User management", "texts": ["Enable / Disable", "User roles", "Policies"] })
        save("user_management", "enableDisableUserManagement", null, { "title": "User management", "texts": ["User Management", "on"] })
        view.switchToTab(1)
        waitForRendering(window.contentItem)
        save("user_management", "user", null, { "title": "User management", "texts": ["Available users", "admin1", "Lab Technician"] })
        view = show("qrc:/core/features/user_management/qml/User.qml")
        view.openAddUser()
        save("user_management", "addUser", null, { "title": "New user", "texts": ["Username *", "Complete Name *", "Temp password *"] })
        view = show("qrc:/core/features/user_management/qml/UserRoles.qml")
        save("user_management", "userRoles", null, { "title": "Roles", "texts": ["Admin", "Lab Tester"] })
        view.openAddRole()
        save("user_management", "addRoles", null, { "title": "New role", "texts": ["Role name"] })
        view = show("qrc:/core/features/user_management/qml/EditRolePermissions.qml", {"roleName": "Lab Tester", "roleUuid": "r-Lab Tester"})
        users.permission.setRolePermission([{"uuid": "p1"}, {"uuid": "p2"}, {"uuid": "p3"}])
        save("user_management", "editRolePermissions", null, { "title": "Edit role permissions", "texts": ["Role name: Lab Tester", "Start Cal", "Audit Trail"] })
        view = show("qrc:/core/features/user_management/qml/Policies.qml")
        save("user_management", "policies", null, { "texts": ["Registration rules", "Local password rules"] })
        view.open("qrc:/core/features/user_management/qml/PoliciesRegistrationRules.qml")
        save("user_management", "policiesRegistrationRules", null, { "title": "Registration rules", "texts": ["Auto. logout on inactivity after:", "10 min  \u00BB", "After max. failed attempts:"] })
        view.subViewStack.pop()
        view.open("qrc:/core/features/user_management/qml/PoliciesLocalPasswordRules.qml")
        save("user_management", "policiesLocalPasswordRules", null, { "title": "Local password rules", "texts": ["Password property:", "Lower case letter, Capital letter  \u00BB", "Repetition:"] })
    }

    // The first administrator keeps the password it is given: its editor asks for no temporary one.
    function test_firstAdministratorPasswordEditor_data() {
        return [{ tag: "en", language: "en_US", suffix: "", title: "Enter user password", caption: "Password" },
                { tag: "de", language: "de_DE", suffix: "-de", title: "Benutzerpasswort eingeben", caption: "Passwort" }]
    }
    function test_firstAdministratorPasswordEditor(data) {
        const saved = users.users
        users.users = _fixture.users([])
        verify(_catalogue.use(data.language))
        // As high as the panel's page area above the status bar.
        window.height = 552
        try {
            const form = show("qrc:/core/features/user_management/qml/AddUser.qml")
            const footer = findChild(form, "applyButton")
            verify(form.passwordField.mapToItem(null, 0, form.passwordField.height).y <= footer.mapToItem(null, 0, 0).y,
                   "the password above the footer")
            save("user_management", "addFirstAdministrator" + data.suffix, null, { "texts": [data.caption] })
            const field = form.passwordField.field
            mouseClick(field, 100, field.height - 20)
            tryCompare(field.textEditPopup, "opened", true)
            compare(field.textEditPopup.currentContentTitle, data.title)
            save("user_management", "addFirstAdministratorPassword" + data.suffix, null, { "texts": [data.title] })
            field.textEditPopup.cancelTextEdit()
            tryCompare(field.textEditPopup, "visible", false)
        } finally {
            verify(_catalogue.use("en_US"))
            users.users = saved
            window.height = 600
        }
    }

    // The page over the home screen while the backend has not said whether a log-in is needed.
    function test_backendWaitPage_data() {
        return [{ tag: "en", language: "en_US", suffix: "", texts: ["Waiting for the backend", "the backend does not answer."] },
                { tag: "de", language: "de_DE", suffix: "-de", texts: ["Warte auf das Backend", "Das Backend antwortet nicht."] }]
    }
    function test_backendWaitPage(data) {
        verify(_catalogue.use(data.language))
        try {
            show("qrc:/core/features/session/qml/BackendWaitView.qml")
            save("user_management", "backendWait" + data.suffix, null, { "texts": data.texts })
        } finally {
            verify(_catalogue.use("en_US"))
        }
    }

    // With the audit trail on the switch refuses switching off and asks before switching on.
    function test_switchWithTheTrailOn_data() {
        return [{ tag: "off-en", language: "en_US", on: true, name: "userManagementSwitchOffRefused",
                  texts: ["User Management cannot be disabled when\n in GxP mode"] },
                { tag: "off-de", language: "de_DE", on: true, name: "userManagementSwitchOffRefused-de",
                  texts: ["Die Benutzerverwaltung kann im\n GxP-Modus nicht deaktiviert werden"] },
                { tag: "on-en", language: "en_US", on: false, name: "userManagementSwitchOnAsked",
                  texts: ["Do you really want to activate User Management?"] },
                { tag: "on-de", language: "de_DE", on: false, name: "userManagementSwitchOnAsked-de",
                  texts: ["Benutzerverwaltung wirklich aktivieren?"] }]
    }
    function test_switchWithTheTrailOn(data) {
        users.enabled = data.on
        verify(_catalogue.use(data.language))
        try {
            const view = show("qrc:/core/features/user_management/qml/EnableDisableUserManagement.qml")
            view.managementSwitch.clicked()
            const popup = data.on ? view.errorPopup : view.confirmPopup
            tryCompare(popup, "opened", true)
            compare(popup.message, data.texts[0])
            save("user_management", data.name, null, { "texts": data.texts })
            popup.close()
        } finally {
            verify(_catalogue.use("en_US"))
            users.enabled = true
        }
    }

    // A refused step of an administrator's activation, with its reason, in English and in German.
    function test_refusedReactivation_data() {
        return [{ tag: "en", language: "en_US", suffix: "", texts: ["Error while update user (admin1)", "The password was used before."] },
                { tag: "de", language: "de_DE", suffix: "-de",
                  texts: ["Fehler beim Aktualisieren des Benutzers (admin1)", "Das Passwort wurde bereits verwendet."] }]
    }
    function test_refusedReactivation(data) {
        const saved = users.users
        users.enabled = false
        users.users = _fixture.users([{"name": "admin1", "role": "Admin", "locked": true}])
        users.results = {"updateUser": {"status": false, "extendedStatus": 14, "reason": data.texts[1]}}
        verify(_catalogue.use(data.language))
        try {
            const view = show("qrc:/core/features/user_management/qml/User.qml")
            view.lockButtonClicked(0)
            view.passwordField.field.textEditPopup.close()
            view.reactivate("Secret1")
            tryCompare(view.errorPopup, "opened", true)
            save("user_management", "userReactivationRefused" + data.suffix, null, { "texts": data.texts })
            view.errorPopup.close()
        } finally {
            verify(_catalogue.use("en_US"))
            users.results = {}
            users.users = saved
            users.enabled = true
        }
    }

    // The approval's refusals in the pause after failed log-ins and by the wrong password that
    // blocks, as the controller words them, in English and in German.
    QtObject {
        id: approval
        property string operationName: "System database import"
        property int currentLevel: 1
        property bool isProcessing: false
        property string errorMessage: ""
        property string username: "tech1"
        property string password: ""
        function submitApproval() {}
        function reset() {}
    }
    function test_approvalRefusals_data() {
        const paused = ["T_Approver_waits_VAR1_seconds", "After failed log-ins this user can approve again in %1 seconds."]
        const blocked = ["T_Approver_blocked_by_wrong_password", "Wrong password: this user is now blocked and cannot approve."]
        return [{ tag: "paused", language: "en_US", name: "approvalPaused", text: paused,
                  shown: "After failed log-ins this user can approve again in 287 seconds." },
                { tag: "paused-de", language: "de_DE", name: "approvalPaused-de", text: paused,
                  shown: "Nach Fehlversuchen kann dieser Benutzer erst in 287 Sekunden wieder freigeben." },
                { tag: "blocked", language: "en_US", name: "approvalBlockedNow", text: blocked,
                  shown: "Wrong password: this user is now blocked and cannot approve." },
                { tag: "blocked-de", language: "de_DE", name: "approvalBlockedNow-de", text: blocked,
                  shown: "Falsches Passwort: Dieser Benutzer ist jetzt blockiert und kann nicht freigeben." }]
    }
    function test_approvalRefusals(data) {
        verify(_catalogue.use(data.language))
        try {
            approval.errorMessage = qsTranslate("ApproveCriticalOperationController", data.text[0], data.text[1]).replace("%1", 287)
            compare(approval.errorMessage, data.shown)
            show("qrc:/core/components/ApproveCriticalOperation.qml", {"controller": approval})
            tryCompare(window.stack.currentItem, "objectName", "approveCriticalOperation")
            save("user_management", data.name, null, { "texts": [data.shown] })
        } finally {
            verify(_catalogue.use("en_US"))
            approval.errorMessage = ""
        }
    }

    // German items and events, as the controller gives them, in their cells.
    function test_auditTrailGermanPicture() {
        const english = []
        for (let i = 0; i < rows.count; ++i) english.push([rows.get(i).item, rows.get(i).event])
        const german = [["Benutzerverwaltung", "Anmeldung"], ["Kalibriereinstellungen", "Kalibriereinstellungen aktualisiert"],
                        ["Audit-Trail-Aktivierung", "Audit-Trail"], ["Datenimport/-export", "Puffersatzversion erstellt"]]
        for (let i = 0; i < rows.count; ++i) {
            rows.setProperty(i, "item", german[i % 4][0])
            rows.setProperty(i, "event", german[i % 4][1])
        }
        verify(_catalogue.use("de_DE"))
        try {
            show("qrc:/core/features/audit_trail/qml/AuditTrailView.qml")
            save("audit_trail", "auditTrailView-de", null, { "texts": ["Benutzerverwaltung", "Kalibriereinstellungen"] })
        } finally {
            verify(_catalogue.use("en_US"))
            for (let i = 0; i < rows.count; ++i) {
                rows.setProperty(i, "item", english[i][0])
                rows.setProperty(i, "event", english[i][1])
            }
        }
    }

    // An older entry's unbroken texts stay in their columns, and its details page shows a
    // shortened value whole with its marker and the pairs the backend left out, in both languages.
    function test_oversizedEntryPictures() {
        const unbroken = "n".repeat(1024) + " [shortened: 20971520 bytes stored]"
        const languages = [
            {"code": "en_US", "suffix": "", "leftOut": "Details Left Out", "part": "1398000 of 1400000", "texts": ["Device started"]},
            {"code": "de_DE", "suffix": "-de", "leftOut": "Ausgelassene Details", "part": "1398000 von 1400000", "texts": ["Benutzerverwaltung"]}]
        const item = "\u00E4".repeat(300)
        // The table cuts both after two lines, broken within the word; the details, cut to the
        // table's longest text first.
        pictures.mayElide = [item, unbroken.substring(0, 499) + "\u2026"]
        for (const language of languages) {
            verify(_catalogue.use(language.code))
            rows.insert(0, {"id": "131", "date": "2026-03-07 10:12:00", "user": "admin1", "item": item,
                            "event": "Login", "details": unbroken, "comment": "-", "opensDetails": true, "detailsModel": []})
            try {
                const view = show("qrc:/core/features/audit_trail/qml/AuditTrailView.qml")
                save("audit_trail", "auditTrailViewUnbroken" + language.suffix, null, {})
                // Scrolled sideways to the details and comment columns.
                const sideways = findChild(view, "auditTable").parent.parent
                sideways.contentX = sideways.contentWidth - sideways.width
                save("audit_trail", "auditTrailViewUnbrokenDetails" + language.suffix, null, {})
                view.rowTapped({"id": "131", "item": language.texts[0], "event": "Login", "date": "2026-03-07 10:12:00",
                                "user": "admin1", "comment": "-", "opensDetails": true,
                                "detailsModel": [{"name": language.leftOut, "value": language.part + " [shortened: 42000000 bytes stored]"},
                                                 {"name": "User ID", "value": unbroken}]})
                save("audit_trail", "detailsScreenViewShortened" + language.suffix, null,
                     { "texts": [language.leftOut, "bytes stored]"] })
                findChild(window.contentItem, "detailsList").positionViewAtEnd()
                save("audit_trail", "detailsScreenViewShortenedEnd" + language.suffix, null,
                     { "texts": ["[shortened: 20971520 bytes stored]"] })
            } finally {
                rows.remove(0)
                verify(_catalogue.use("en_US"))
            }
        }
        pictures.mayElide = []
    }

    function test_auditTrailPictures() {
        let view = show("qrc:/core/features/audit_trail/qml/AuditTrailView.qml")
        save("audit_trail", "auditTrailView", null, { "title": "Audit Trail", "texts": ["2026-03-07 10:10:00", "Device started", "User Management", "Role Changed"] })
        const cell = view.cells()[1]
        cell.advance()
        save("audit_trail", "tableHeaderCell", view, { "texts": ["ID", "Date", "User"] })
        view.dateFilterPopup.open()
        tryVerify(function() { return view.dateFilterPopup.opened })
        save("audit_trail", "dateFilterPopup", null, { "texts": ["Select time interval"] })
        view.dateFilterPopup.close()
        view.rowTapped({"id": "129", "item": "User Management", "event": "Role Changed", "date": "2026-03-07 10:11:00",
                        "user": "admin1", "comment": "", "opensDetails": true,
                        "detailsModel": [{"name": "Role Name", "value": "Lab Tester"}, {"name": "New Role Version", "value": "2"},
                                         {"name": "Role UUID", "value": "r-Lab Tester"}, {"name": "Comment", "value": "-"}]})
        save("audit_trail", "detailsScreenView", null, { "texts": ["Role Changed", "Lab Tester", "r-Lab Tester"] })
        audit.enabled = false
        view = show("qrc:/core/features/settings/qml/DeviceManagementView.qml")
        save("audit_trail", "deviceManagementView", null, { "texts": ["Device Settings", "Audit Trail"] })
        view.openAuditTrail()
        tryVerify(function() { return view.activationPopup.opened })
        save("audit_trail", "auditTrailActivationPopup", null, {})
        view.activationPopup.close()
        audit.enabled = true
    }

    function test_apiAccessPictures() {
        let view = show("qrc:/core/features/api_access/qml/ApiAccessView.qml")
        save("api_access", "apiAccessView", null, { "title": "API Access", "texts": ["Create token", "lims-export", "dashboard"] })
        view = show("qrc:/core/features/api_access/qml/ApiAccessListView.qml")
        save("api_access", "apiAccessListView", null, { "title": "API Access", "texts": ["lims-export", "dashboard"] })
        view.openAdd()
        save("api_access", "addApiAccess", null, { "title": "New API secret", "texts": ["Secret name *", "Permissions *", "VEX Sensor Manager API (required)"] })
        view.openInfo({"access_id": "a1", "name": "lims-export"})
        save("api_access", "apiAccessInfo", null, { "title": "lims-export", "texts": ["Secret name:", "Permissions:", "Secret value:"] })
    }

    // On a German screen the predefined roles and the permissions show their German names; the
    // stored names stay as they are.
    function test_storedNamesInGerman() {
        verify(_catalogue.use("de_DE"))
        try {
            let view = show("qrc:/core/features/user_management/qml/User.qml")
            save("user_management", "user-de", null, { "texts": ["admin1", "Labortechniker"] })
            view.openAddUser()
            save("user_management", "addUser-de", null, { "texts": ["Labortechniker"] })
            view = show("qrc:/core/features/user_management/qml/UserRoles.qml")
            save("user_management", "userRoles-de", null, { "texts": ["Admin", "Gast", "Labortechniker", "Lab Tester"] })
            view = show("qrc:/core/features/user_management/qml/EditRolePermissions.qml", {"roleName": "Guest", "roleUuid": "r-Guest", "isSys": true})
            save("user_management", "editRolePermissions-de", null, { "texts": ["Rollenname: Gast"] })
            view = show("qrc:/core/features/api_access/qml/ApiAccessListView.qml")
            view.openAdd()
            save("api_access", "addApiAccess-de", null, { "texts": ["VEX-Sensor-Manager-API (erforderlich)", "API-Protokollexport"] })
            view.openInfo({"access_id": "a1", "name": "lims-export"})
            save("api_access", "apiAccessInfo-de", null, { "texts": ["VEX-Sensor-Manager-API, API-Protokollexport"] })
        } finally {
            verify(_catalogue.use("en_US"))
        }
    }

    // A secret named with the longest name the backend stores: its row elides the name before its
    // delete and info buttons, in English and in German.
    function test_longSecretName_data() {
        return [{ tag: "en", language: "en_US", suffix: "" }, { tag: "de", language: "de_DE", suffix: "-de" }]
    }
    function test_longSecretName(data) {
        const longName = "Laboratory export ".repeat(112).substring(0, 2000)
        api.extra = [{"access_id": "a3", "name": longName, "created_at": "", "permissions": []}]
        // The list cuts the name to its longest text, then elides it.
        pictures.mayElide = [longName.substring(0, 499) + "\u2026"]
        verify(_catalogue.use(data.language))
        try {
            show("qrc:/core/features/api_access/qml/ApiAccessListView.qml")
            save("api_access", "apiAccessListViewLongName" + data.suffix, null, { "texts": ["lims-export", "Laboratory export"] })
        } finally {
            verify(_catalogue.use("en_US"))
            pictures.mayElide = []
            api.extra = []
        }
    }
}
