import QtQuick 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "../../../../core/tests/qmlsupport"

// Pictures of the first screen: home, each drawer, the power pop-up and the guard.
TestCase {
    id: pictureCase
    PictureCheck { id: pictures; testCase: pictureCase }
    name: "FirstScreenPictures"
    when: windowShown

    property var window: null

    QtObject {
        id: systemEvent
        property bool is_power_button_pressed: false
        property int display_orientation_angle: 0
        function reset_is_power_button_pressed() { is_power_button_pressed = false }
        function request_poweroff() {}
    }
    QtObject {
        id: session
        property bool logedIn: false
        property bool autoLogout: true
        function stopLogoutTimer() {}
        function checkPermission(name) { return true }
    }

    // The welcome message fades in and out over 4 s behind every picture, so the screen never
    // stands still: each picture is taken shortly after its step, within that time.
    function save(name, expected) {
        pictures.settles = false
        wait(100)
        pictures.shot(window.contentItem, name, expected)
    }

    function init() {
        CoreControllers.systemEvent = systemEvent
        CoreControllers.sessionManager = session
        window = Qt.createComponent("qrc:/tessaro/qml/main.qml").createObject(null)
        waitForRendering(window.contentItem)
    }

    function cleanup() {
        window.destroy()
        CoreControllers.systemEvent = null
        CoreControllers.sessionManager = null
        _catalogue.use("en_US")
    }

    function test_pictures() {
        const board = findChild(window, "mainLoader").item
        save("home-screen", { "texts": ["System", "Method", "History", "Welcome!", "No electrode connected"] })
        findChild(board, "topDrawer").open()
        save("system-drawer", { "texts": ["Device Settings", "Communication", "User management", "Audit Trail", "Service", "API Access"] })
        findChild(board, "topDrawer").close()
        findChild(board, "leftDrawer").openTab(0)
        save("method-drawer", { "title": "Calibration methods", "texts": ["Default pH-Cal", "Default o2-Cal", "Back"] })
        findChild(board, "leftDrawer").close()
        findChild(board, "rightDrawer").open()
        save("history-drawer", { "texts": ["Type of data", "Method name", "Sample ID", "0 / 0"] })
        findChild(board, "rightDrawer").close()
        systemEvent.is_power_button_pressed = true
        tryVerify(function() { return findChild(window, "shutdownPopup").opened })
        save("power-popup", { "texts": ["The device will shutdown in 10 seconds.", "Shutdown", "Cancel"] })
        findChild(window, "shutdownPopup").cancelClicked()
        window.isMeasurmentScreenOpen = true
        findChild(window, "transparentPopup").open()
        save("guard", { "texts": ["Welcome!"] })
    }

    // The home screen of a start in German, its welcome message included.
    function test_picturesGerman() {
        window.destroy()
        verify(_catalogue.use("de_DE"))
        window = Qt.createComponent("qrc:/tessaro/qml/main.qml").createObject(null)
        waitForRendering(window.contentItem)
        save("home-screen-de", { "texts": ["System", "Methode", "Historie", "Ausschalten", "Willkommen!",
                                           "Keine Elektrode angeschlossen"] })
    }
}
