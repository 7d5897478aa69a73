import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0

// The audit-trail views and the device-management screen's activation steps over stand-in
// controllers.
Item {
    id: window
    width: 1024
    height: 600

    FakeUserManagement { id: users }
    QtObject {
        id: session
        property var denied: []
        property bool logedIn: false
        property bool autoLogout: false
        property string sessionTimeString: ""
        function checkPermission(name) { return denied.indexOf(name) < 0 }
    }
    ListModel { id: rows }
    QtObject {
        id: audit
        property bool enabled: true
        property int entries: 0
        property string readFault: ""
        property int pageNumber: 1
        property int maxPageNumber: 0
        readonly property int numberOfResultsPerPage: 100
        property var results: rows
        property var filters: []
        property int activations: 0
        property var activationResult: ({"message": "AuditTrail Activated Successfully!", "status": true})
        signal newListModelDataChanged()
        function filterListByDate(options) {
            filters = filters.concat([options])
            pageNumber = 1
            maxPageNumber = Math.ceil(entries / 100)
            newListModelDataChanged()
        }
        function getMaxNumberOfResults() { return entries }
        function goToNextPage() { if (pageNumber < maxPageNumber) pageNumber++ }
        function goToPreviousPage() { if (pageNumber > 1) pageNumber-- }
        // The acting user is the one the backend would hold; the entry joins the rows as the trail's first.
        property var actors: []
        function activateAuditTrailSettings() {
            activations++
            actors = actors.concat([users.currentUser])
            enabled = activationResult.status
            if (enabled)
                rows.append({"id": "1", "date": "d", "user": users.currentUser, "item": "Audit Trail Activation",
                             "event": "Audit Trail", "details": "", "comment": "", "detailsModel": [],
                             "opensDetails": false})
            return activationResult
        }
    }
    StackView { id: stack; anchors.fill: parent }

    TestCase {
        name: "AuditTrailViews"
        when: windowShown

        function init() {
            users.reset()
            users.enabled = true
            audit.enabled = true
            audit.entries = 0
            audit.readFault = ""
            audit.filters = []
            audit.activations = 0
            audit.actors = []
            session.denied = []
            rows.clear()
            CoreControllers.userManagement = users
            CoreControllers.sessionManager = session
            CoreControllers.auditTrail = audit
        }
        function cleanup() {
            stack.clear()
            CoreControllers.userManagement = null
            CoreControllers.sessionManager = null
            CoreControllers.auditTrail = null
        }
        function openView() {
            stack.push("qrc:/core/features/audit_trail/qml/AuditTrailView.qml", {"mainStackView": stack})
            return stack.currentItem
        }
        function header(view, name) {
            for (const cell of view.cells()) if (cell.objectName === name) return cell
            return null
        }

        function test_countAndArrows_data() {
            return [{tag: "none", entries: 0, pages: [["0 / 0", false, false, false]]},
                    {tag: "101", entries: 101, pages: [["100 / 101", true, true, false], ["101 / 101", true, false, true]]},
                    {tag: "250", entries: 250, pages: [["100 / 250", true, true, false], ["200 / 250", true, true, true],
                                                        ["250 / 250", true, false, true]]}]
        }
        function test_countAndArrows(data) {
            audit.entries = data.entries
            const view = openView()
            compare(audit.filters.length >= 1, true)
            for (let i = 0; i < data.pages.length; ++i) {
                const page = data.pages[i]
                compare(view.countText.text, page[0])
                compare(view.nextArrow.visible, page[1])
                compare(view.nextArrow.active, page[2])
                compare(view.previousArrow.active, page[3])
                view.nextArrow.children[0].clicked(null)
            }
        }

        // A trail the backend did not give says so in place of a count of nothing.
        function test_anUnreadTrailSaysSo() {
            const view = openView()
            audit.readFault = "The audit trail could not be read: The backend did not answer."
            const fault = findChild(view, "readFault")
            verify(fault.visible)
            compare(fault.text, "The audit trail could not be read: The backend did not answer.")
            verify(!view.countText.visible)
            audit.readFault = ""
            verify(!fault.visible)
            verify(view.countText.visible)
            compare(view.countText.text, "0 / 0")
        }

        function test_threeTapsOnAHeader() {
            const view = openView()
            const user = header(view, "headerUser")
            const date = header(view, "headerDate")
            date.tapArea.clicked(null)
            verify(date.sorted)
            audit.filters = []
            for (let i = 0; i < 3; ++i)
                user.tapArea.clicked(null)
            compare(audit.filters.length, 3)
            compare([audit.filters[0].ascSort, audit.filters[0].sortUser], [true, true])
            compare([audit.filters[1].ascSort, audit.filters[1].sortUser], [false, true])
            compare([audit.filters[2].ascSort, audit.filters[2].sortUser], [false, false])
            verify(!date.sorted, "another header's tap unsorts the others")
            verify(view.noActivFilter)
            const reset = findChild(view, "resetFilterButton")
            verify(!reset.visible, "the reset button shows only while a filter is active")
            user.tapArea.clicked(null)
            verify(!view.noActivFilter, "sorting by user alone is an active filter")
            verify(reset.visible)
            audit.filters = []
            mouseClick(reset)
            compare(audit.filters.length, 1)
            verify(view.noActivFilter)
            verify(!user.sorted)
            verify(!reset.visible)
            verify(!header(view, "headerDetails").tapArea.enabled)
        }

        function test_defaultRangeIsTheLastSevenDays() {
            const view = openView()
            const today = new Date()
            const start = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 7)
            compare(audit.filters[0].startDate, start.getDate() + "." + (start.getMonth() + 1) + "." + start.getFullYear())
            compare(audit.filters[0].endDate, today.getDate() + "." + (today.getMonth() + 1) + "." + today.getFullYear())
        }

        function test_startAfterEndSendsNothing() {
            const view = openView()
            const popup = view.dateFilterPopup
            popup.open()
            tryVerify(function() { return popup.opened })
            audit.filters = []
            popup.startYearPicker.year = 2030
            popup.endYearPicker.year = 2029
            popup.apply()
            tryVerify(function() { return popup.errorPopup.opened })
            compare(popup.errorPopup.message, "Start date cannot be after end date.")
            verify(popup.opened)
            compare(audit.filters.length, 0)
            popup.errorPopup.close()
            popup.startYearPicker.year = 2028
            audit.entries = 5
            popup.apply()
            compare(audit.filters.length, 1)
            compare(view.countText.text, "5 / 5", "the count follows the date filter's query")
            compare(audit.filters[0].startDate.split(".")[2], "2028")
            verify(popup.dateChanged)
            verify(!view.noActivFilter)
            tryVerify(function() { return !popup.opened })
        }

        function test_rowsWithoutDetails_data() {
            return [{tag: "device started", item: "Gerät gestartet", opens: false},
                    {tag: "activation", item: "Audit-Trail-Aktivierung", opens: false},
                    {tag: "user", item: "Benutzerverwaltung", opens: true}]
        }
        function test_rowsWithoutDetails(data) {
            const view = openView()
            view.rowTapped({"id": "7", "item": data.item, "event": "Login", "date": "d", "user": "admin1", "comment": "",
                            "detailsModel": [{"name": "Status", "value": "successful"}], "opensDetails": data.opens})
            compare(view.subViewStack.depth, data.opens ? 2 : 1)
            if (data.opens) {
                const details = view.subViewStack.currentItem
                compare(details.pairs, [{"name": "Status", "value": "successful"}])
                verify(!details.canExport)
                verify(!details.exportButton.visible)
            }
        }

        // The longest words of the German items and events stay whole in their cells, beside
        // their headers.
        function test_cellsBreakOnlyBetweenWords() {
            const texts = [["Benutzerverwaltung", "Kalibriereinstellungen aktualisiert"],
                           ["Kalibriereinstellungen", "Registrierungsregel ge\u00E4ndert"],
                           ["Audit-Trail-Aktivierung", "Methodeneinstellung aktualisiert"],
                           ["Datenimport/-export", "Puffersatzversion erstellt"]]
            for (let i = 0; i < texts.length; ++i)
                rows.append({"id": String(i + 1), "date": "d", "user": "admin1", "item": texts[i][0], "event": texts[i][1],
                             "details": "", "comment": "", "detailsModel": [], "opensDetails": false})
            const view = openView()
            waitForRendering(view.table)
            for (let i = 0; i < texts.length; ++i) {
                const row = findChild(view.table, "auditRow" + i)
                verify(row)
                for (const role of ["item", "event"]) {
                    const cell = findChild(row, "auditCell_" + role)
                    verify(cell.contentWidth <= cell.width - cell.leftPadding - cell.rightPadding + 0.5,
                           cell.text + ": " + cell.contentWidth + " in " + cell.width)
                    verify(!cell.truncated, cell.text)
                    if (!/[ -]/.test(cell.text)) compare(cell.lineCount, 1, cell.text)
                    compare(cell.width, header(view, role === "item" ? "headerItem" : "headerEvent").width)
                }
            }
        }

        // An unbroken text longer than its cell at the smallest font is broken and stays in its
        // column; on the details page such a value shows whole, its marker at the end in sight.
        function test_unbrokenTextsStayInTheirColumns() {
            const marker = " [shortened: 20971520 bytes stored]"
            const unbroken = "n".repeat(1024) + marker
            rows.append({"id": "1", "date": "d", "user": "admin1", "item": "ä".repeat(300), "event": "Login",
                         "details": unbroken, "comment": "kurz", "detailsModel": [{"name": "User ID", "value": unbroken}],
                         "opensDetails": true})
            const view = openView()
            waitForRendering(view.table)
            const row = findChild(view.table, "auditRow0")
            for (const role of ["item", "details", "comment"]) {
                const cell = findChild(row, "auditCell_" + role)
                verify(cell.clip, role)
                verify(cell.contentWidth <= cell.width - cell.leftPadding - cell.rightPadding + 0.5,
                       role + ": " + cell.contentWidth + " in " + cell.width)
            }
            compare(findChild(row, "auditCell_comment").text, "kurz")
            view.rowTapped({"id": "1", "item": "Benutzerverwaltung", "event": "Anmeldung", "date": "d", "user": "admin1",
                            "comment": "", "detailsModel": [{"name": "User ID", "value": unbroken}], "opensDetails": true})
            const details = view.subViewStack.currentItem
            const value = findChild(details, "detailValue0")
            verify(value)
            waitForRendering(details)
            verify(value.text.endsWith(marker))
            verify(!value.truncated)
            verify(value.contentWidth <= value.width + 0.5, value.contentWidth + " in " + value.width)
            verify(value.parent.height >= value.implicitHeight)
        }

        // A user the database does not hold and a long reason stay whole: the user in its cell,
        // the reason on the details screen.
        function test_longUserAndReasonStayWhole() {
            rows.append({"id": "1", "date": "d", "user": "Hanna Br\u00E4uer (hbraeuer) (nicht\u00A0in\u00A0Datenbank)",
                         "item": "Benutzerverwaltung", "event": "Anmeldung", "details": "", "comment": "",
                         "detailsModel": [], "opensDetails": false})
            const view = openView()
            waitForRendering(view.table)
            const cell = findChild(findChild(view.table, "auditRow0"), "auditCell_user")
            verify(!cell.truncated, cell.text)
            const reason = "Kein Import oder Export unterst\u00FCtzt diesen Datentyp, dieses Dateiformat oder diese Version."
            view.rowTapped({"id": "2", "item": "Datenimport/-export", "event": "Systemimport abgelehnt", "date": "d",
                            "user": "admin1", "comment": "", "detailsModel": [{"name": "Grund", "value": reason}],
                            "opensDetails": true})
            const details = view.subViewStack.currentItem
            const value = findChild(details, "detailValue0")
            verify(value)
            waitForRendering(details)
            verify(!value.truncated)
            verify(value.lineCount > 1, value.lineCount)
            verify(value.parent.height >= value.implicitHeight)
        }

        function test_exportHandlers() {
            let view = openView()
            verify(!view.canExportList)
            stack.clear()
            let exported = null
            const handler = {"handleExport": function(s) { exported = s }}
            stack.push("qrc:/core/features/audit_trail/qml/AuditTrailView.qml", {"mainStackView": stack, "onExportClicked": handler})
            view = stack.currentItem
            verify(view.canExportList)
            view.exportList()
            compare(exported, view.subViewStack)
            view.rowTapped({"id": "7", "item": "User Management", "event": "Login", "date": "d", "user": "u", "comment": "",
                            "detailsModel": [], "opensDetails": true})
            verify(!view.subViewStack.currentItem.exportButton.visible, "the application's handler exports no single entry")
        }

        function test_activationTile_data() {
            return [{tag: "denied", denied: ["Audit Trail"], enabled: false, popup: false, pushed: false, info: true},
                    {tag: "inactive", denied: [], enabled: false, popup: true, pushed: false, info: false},
                    {tag: "active", denied: [], enabled: true, popup: false, pushed: true, info: false}]
        }
        function test_activationTile(data) {
            session.denied = data.denied
            audit.enabled = data.enabled
            const grid = Qt.createComponent("qrc:/core/features/settings/qml/DeviceManagementView.qml").createObject(window, {"anchors.fill": window})
            verify(grid)
            grid.openAuditTrail()
            tryCompare(grid.activationPopup, "opened", data.popup)
            compare(grid.mainStackView.depth, data.pushed ? 1 : 0)
            if (data.info) {
                tryVerify(function() { return grid.infoPopup.opened })
                compare(grid.infoPopup.message, "You do not have access permission.\nMissing permission: Audit Trail")
            }
            grid.activationPopup.close()
            grid.infoPopup.close()
            grid.destroy()
        }

        function clickChild(item, name) {
            const target = findChild(item, name)
            verify(target, name)
            mouseClick(target)
        }

        // Apply while user management is off: the first administrator, made on the page it opens,
        // is logged in before user management goes on, so the activation that follows is theirs.
        function test_firstAdministratorCompletesAPendingActivation() {
            users.enabled = false
            users.currentUser = ""
            users.users = _fixture.users([])
            users.roles = _fixture.roles([{"name": "Admin", "predefined": true}])
            audit.enabled = false
            users.reset()
            const grid = Qt.createComponent("qrc:/core/features/settings/qml/DeviceManagementView.qml").createObject(window, {"anchors.fill": window})
            clickChild(grid, "auditTrailTile")
            tryCompare(grid.activationPopup, "opened", true)
            clickChild(grid.activationPopup.contentItem, "activationApply")
            tryCompare(grid.activationPopup, "opened", false)
            const menu = grid.mainStackView.currentItem
            compare(menu.objectName, "userManagementView")
            const onOff = menu.subMenuStackView.item
            const toggle = onOff.managementSwitch
            mouseClick(toggle, toggle.width - 30, toggle.height / 2)
            tryCompare(onOff.confirmPopup, "opened", true)
            clickChild(onOff.confirmPopup.contentItem, "confirmationOk")
            tryVerify(function() { return menu.subMenuStackView.item && menu.subMenuStackView.item.objectName === "userView" })
            const userPage = menu.subMenuStackView.item
            tryCompare(userPage.subViewStack, "depth", 2)
            tryCompare(userPage.subViewStack, "busy", false)
            const form = userPage.subViewStack.currentItem
            form.userNameField.contentText = "admin1"
            form.completeNameField.contentText = "First Admin"
            form.passwordField.contentText = "Secret1"
            clickChild(form, "applyButton")
            compare(users.calls.map(function(c) { return c[0] }), ["addNewUser", "loginUser", "enabled"])
            compare(audit.actors, ["admin1"])
            verify(audit.enabled)
            verify(!grid.activationPending)
            verify(!grid.infoPopup.opened, "the pending activation shows no message")
            // The trail opens on its tile now, its first entry naming the administrator.
            grid.mainStackView.clear()
            clickChild(grid, "auditTrailTile")
            verify(!grid.activationPopup.opened)
            const trail = grid.mainStackView.currentItem
            compare(trail.objectName, "auditTrailView")
            compare(rows.count, 1)
            compare(rows.get(0).user, "admin1")
            grid.destroy()
        }

        function test_pendingActivation() {
            users.enabled = false
            audit.enabled = false
            const grid = Qt.createComponent("qrc:/core/features/settings/qml/DeviceManagementView.qml").createObject(window, {"anchors.fill": window})
            grid.openAuditTrail()
            grid.activationApplied()
            compare(audit.activations, 0)
            verify(grid.activationPending)
            compare(grid.mainStackView.currentItem.objectName, "userManagementView")
            // Leaving user management without switching it on keeps the step: switched on later
            // from its tile, it activates, without a message.
            grid.mainStackView.clear()
            verify(grid.activationPending)
            verify(grid.openUserManagement())
            users.enabled = true
            compare(audit.activations, 1)
            verify(!grid.activationPending)
            verify(!grid.infoPopup.opened)
            // An activation that then fails says so.
            users.enabled = false
            audit.enabled = false
            grid.mainStackView.clear()
            grid.openAuditTrail()
            grid.activationApplied()
            audit.activationResult = {"message": "AuditTrail Activation Failed!", "status": false}
            users.enabled = true
            compare(audit.activations, 2)
            tryVerify(function() { return grid.infoPopup.opened })
            compare(grid.infoPopup.message, "AuditTrail Activation Failed!")
            grid.infoPopup.close()
            audit.activationResult = {"message": "AuditTrail Activated Successfully!", "status": true}
            // With user management on, Apply activates and shows the message.
            audit.enabled = false
            grid.mainStackView.clear()
            grid.openAuditTrail()
            grid.activationApplied()
            compare(audit.activations, 3)
            tryVerify(function() { return grid.infoPopup.opened })
            compare(grid.infoPopup.message, "AuditTrail Activated Successfully!")
            grid.infoPopup.close()
            grid.destroy()
        }
    }
}
