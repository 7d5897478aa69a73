import QtQuick 2.15
import QtTest 1.15
import Korvane.Core 1.0

// The status bar and the dashboard inside the main window, with fakes.
TestCase {
    id: test
    name: "StatusBarAndDashboard"
    when: windowShown

    property var window: null

    QtObject {
        id: users
        property bool enabled: false
        property var users: ({ numberOfUsers: 0 })
        property string currentUser: ""
        property bool logoutStatus: true
        function logoutUser(timed) { return { status: logoutStatus } }
    }
    QtObject {
        id: session
        property bool logedIn: false
        property bool autoLogout: true
        property bool allowHistory: false
        function stopLogoutTimer() {}
        function checkPermission(name) { return allowHistory && name === "History" }
    }
    QtObject {
        id: dateTime
        property string hour: "09"
        property string minute: "05"
        property string ampm: "AM"
        property string date: "19"
        property string month: "12"
        property string monthAbrev: "Dec"
        property string year: "2026"
        property int dateFormateIndex: 0
        signal dateTimeLabelUpdate()
        function fetchBackendData() {}
    }
    QtObject {
        id: service
        property bool isDevelopmentMode: true
    }
    QtObject {
        id: devFeatures
        property string sensorManagerIpAddress: "127.0.0.1:8000"
    }
    QtObject {
        id: systemEvent
        property int display_orientation_angle: 0
        property bool is_power_button_pressed: false
    }
    QtObject {
        id: methodHost
        property bool allowLeave: true
        property bool confirmationVisible: false
        property string activityName: ""
        property bool activityRunning: false
        property int activeKind: 0
        signal confirmationChanged()
        signal leaveApproved(string target)
        function requestLeave(target) {
            if (allowLeave)
                return true
            confirmationVisible = true
            confirmationChanged()
            return false
        }
        function confirmLeave() { confirmationVisible = false; leaveApproved("navigate-home") }
        function cancelLeave() { confirmationVisible = false }
        property int sensorScreens: 0
        property int screenChanges: 0
        function sensorScreenOpened() { ++sensorScreens; ++screenChanges }
        function sensorScreenClosed() { --sensorScreens; ++screenChanges }
    }

    QtObject {
        id: logger
        property bool loads: true
        property var check: ({ valid: true, message: "" })
        property bool sampleIdEnteredManually: false
        function loadActiveMethodSettings(uuid) { return loads }
        function validateConfiguredSensors() { return check }
        function sensorForMeasuredValue(index) { return null }
    }

    ListModel { id: oneSensor; ListElement { name: "pH" } }
    QtObject {
        id: freeMeas
        property bool autoReadRunning: false
        property int sensorsTimeOutSize: 0
        property var connectedSensors: ({ virtualModel: oneSensor })
        signal clearAllARHoldText()
    }

    function child(name) {
        const found = findChild(window, name)
        verify(found, name)
        return found
    }

    function init() {
        users.enabled = false
        users.users = { numberOfUsers: 0 }
        users.currentUser = ""
        users.logoutStatus = true
        session.logedIn = false
        methodHost.sensorScreens = 0
        methodHost.screenChanges = 0
        session.allowHistory = false
        methodHost.allowLeave = true
        systemEvent.display_orientation_angle = 0
        devFeatures.sensorManagerIpAddress = "127.0.0.1:8000"
        dateTime.dateFormateIndex = 0
        CoreControllers.userManagement = users
        CoreControllers.sessionManager = session
        CoreControllers.dateTime = dateTime
        CoreControllers.service = service
        CoreControllers.systemEvent = systemEvent
        _context.set("_devFeatures", devFeatures)
        _context.set("_methodHost", methodHost)
        const component = Qt.createComponent("qrc:/tessaro/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        waitForRendering(window.contentItem)
    }

    function cleanup() {
        if (window)
            window.destroy()
        window = null
        for (const slot of ["userManagement", "sessionManager", "dateTime", "service", "systemEvent"])
            CoreControllers[slot] = null
        _context.set("_devFeatures", null)
        _context.set("_methodHost", null)
        _context.set("_measurementLoggerController", null)
        _context.set("_freeMeas", null)
        freeMeas.autoReadRunning = false
        for (const name of ["_PHCalibrationExeController", "_O2CalibrationExeController", "_CondCalibrationExeController"])
            _context.set(name, null)
    }

    function test_dateFormats_data() {
        return [
            { tag: "0", index: 0, text: "19.12.2026" },
            { tag: "1", index: 1, text: "12.19.2026" },
            { tag: "2", index: 2, text: "12/19/2026" },
            { tag: "3", index: 3, text: "19 Dec 2026" },
            { tag: "other", index: 7, text: "2026-12-19" }
        ]
    }

    function test_dateFormats(data) {
        dateTime.dateFormateIndex = data.index
        dateTime.dateTimeLabelUpdate()
        const bar = child("statusBarView")
        compare(bar.dateText, data.text)
        compare(bar.timeText, "09:05 AM")
    }

    // Until the clock is read the bar shows no date and time; the read fills both.
    function test_clockEmptyUntilRead() {
        const bar = child("statusBarView")
        dateTime.hour = ""
        dateTime.dateTimeLabelUpdate()
        compare(bar.timeText, "")
        compare(bar.dateText, "")
        // The buttons beside the clock do not move when a numeric date is read.
        const clock = child("dateAndTime")
        const emptyWidth = clock.width
        verify(emptyWidth > 50, "the empty clock keeps a date's width")
        dateTime.hour = "09"
        dateTime.dateTimeLabelUpdate()
        compare(bar.timeText, "09:05 AM")
        compare(bar.dateText, "19.12.2026")
        compare(clock.width, emptyWidth)
    }

    // The drawers' pages are not built with the home screen but after its first frame; a tile
    // tapped before then builds its drawer at once.
    function test_drawersBuiltAfterTheFirstFrame() {
        window.destroy()
        window = Qt.createComponent("qrc:/tessaro/qml/main.qml").createObject(null)
        let board = dashboard()
        for (const name of ["deviceManagementView", "methodDrawerView", "measurementHistoryView"])
            compare(findChild(board, name), null, name)
        tryVerify(function() { return findChild(board, "measurementHistoryView") !== null
                                      && findChild(board, "deviceManagementView") !== null
                                      && findChild(board, "methodDrawerView") !== null }, 5000)

        window.destroy()
        window = Qt.createComponent("qrc:/tessaro/qml/main.qml").createObject(null)
        board = dashboard()
        board.tileActions["methodButton"]()
        compare(findChild(board, "methodDrawerView").selectedIndex, 1)
        compare(findChild(board, "methodDrawerView").dashboard, board)
        board.tileActions["systemButton"]()
        verify(findChild(board, "deviceManagementView").mainStackView)
    }

    function test_devBadge_data() {
        return [
            { tag: "local sensor manager", address: "127.0.0.1:8000", text: "Dev Mode" },
            { tag: "other sensor manager", address: "10.0.0.5:8000", text: "Dev Mode | VEX 10.0.0.5:8000" }
        ]
    }

    function test_devBadge(data) {
        devFeatures.sensorManagerIpAddress = data.address
        compare(child("statusBarView").devModeText(), data.text)
        verify(child("devBadge").visible)
        // Drawn in the style's orange, not in the tiles' blue.
        compare(String(child("devBadge").color), "#ff6b35")
        compare(String(child("devBadge").border.color), "#d94e28")
    }

    function test_userManagementOffDisablesLoginAndUser() {
        verify(!child("loginButton").enabled)
        verify(!child("userButton").enabled)
        verify(String(child("loginButton").iconPath).indexOf("login_disabled") >= 0)
        verify(!child("userName").visible)
    }

    // Real taps: the page stack leaves the status bar bright and reachable.
    function test_manualButtonTwice() {
        const stack = child("baseStackView")
        const popup = child("baseStackViewPopup")
        const manual = child("manualButton")
        mouseClick(manual)
        compare(stack.depth, 1)
        compare(String(stack.currentItem).split("_")[0], "ProductManualViewer")
        tryVerify(function() { return popup.opened })
        verify(!popup.modal && !popup.dim)
        mouseClick(manual)
        compare(stack.depth, 0)
        tryVerify(function() { return !popup.opened })
    }

    function test_manualPageHasBack() {
        mouseClick(child("manualButton"))
        const popup = child("baseStackViewPopup")
        tryVerify(function() { return popup.opened })
        const back = findChild(child("baseStackView").currentItem, "manualBackButton")
        verify(back, "manualBackButton")
        waitForRendering(back)
        mouseClick(back)
        tryVerify(function() { return !popup.opened })
        compare(child("baseStackView").depth, 0)
    }

    // The home screen is a sensor screen for the method host; a rebuild is no change.
    function test_homeScreenCountsAsSensorScreen() {
        tryCompare(methodHost, "sensorScreens", 1)
        const changes = methodHost.screenChanges
        child("statusBarView").homeButtonEnabled = true
        child("homeButton").clicked()
        wait(50)  // no screen change may follow
        compare(methodHost.sensorScreens, 1)
        compare(methodHost.screenChanges, changes)
        window.destroy()
        window = null
        tryCompare(methodHost, "sensorScreens", 0)
    }

    function test_homeButtonAsksBeforeLeavingAMeasurement() {
        methodHost.allowLeave = false
        window.isMeasurmentScreenOpen = true
        const bar = child("statusBarView")
        child("homeButton").clicked()
        const warning = child("statusBarWarningPopup")
        tryVerify(function() { return warning.opened })
        verify(window.isMeasurmentScreenOpen)
        warning.okClicked()
        verify(!window.isMeasurmentScreenOpen)
        verify(child("mainLoader").item)
    }

    function test_homeButtonCancelKeepsTheMeasurement() {
        methodHost.allowLeave = false
        window.isMeasurmentScreenOpen = true
        child("homeButton").clicked()
        child("statusBarWarningPopup").cancelClicked()
        verify(window.isMeasurmentScreenOpen)
        verify(!methodHost.confirmationVisible)
    }

    function dashboard() { return child("mainLoader").item }

    function drag(dx, dy) {
        const board = dashboard()
        board.dragStarted()
        board.dragMoved(dx, dy)
        board.dragEnded()
    }

    function test_topDrawerDrag_data() {
        return [
            { tag: "below 0.3", share: 0.29, open: false },
            { tag: "at 0.3", share: 0.3, open: true }
        ]
    }

    function test_topDrawerDrag(data) {
        const top = findChild(dashboard(), "topDrawer")
        drag(0, Math.round(top.height * data.share * 100) / 100)
        compare(top.isOpen, data.open)
    }

    function test_leftDrawerDragUpsideDown() {
        systemEvent.display_orientation_angle = 180
        const left = findChild(dashboard(), "leftDrawer")
        drag(-left.width * 0.5, 0)
        verify(left.isOpen)
    }

    function test_historyRefusedWithoutPermission() {
        const right = findChild(dashboard(), "rightDrawer")
        drag(-right.width * 0.5, 0)
        verify(!right.isOpen)
        tryVerify(function() { return findChild(dashboard(), "accessPopup").opened })
        session.allowHistory = true
        drag(-right.width * 0.5, 0)
        verify(right.isOpen)
    }

    function test_handlesFollowTheDrawers() {
        const board = dashboard()
        verify(findChild(board, "topHandle").visible)
        verify(findChild(board, "leftHandle").visible)
        verify(findChild(board, "rightHandle").visible)
        findChild(board, "leftDrawer").open()
        verify(!findChild(board, "topHandle").visible)
        verify(!findChild(board, "rightHandle").visible)
    }

    Component { id: blankPage; Item {} }

    // A page open in the System drawer keeps swipes from closing it; the grid alone does not.
    function test_pageInTheSystemDrawerHoldsIt() {
        const board = dashboard()
        const handler = findChild(board, "dragHandler")
        board.tileActions["systemButton"]()
        verify(handler.enabled)
        const grid = findChild(board, "deviceManagementView")
        grid.pushToStack(blankPage, {})
        verify(!handler.enabled)
        grid.pushToStack(blankPage, {})
        grid.mainStackView.pop()
        verify(!handler.enabled)
        grid.mainStackView.clear()
        verify(handler.enabled)
        findChild(board, "topDrawer").close()
    }

    // The API Access menu opened from its tile leaves for the grid on its list's Back.
    function test_apiAccessBackReturnsToTheGrid() {
        const board = dashboard()
        board.tileActions["systemButton"]()
        const grid = findChild(board, "deviceManagementView")
        findChild(board, "apiAccessTile").clicked()
        compare(grid.mainStackView.depth, 1)
        const menu = grid.mainStackView.currentItem
        compare(menu.objectName, "apiAccessView")
        menu.iamDone(menu.subMenuStackView.item)
        compare(grid.mainStackView.depth, 0)
        findChild(board, "topDrawer").close()
    }

    function test_tilesOpenTheirDrawers() {
        const board = dashboard()
        board.tileActions["systemButton"]()
        verify(findChild(board, "topDrawer").isOpen)
        board.tileActions["calibrationButton"]()
        verify(findChild(board, "leftDrawer").isOpen)
        compare(findChild(board, "methodDrawerView").selectedIndex, 0)
        board.tileActions["methodButton"]()
        compare(findChild(board, "methodDrawerView").selectedIndex, 1)
    }

    // Each failed start check tells why in the information pop-up and leaves the home screen.
    function test_loggerStartChecks_data() {
        return [
            { tag: "settings not loaded", loads: false, check: { valid: true, message: "" },
              message: "Failed to load the settings of the active method." },
            { tag: "sensors refused", loads: true, check: { valid: false, message: "No pH sensor" },
              message: "The method cannot be started with the connected sensors:\nNo pH sensor" },
            { tag: "sensor not connected", loads: true, check: { valid: true, message: "" },
              message: "The sensor configured for this method is not connected." }
        ]
    }
    function test_loggerStartChecks(data) {
        logger.loads = data.loads
        logger.check = data.check
        _context.set("_measurementLoggerController", logger)
        window.isMeasurmentScreenOpen = true
        dashboard().startMeasurementLogger()
        const popup = child("missingSensorPopup")
        tryVerify(function() { return popup.opened })
        compare(popup.message, data.message)
        verify(String(popup.imageSource).indexOf("PopUp/info.svg") >= 0, String(popup.imageSource))
        verify(!findChild(popup, "confirmationCancel").visible)
        verify(!window.isMeasurmentScreenOpen)
        compare(child("mainStackView").depth, 0)
        const ok = findChild(popup, "confirmationOk")
        waitForRendering(ok)
        mouseClick(ok)
        tryVerify(function() { return !popup.opened })
    }

    // The logout button: a refused logout changes nothing; an accepted one leads to the login
    // page, or over a measurement marks "No user" and keeps the screen behind a guard.
    function test_logoutButton_data() {
        return [
            { tag: "refused", status: false, measuring: false },
            { tag: "to the login page", status: true, measuring: false },
            { tag: "over a measurement", status: true, measuring: true }
        ]
    }
    function test_logoutButton(data) {
        users.enabled = true
        users.users = { numberOfUsers: 1 }
        users.currentUser = "anna"
        users.logoutStatus = data.status
        session.logedIn = true
        window.isLoggedOut = false
        window.isMeasurmentScreenOpen = data.measuring
        const bar = child("statusBarView")
        bar.homeButtonEnabled = true
        const name = child("userName")
        name.text = "anna"  // as the login page leaves it
        const button = child("loginButton")
        verify(String(button.iconPath).indexOf("logout") >= 0)
        waitForRendering(button)
        mouseClick(button)
        const stack = child("baseStackView")
        compare(session.logedIn, !data.status)
        compare(window.isLoggedOut, data.status)
        if (!data.status) {
            compare(name.text, "anna")
            compare(stack.depth, 0)
            verify(bar.homeButtonEnabled)
        } else if (data.measuring) {
            compare(name.text, "No user")
            compare(String(name.color), "#ff0000")
            tryVerify(function() { return child("transparentPopup").opened })
            compare(stack.depth, 0)
        } else {
            compare(name.text, "")
            verify(!bar.homeButtonEnabled)
            compare(String(stack.currentItem).split("_")[0], "LoginView")
        }
    }

    // Without anyone logged in the button opens the login page, unless there are no users.
    function test_loginButtonWithoutUser_data() {
        return [ { tag: "no users", users: 0, depth: 0 }, { tag: "users", users: 2, depth: 1 } ]
    }
    function test_loginButtonWithoutUser(data) {
        users.enabled = true
        users.users = { numberOfUsers: data.users }
        window.isLoggedOut = false
        const button = child("loginButton")
        waitForRendering(button)
        mouseClick(button)
        compare(child("baseStackView").depth, data.depth)
        compare(window.isLoggedOut, data.depth === 1)
    }

    // The wireless sensor list is closed to taps while a calibration has gone past its start.
    function test_wirelessButtonFollowsTheCalibrations_data() {
        return [
            { tag: "all idle", ph: "STATE_IDLE", o2: "STATE_IDLE", cond: "STATE_IDLE", enabled: true },
            { tag: "oxygen and conductivity initialised", ph: "STATE_IDLE", o2: "STATE_INITIALIZED",
              cond: "STATE_INITIALIZED", enabled: true },
            { tag: "pH initialised", ph: "STATE_INITIALIZED", o2: "STATE_IDLE", cond: "STATE_IDLE", enabled: false },
            { tag: "oxygen running", ph: "STATE_IDLE", o2: "STATE_CALIBRATING", cond: "STATE_IDLE", enabled: false },
            { tag: "conductivity running", ph: "STATE_IDLE", o2: "STATE_IDLE", cond: "STATE_CALIBRATING", enabled: false }
        ]
    }
    function test_wirelessButtonFollowsTheCalibrations(data) {
        const states = { "_PHCalibrationExeController": data.ph, "_O2CalibrationExeController": data.o2,
                         "_CondCalibrationExeController": data.cond }
        for (const name in states)
            _context.set(name, Qt.createQmlObject("import QtQuick 2.15; QtObject { property string state: \""
                                                  + states[name] + "\" }", test))
        compare(child("wirelessButton").enabled, data.enabled)
        child("statusBarView").disableStatusBar(true)
        verify(!child("wirelessButton").enabled)
    }

    // The user button opens the user's page once, and nothing without a user.
    function test_userButton() {
        users.enabled = true
        window.isLoggedOut = false
        const button = child("userButton")
        const stack = child("baseStackView")
        waitForRendering(button)
        mouseClick(button)
        compare(stack.depth, 0)
        users.currentUser = "anna"
        mouseClick(button)
        compare(String(stack.currentItem).split("_")[0], "UserInfo")
        tryVerify(function() { return child("baseStackViewPopup").opened })
        const page = stack.currentItem
        mouseClick(button)
        compare(stack.depth, 1)
        compare(stack.currentItem, page)
    }

    // A stability read holds the drawers shut and greys the history grip, except with exactly
    // one sensor, timed out, connected.
    function test_stabilityReadHoldsTheDrawers_data() {
        return [ { tag: "running", timedOut: 0, held: true }, { tag: "the one sensor timed out", timedOut: 1, held: false } ]
    }
    function test_stabilityReadHoldsTheDrawers(data) {
        freeMeas.sensorsTimeOutSize = data.timedOut
        _context.set("_freeMeas", freeMeas)
        const board = dashboard()
        const handle = findChild(board, "rightHandle")
        verify(board.dragEnabled)
        freeMeas.autoReadRunning = true
        compare(board.dragEnabled, !data.held)
        verify(!handle.enabled)
        freeMeas.autoReadRunning = false
        verify(board.dragEnabled)
        verify(handle.enabled)
    }
}
