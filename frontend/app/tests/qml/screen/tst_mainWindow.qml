import QtQuick 2.15
import QtTest 1.15
import Korvane.Core 1.0
import Korvane.Testing.Startup 1.0

// The main window as the start-up loads it, with fakes in the registry slots and context names.
TestCase {
    id: test
    name: "MainWindow"
    when: windowShown

    property var window: null
    // The start-up's queue of the reads after the first frame, one per test.
    property var reads: null

    Component {
        id: readsComponent
        FirstFrameReads {}
    }

    QtObject {
        id: users
        property bool enabled: true
        property var users: ({ numberOfUsers: 2 })
        property string currentUser: ""
        property bool logoutStatus: true
        property int logouts: 0
        function logoutUser(timed) { logouts++; return { status: logoutStatus } }
    }
    QtObject {
        id: session
        property bool logedIn: false
        property bool autoLogout: true
        property bool dimScreenTimerEnabled: true
        property bool turnOffScreenTimerEnabled: true
        property int dimStops: 0
        property int turnOffStops: 0
        property string activeMethodDisplayName: ""
        signal sessionLogout()
        signal dimScreenSignal()
        signal turnOffScreenSignal()
        signal wakeUpDisplay()
        function stopLogoutTimer() {}
        function stopDimScreenTimer() { dimStops++ }
        function stopTurnOffScreenTimer() { turnOffStops++ }
        function checkPermission(name) { return false }
    }
    QtObject {
        id: display
        property int brightnessMinimumValue: 30
        property int brightnessLevel: 80
        property int current: 80
        property bool backlight: true
        property int dimScreenTime: 60
        property int turnOffScreenTime: 120
        property bool isTrelliumHardware: false
        property var levels: []
        property int offs: 0
        property int ons: 0
        function getLCDBacklightStatus() { return { backlight_status: backlight, brightness_level: current } }
        function setLCDBacklightBrightness(level) { levels.push(level); current = level }
        function turnOffLCDBacklight() { offs++; backlight = false }
        function turnOnLCDBacklight() { ons++; backlight = true }
        function isScreenTimeValid(time) { return { status: true } }
    }
    QtObject {
        id: systemEvent
        property bool is_power_button_pressed: false
        property int powerOffs: 0
        property int display_orientation_angle: 0
        function request_poweroff() { powerOffs++ }
        function reset_is_power_button_pressed() { is_power_button_pressed = false }
    }
    QtObject {
        id: freeMeas
        property bool autoReadRunning: false
    }
    QtObject {
        id: clock
        property int fetches: 0
        function fetchBackendData() { fetches++ }
    }
    QtObject {
        id: phSettings
        property int fetches: 0
        function fetchBackendData() { fetches++ }
    }
    QtObject {
        id: unrestoredNotice
        property string text: ""
        property bool unread: false
        property int confirmations: 0
        function confirmAll() { confirmations++ }
        function dismiss() { unread = false }
    }
    QtObject {
        id: cutNotice
        property var cutKinds: []
        property int told: cutKinds.length
        property string message: cutKinds.map(function(kind) { return "A calibration was cut (" + kind + ")." }).join("\n")
        property int dismissals: 0
        function dismiss() { dismissals++; cutKinds = [] }
    }
    QtObject {
        id: usbDrives
        property int lists: 0
        function makeUsbDriveModelList() { lists++ }
    }

    function child(name) {
        const found = findChild(window, name)
        verify(found, name)
        return found
    }

    // As the start-up does: the main view is created, then the queue waits for its first frame.
    function showWindow() {
        const component = Qt.createComponent("qrc:/tessaro/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        reads.startAfterFirstFrame(window)
    }

    function createWindow() {
        showWindow()
        waitForRendering(window.contentItem)
    }

    function init() {
        users.enabled = true
        users.users = { numberOfUsers: 2 }
        users.logoutStatus = true
        session.logedIn = false
        session.dimScreenTimerEnabled = true
        session.turnOffScreenTimerEnabled = true
        session.dimStops = 0
        session.turnOffStops = 0
        display.current = 80
        display.levels = []
        display.backlight = true
        display.offs = 0
        systemEvent.is_power_button_pressed = false
        systemEvent.powerOffs = 0
        freeMeas.autoReadRunning = false
        CoreControllers.userManagement = users
        CoreControllers.sessionManager = session
        CoreControllers.displaySettings = display
        CoreControllers.systemEvent = systemEvent
        _context.set("_freeMeas", freeMeas)
        reads = readsComponent.createObject(test)
        _context.set("_firstFrameReads", reads)
    }

    function cleanup() {
        if (window)
            window.destroy()
        window = null
        CoreControllers.userManagement = null
        CoreControllers.sessionManager = null
        CoreControllers.displaySettings = null
        CoreControllers.systemEvent = null
        CoreControllers.dateTime = null
        CoreControllers.usbDrive = null
        _context.set("_freeMeas", null)
        _context.set("_PHCalibrationSettingsController", null)
        _context.set("_firstFrameReads", null)
        _context.set("_calibrationCutNotice", null)
        _context.set("_o2UnrestoredSettingsNotice", null)
        reads.destroy()
        reads = null
    }

    function test_loginAtStartWithUsers() {
        createWindow()
        verify(window.isLoggedOut)
        tryVerify(function() { return child("baseStackViewPopup").opened })
        const stack = child("baseStackView")
        compare(stack.depth, 1)
        compare(String(stack.currentItem).split("_")[0], "LoginView")
        verify(!child("statusBarView").statusBarEnabled)
    }

    // A start without login reads the pH settings once, after the first frame, and leaves the
    // clock to the start-up's read after it; switching user management off later reads both at once.
    function test_readsAtStartWithoutUsers() {
        users.users = { numberOfUsers: 0 }
        clock.fetches = 0
        phSettings.fetches = 0
        CoreControllers.dateTime = clock
        _context.set("_PHCalibrationSettingsController", phSettings)
        usbDrives.lists = 0
        CoreControllers.usbDrive = usbDrives
        showWindow()
        verify(session.logedIn)
        compare(phSettings.fetches, 0)
        compare(usbDrives.lists, 0)
        waitForRendering(window.contentItem)
        tryCompare(phSettings, "fetches", 1)
        compare(usbDrives.lists, 1)
        compare(clock.fetches, 0)
        window.wrapperhandleUserManagementDisabled()
        compare(phSettings.fetches, 2)
        compare(clock.fetches, 1)
        compare(usbDrives.lists, 2)
    }

    // The calibrations the start ended, found before or after the window shows, are said until OK;
    // a start that ended none says nothing.
    function test_calibrationCutSaidAtStart_data() {
        return [
            { tag: "none", before: [], after: [], said: "" },
            { tag: "found before the window", before: ["oxygen", "turbidity"], after: [],
              said: "A calibration was cut (oxygen).\nA calibration was cut (turbidity)." },
            { tag: "found after it", before: [], after: ["pH"], said: "A calibration was cut (pH)." },
        ]
    }
    // Oxygen settings a cut calibration left unrestored are said at start, told before or after
    // the window shows; Confirm settings confirms them, Later only closes the notice.
    function test_unrestoredOxygenSettingsSaidAtStart_data() {
        return [{ tag: "confirmed", button: "confirmationOk", confirmations: 1, toldAfter: false },
                { tag: "later", button: "confirmationCancel", confirmations: 0, toldAfter: true }]
    }
    function test_unrestoredOxygenSettingsSaidAtStart(data) {
        users.users = { numberOfUsers: 0 }
        const said = "The settings of oxygen sensor S-1 could not be restored after a cut calibration."
        unrestoredNotice.text = data.toldAfter ? "" : said
        unrestoredNotice.unread = !data.toldAfter
        unrestoredNotice.confirmations = 0
        _context.set("_o2UnrestoredSettingsNotice", unrestoredNotice)
        createWindow()
        if (data.toldAfter) {
            unrestoredNotice.text = said
            unrestoredNotice.unread = true
        }
        const popup = child("o2UnrestoredSettingsPopup")
        tryVerify(function() { return popup.opened })
        compare(popup.message, said)
        compare(popup.okButton.text, "Confirm settings")
        mouseClick(findChild(popup, data.button))
        compare(unrestoredNotice.confirmations, data.confirmations)
        verify(!unrestoredNotice.unread)
        tryVerify(function() { return !popup.opened })
    }

    function test_calibrationCutSaidAtStart(data) {
        users.users = { numberOfUsers: 0 }
        cutNotice.cutKinds = data.before
        cutNotice.dismissals = 0
        _context.set("_calibrationCutNotice", cutNotice)
        createWindow()
        cutNotice.cutKinds = data.before.concat(data.after)
        const popup = child("calibrationCutPopup")
        if (data.said === "") {
            wait(50)
            verify(!popup.opened)
            return
        }
        tryVerify(function() { return popup.opened })
        compare(popup.message, data.said)
        verify(!popup.cancelButton.visible)
        mouseClick(popup.okButton)
        compare(cutNotice.dismissals, 1)
        tryVerify(function() { return !popup.opened })
    }

    function test_openWithoutUsersSaysWelcome() {
        users.users = { numberOfUsers: 0 }
        createWindow()
        verify(!window.isLoggedOut)
        verify(session.logedIn)
        verify(!session.autoLogout)
        compare(child("infoPopUpView").text, "Welcome!")
        verify(child("mainLoader").item)
        verify(child("statusBarView").homeButtonEnabled)
    }

    function test_automaticLogout_data() {
        return [
            { tag: "measurement open", measurement: true },
            { tag: "no measurement", measurement: false }
        ]
    }

    function test_automaticLogout(data) {
        users.users = { numberOfUsers: 0 }
        createWindow()
        window.isMeasurmentScreenOpen = data.measurement
        session.sessionLogout()
        compare(users.logouts > 0, true)
        verify(!session.logedIn)
        const userText = window.currentLoginUser
        if (data.measurement) {
            compare(userText.text, "No user")
            compare(String(userText.color), "#ff0000")
            tryVerify(function() { return child("transparentPopup").opened })
            verify(!window.isLoggedOut)
        } else {
            verify(window.isLoggedOut)
            compare(child("baseStackView").depth, 1)
        }
    }

    function test_refusedLogoutChangesNothing() {
        users.users = { numberOfUsers: 0 }
        users.logoutStatus = false
        createWindow()
        session.sessionLogout()
        verify(session.logedIn)
        verify(!window.isLoggedOut)
    }

    function test_dimming_data() {
        return [
            { tag: "above the minimum", brightness: 31, dims: true },
            { tag: "at the minimum", brightness: 30, dims: false }
        ]
    }

    function test_dimming(data) {
        users.users = { numberOfUsers: 0 }
        createWindow()
        display.current = data.brightness
        session.dimScreenSignal()
        compare(session.dimStops, 1)
        compare(display.levels.length, data.dims ? 1 : 0)
        compare(session.dimScreenTimerEnabled, !data.dims)
        if (data.dims) {
            compare(display.levels[0], 30)
            verify(child("dimShade").visible)
            fuzzyCompare(child("dimShade").color.a, 0.3, 0.01)
            verify(!child("touchGuardPopup").opened, "a dimmed screen takes its taps")
            session.wakeUpDisplay()
            verify(!child("dimShade").visible)
        }
    }

    function test_noSwitchOffDuringAStabilityRead() {
        users.users = { numberOfUsers: 0 }
        createWindow()
        freeMeas.autoReadRunning = true
        session.turnOffScreenSignal()
        compare(display.offs, 0)
        compare(session.turnOffStops, 1)
        compare(session.dimStops, 1)
        freeMeas.autoReadRunning = false
        session.turnOffScreenSignal()
        compare(display.offs, 1)
        tryVerify(function() { return child("touchGuardPopup").opened })
    }

    function test_wakeUpClosesTheGuardAfterTheGrace() {
        users.users = { numberOfUsers: 0 }
        createWindow()
        session.turnOffScreenSignal()
        tryVerify(function() { return child("touchGuardPopup").opened })
        session.wakeUpDisplay()
        verify(session.turnOffScreenTimerEnabled)
        compare(display.backlight, true)
        verify(child("touchGuardPopup").opened)
        tryVerify(function() { return !child("touchGuardPopup").opened }, 2000)
    }

    // The overlay's child painted on top at a point: the highest z, the later child among equals.
    function topAt(overlay, point) {
        let top = null
        for (let i = 0; i < overlay.children.length; ++i) {
            const item = overlay.children[i]
            const local = item.mapFromItem(overlay, point.x, point.y)
            if (item.visible && item.contains(local) && (!top || item.z >= top.z))
                top = item
        }
        return top
    }

    SignalSpy { id: homeTaps; signalName: "clicked" }

    // A dimmed or dark screen is one cover over the whole window, the status bar included, and
    // stays on top of what opens behind it (here the login page of an automatic logout). A tap
    // on the status bar's home button reaches it through the shade of a dimmed screen, which can
    // still be read, and not through the guard of a dark one.
    function test_displayGuardCoversTheWholeWindow_data() {
        return [
            { tag: "dimmed", signal: "dimScreenSignal", cover: "dimShade", reaches: true },
            { tag: "switched off", signal: "turnOffScreenSignal", cover: "touchGuardPopup", reaches: false }
        ]
    }

    function test_displayGuardCoversTheWholeWindow(data) {
        users.users = { numberOfUsers: 0 }
        createWindow()
        const guard = child("touchGuardPopup")
        session[data.signal]()
        const cover = data.reaches ? child("dimShade") : guard.background.parent
        tryVerify(function() { return cover.visible && guard.opened === !data.reaches })
        const pages = child("baseStackViewPopup")
        if (!data.reaches) {
            session.sessionLogout()
            tryVerify(function() { return pages.opened })
        }
        const overlay = child("dimShade").parent
        const home = child("homeButton")
        const homeCentre = home.mapToItem(overlay, home.width / 2, home.height / 2)
        const points = [Qt.point(1, 1), Qt.point(overlay.width / 2, overlay.height / 2),
                        Qt.point(overlay.width - 1, overlay.height - 1), homeCentre]
        for (const point of points)
            verify(topAt(overlay, point) === cover, "cover at " + point)
        window.isLoggedOut = false
        child("statusBarView").homeButtonEnabled = true
        verify(home.enabled)
        homeTaps.clear()
        homeTaps.target = home
        mouseClick(overlay, homeCentre.x, homeCentre.y)
        if (data.reaches) {
            tryCompare(homeTaps, "count", 1)
        } else {
            wait(50)
            compare(homeTaps.count, 0)
            verify(pages.opened)
            compare(child("baseStackView").depth, 1)
        }
    }

    function test_powerCountdown() {
        users.users = { numberOfUsers: 0 }
        createWindow()
        systemEvent.is_power_button_pressed = true
        const popup = child("shutdownPopup")
        tryVerify(function() { return popup.opened })
        const timer = child("shutdownTimer")
        verify(timer.running)
        compare(popup.countdown, 10)
        for (let tick = 0; tick < 9; ++tick)
            timer.triggered()
        compare(popup.countdown, 1)
        compare(systemEvent.powerOffs, 0)
        timer.triggered()
        compare(systemEvent.powerOffs, 1)
        verify(!systemEvent.is_power_button_pressed)
        verify(!timer.running)
    }

    function test_powerCancelResetsTheCountdown() {
        users.users = { numberOfUsers: 0 }
        createWindow()
        systemEvent.is_power_button_pressed = true
        const popup = child("shutdownPopup")
        tryVerify(function() { return popup.opened })
        const timer = child("shutdownTimer")
        timer.triggered()
        timer.triggered()
        compare(popup.countdown, 8)
        popup.cancelClicked()
        compare(popup.countdown, 10)
        compare(systemEvent.powerOffs, 0)
        verify(!systemEvent.is_power_button_pressed)
    }
}
