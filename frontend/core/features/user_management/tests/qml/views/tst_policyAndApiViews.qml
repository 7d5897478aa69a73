import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0

// The policy pages over the policy selection models' stand-ins, and the API-access views over a
// stand-in of their controller.
Item {
    id: window
    width: 1024
    height: 600

    FakeUserManagement { id: users }
    QtObject {
        id: session
        property bool autoLogout: false
        property string sessionTimeString: ""
        function checkPermission(name) { return true }
    }
    // A selection model as the policies object holds them: rows of {"id", "value"} and a selection.
    component PolicyModel: QtObject {
        property var rows: []
        property int selectedIndex: 0
        readonly property var selectedValue: selectedIndex >= 0 && selectedIndex < rows.length ? rows[selectedIndex] : null
        function setSelectedIndex(index) { selectedIndex = index }
        function rowCount() { return rows.length }
        function index(row, column) { return row }
        function data(row) { return rows[row] }
    }
    function pairs(list) { return list.map(function(p) { return {"id": p[0], "value": p[1]} }) }
    PolicyModel { id: autoLogout; rows: pairs([["OFF", "off"], ["10_MIN", "10 min"]]) }
    PolicyModel { id: attempts; rows: pairs([["OFF", "off"], ["3", "3"]]) }
    PolicyModel { id: afterMax; rows: pairs([["10_SEC", "10 s"], ["USER_BLOCKED", "blocked"]]) }
    PolicyModel { id: validity; rows: pairs([["OFF", "off"], ["30_DAYS", "30 days"]]) }
    PolicyModel { id: repetition; rows: pairs([["OFF", "off"], ["3", "3"]]) }
    PolicyModel { id: minLength; rows: ["4", "8"] }
    QtObject {
        id: properties
        signal modelReset()
        property var rows: [{"name": {"id": "LOWER_CASE_LETTER", "text": "Lower case letter"}, "value": true},
                            {"name": {"id": "NUMBERS", "text": "Numbers"}, "value": false}]
        function rowCount() { return rows.length }
        function index(row, column) { return row }
        function data(row) { return rows[row] }
    }
    QtObject {
        id: policies
        property var autoLogoutOnInactivitySelectionModel: autoLogout
        property var failedAttemtsSelectionModel: attempts
        property var afterMaxFailedAttemtsSelectionModel: afterMax
        property var passwordValiditySelectionModel: validity
        property var repetionSelectionModel: repetition
        property var minLengthSelectionModel: minLength
        property var passwordPropertyModel: properties
    }
    QtObject {
        id: api
        property bool allowed: true
        property var accesses: [{"access_id": "a1", "name": "lims", "created_at": "", "permissions": ["VEX Sensor Manager API"]}]
        property var infoResult: ({"success": true, "name": "lims", "raw_secret": "s3cr3t", "permissions": ["VEX Sensor Manager API", "API Log Export"]})
        property var createResult: ({"success": true, "raw_secret": "new-secret"})
        property var calls: []
        function accessesForUser(uuid) { calls = calls.concat([["list", uuid]]); return accesses }
        function createAccess(uuid, name, permissions) { calls = calls.concat([["create", uuid, name, permissions]]); return createResult }
        function accessInfo(id, uuid) { calls = calls.concat([["info", id, uuid]]); return infoResult }
        function revokeAccess(id, uuid) { calls = calls.concat([["revoke", id, uuid]]); return {"success": true} }
        function canCreateAccess() { return allowed }
        function assignablePermissionNames() { return ["VEX Sensor Manager API", "API Log Export"] }
        function isPermissionMandatory(name) { return name === "VEX Sensor Manager API" }
    }
    property var _apiAccessController: api
    StackView { id: stack; anchors.fill: parent }
    // As wide as a page beside the settings menu.
    StackView { id: pageStack; width: 724; height: 552 }

    TestCase {
        name: "PolicyAndApiViews"
        when: windowShown

        function init() {
            users.reset()
            users.enabled = true
            users.currentUserUuid = "u-admin1"
            users.currentPermissions = [{"name": "VEX Sensor Manager API"}]
            users.policies = policies
            for (const m of [autoLogout, attempts, afterMax, validity, repetition, minLength]) m.selectedIndex = 0
            CoreControllers.userManagement = users
            CoreControllers.sessionManager = session
            session.autoLogout = false
            api.calls = []
            api.accesses = [{"access_id": "a1", "name": "lims", "created_at": "", "permissions": ["VEX Sensor Manager API"]}]
            api.infoResult = {"success": true, "name": "lims", "raw_secret": "s3cr3t", "permissions": ["VEX Sensor Manager API", "API Log Export"]}
            users.reset()
        }
        function cleanup() {
            stack.clear()
            CoreControllers.userManagement = null
            CoreControllers.sessionManager = null
        }
        function push(url, properties) {
            stack.push(url, Object.assign({"parentStackView": stack}, properties || {}))
            return stack.currentItem
        }

        function test_selectionBoxesStayOnThePage_data() {
            return [{tag: "registration rules", url: "PoliciesRegistrationRules.qml",
                     boxes: ["autoLogoutSelection", "failedAttemptsSelection", "afterMaxSelection"]},
                    {tag: "password rules", url: "PoliciesLocalPasswordRules.qml",
                     boxes: ["passwordPropertyBox", "minLengthSelection", "validitySelection", "repetitionSelection"]}]
        }
        function test_selectionBoxesStayOnThePage(data) {
            pageStack.push("qrc:/core/features/user_management/qml/" + data.url, {"parentStackView": pageStack})
            const view = pageStack.currentItem
            tryCompare(pageStack, "busy", false)
            for (const name of data.boxes) {
                const holder = findChild(view, name)
                verify(holder, name)
                const box = holder.objectName === "passwordPropertyBox" ? holder : findChild(holder, "selectionBox")
                const right = box.mapToItem(view, box.width, 0).x
                verify(right <= view.width - 20, name + " ends at " + right + " on a page " + view.width + " wide")
            }
            const caption = findChild(view, "passwordPropertyCaption")
            if (caption) {
                const box = findChild(view, "passwordPropertyBox")
                const end = caption.mapToItem(view, Math.min(caption.width, caption.implicitWidth), 0).x
                verify(end <= box.mapToItem(view, 0, 0).x, "the caption runs under its box")
            }
            pageStack.clear()
        }

        function test_selectionsArePendingUntilApply() {
            stack.push("qrc:/core/features/user_management/qml/PoliciesRegistrationRules.qml")
            const view = push("qrc:/core/features/user_management/qml/PoliciesRegistrationRules.qml")
            verify(!view.afterMaxSelection.enabled, "after-max is off while failed attempts are OFF")
            view.autoLogoutSelection.selectedItemIndex = 1
            compare(autoLogout.selectedIndex, 0)
            view.autoLogoutSelection.selectionPopup.cancelClicked()
            compare(view.autoLogoutSelection.pendingIndex, 0)
            view.autoLogoutSelection.selectedItemIndex = 1
            view.failedAttemptsSelection.selectedItemIndex = 1
            view.apply()
            compare(autoLogout.selectedIndex, 1)
            compare(users.named("updateRegistrationRules")[0], ["updateRegistrationRules", "u-admin1", false, "10_MIN", "3", "10_SEC"])
            compare(session.autoLogout, true)
            compare(session.sessionTimeString, "10_MIN")
            compare(stack.depth, 1)
        }

        function tapEntry(selection, index) {
            const box = findChild(selection, "selectionBox")
            mouseClick(box)
            tryVerify(function() { return selection.selectionPopup.opened })
            const entry = findChild(selection.selectionPopup.listView, "selectionItem" + index)
            verify(entry, "entry " + index)
            mouseClick(entry)
            tryVerify(function() { return !selection.selectionPopup.opened })
        }

        // Failed attempts and what follows them are chosen by taps in one visit, before Apply.
        function test_failedAttemptsPairInOneVisit() {
            stack.push("qrc:/core/features/user_management/qml/PoliciesRegistrationRules.qml")
            const view = push("qrc:/core/features/user_management/qml/PoliciesRegistrationRules.qml")
            tryCompare(stack, "busy", false)
            verify(!view.afterMaxSelection.enabled)
            tapEntry(view.failedAttemptsSelection, 1)
            compare(attempts.selectedIndex, 0, "nothing written before Apply")
            verify(view.afterMaxSelection.enabled)
            tapEntry(view.afterMaxSelection, 1)
            compare(view.afterMaxSelection.pendingIndex, 1)
            tapEntry(view.failedAttemptsSelection, 0)
            verify(!view.afterMaxSelection.enabled, "OFF again disables it")
            tapEntry(view.failedAttemptsSelection, 1)
            view.apply()
            compare(users.named("updateRegistrationRules")[0], ["updateRegistrationRules", "u-admin1", false, "OFF", "3", "USER_BLOCKED"])
            compare(afterMax.selectedIndex, 1)
        }

        function test_refusedRulesKeepThePage() {
            const popup = Qt.createQmlObject('import "qrc:/core/components"; ConfirmationPopup {}', window)
            stack.push("qrc:/core/features/user_management/qml/PoliciesRegistrationRules.qml")
            const view = push("qrc:/core/features/user_management/qml/PoliciesRegistrationRules.qml", {"commonPopup": popup})
            users.results = {"updateRegistrationRules": {"status": false, "extendedStatus": 15}}
            view.apply()
            compare(stack.depth, 2)
            tryVerify(function() { return popup.opened })
            compare(popup.message, "Fail to update Registration Rules")
            compare(session.autoLogout, false)
            popup.close()
            popup.destroy()
        }

        function test_passwordRulesSendTheWorkingCopy() {
            stack.push("qrc:/core/features/user_management/qml/PoliciesLocalPasswordRules.qml")
            const view = push("qrc:/core/features/user_management/qml/PoliciesLocalPasswordRules.qml")
            compare(view.boxText(), "Lower case letter")
            view.toggleProperty(1)
            view.persistProperties(false)  // cancel
            compare(view.boxText(), "Lower case letter")
            // The rows' check boxes are drawn active: the row takes the tap.
            view.propertyPopup.open()
            tryCompare(view.propertyPopup, "opened", true)
            verify(findChild(findChild(view.propertyPopup.contentItem, "propertyRow0"), "propertyCheck").enabled)
            view.propertyPopup.close()
            view.toggleProperty(0)
            view.persistProperties(true)
            compare(view.boxText(), "Please Select..")
            view.minLengthSelection.selectedItemIndex = 1
            view.validitySelection.selectedItemIndex = 1
            view.apply()
            const call = users.named("updatePasswordRules")[0]
            compare(call[2], [{"id": "LOWER_CASE_LETTER", "value": false}, {"id": "NUMBERS", "value": false}])
            compare(call[3], 1)
            compare(call[4], 0)
            compare(call[5], "30_DAYS")
            compare(call[6], "OFF")
            compare(minLength.selectedIndex, 1)
        }

        function test_offeredPermissions_data() {
            return [{tag: "management off", enabled: false, held: [], offered: ["VEX Sensor Manager API", "API Log Export"]},
                    {tag: "mandatory only", enabled: true, held: [{"name": "VEX Sensor Manager API"}, {"name": "History"}],
                     offered: ["VEX Sensor Manager API"]},
                    {tag: "none held", enabled: true, held: [{"name": "History"}], offered: []}]
        }
        function test_offeredPermissions(data) {
            users.enabled = data.enabled
            users.currentPermissions = data.held
            const view = push("qrc:/core/features/api_access/qml/AddApiAccess.qml")
            compare(view.offered, data.offered)
            view.nameField.contentText = "lims"
            view.apply()
            if (data.offered.length === 0) {
                tryVerify(function() { return view.warningPopup.opened })
                compare(view.warningPopup.message, "Please select at least one permission.")
                compare(api.calls.length, 0)
                view.warningPopup.close()
            } else {
                const call = api.calls[0]
                compare(call[0], "create")
                compare(call[3], ["VEX Sensor Manager API"], "the mandatory one is checked from the start")
            }
        }

        function test_emptyNameIsRefused() {
            const view = push("qrc:/core/features/api_access/qml/AddApiAccess.qml")
            view.apply()
            tryVerify(function() { return view.warningPopup.opened })
            compare(view.warningPopup.message, "Please enter a secret name.")
            view.warningPopup.close()
        }

        function test_listCreateAndRevoke() {
            const view = push("qrc:/core/features/api_access/qml/ApiAccessListView.qml")
            compare(api.calls[0], ["list", "u-admin1"])
            compare(view.accesses.length, 1)
            api.allowed = false
            verify(!view.canAdd())
            api.allowed = true
            view.openAdd()
            const form = view.subViewStack.currentItem
            form.nameField.contentText = "second"
            form.apply()
            tryVerify(function() { return view.infoPopup.opened })
            compare(view.infoPopup.message, "API secret created. Store it now, it can be viewed again from the info page:")
            const code = findChild(view.infoPopup.contentItem, "confirmationCode")
            compare(code.text, "new-secret")
            compare(code.font.family, "DejaVu Sans Mono")
            verify(Qt.fontFamilies().indexOf(code.font.family) >= 0, "the secret's face is installed")
            compare(view.subViewStack.depth, 1)
            view.infoPopup.okClicked()
            view.infoPopup.close()
            view.deleteClicked(view.accesses[0])
            compare(view.confirmPopup.message, "By pressing Ok, the API secret (lims) will be invalidated.")
            view.confirmPopup.okClicked()
            view.confirmPopup.close()
            compare(api.calls.filter(function(c) { return c[0] === "revoke" })[0], ["revoke", "a1", "u-admin1"])
        }

        // A secret's name of the longest the backend stores elides on one line and leaves its
        // row's delete and info buttons free.
        function test_longNameElidesBeforeTheRowButtons() {
            api.accesses = [{"access_id": "a2", "name": "W".repeat(2000), "created_at": "", "permissions": []}]
            const view = push("qrc:/core/features/api_access/qml/ApiAccessListView.qml")
            const row = findChild(view, "accessRow0")
            verify(row)
            const name = findChild(row, "accessName")
            verify(name.truncated)
            compare(name.lineCount, 1)
            const nameRight = name.mapToItem(row, name.width, 0).x
            for (const button of ["deleteButton", "infoButton"]) {
                const item = findChild(row, button)
                verify(nameRight <= item.mapToItem(row, 0, 0).x, button)
            }
        }

        // The list's Back pops its own page first, then leaves the menu through its opener.
        function test_listBackLeavesTheMenu() {
            const opener = { "done": [], "iamDone": function(view) { this.done.push(view) } }
            const menu = push("qrc:/core/features/api_access/qml/ApiAccessView.qml", {"parentViewRef": opener})
            tryVerify(function() { return menu.subMenuStackView.item !== null })
            const list = menu.subMenuStackView.item
            compare(list.objectName, "apiAccessListView")
            list.openInfo(list.accesses[0])
            compare(list.subViewStack.depth, 2)
            list.back()
            compare(list.subViewStack.depth, 1)
            compare(opener.done.length, 0)
            tryCompare(list.subViewStack, "busy", false)
            list.back()
            compare(opener.done, [menu])
        }

        function test_infoShowsValueOrUnavailable() {
            let view = push("qrc:/core/features/api_access/qml/ApiAccessInfo.qml", {"accessId": "a1", "accessName": "lims"})
            compare(view.permissionsField.contentText, "VEX Sensor Manager API, API Log Export")
            compare(view.valueField.contentText, "s3cr3t")
            verify(view.valueField.isPasswordField, "masked until the eye is tapped")
            compare(view.valueField.contentItem.font.family, "DejaVu Sans Mono")
            stack.clear()
            api.infoResult = {"success": false, "error": "not the owner"}
            view = push("qrc:/core/features/api_access/qml/ApiAccessInfo.qml", {"accessId": "a1", "accessName": "lims"})
            compare(view.valueField.contentText, "Unavailable")
            compare(view.permissionsField.contentText, "")
            verify(!view.valueField.isPasswordField)
        }
    }
}
