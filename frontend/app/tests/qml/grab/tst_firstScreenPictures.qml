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

    // The notice of a start after cut calibrations, with its longest paragraphs, in English and German.
    QtObject {
        id: cutNotice
        property var cutKinds: []
        property int told: cutKinds.length
        property string message: ""
        function dismiss() { cutKinds = [] }
    }
    function test_calibrationCutNotice_data() {
        return [
            { tag: "en", language: "en_US", name: "calibration-cut-notice", message:
                  "A calibration was cut (Conductivity) during the transfer of its result: the interface stopped while it ran. "
                  + "If the sensor took the result, the backend enters it into the calibration history as soon as it can read "
                  + "the sensor; otherwise the sensor keeps the calibration it had before. This message changes once the "
                  + "backend knows.\nA calibration was cut (Oxygen): the interface stopped while it ran. The sensor had "
                  + "taken its result: it is stored in the calibration history and in force.\nA calibration result (pH, "
                  + "sensor 3001-C1) that the backend kept for a cut run could not be read and was set aside for "
                  + "service: it is not in the calibration history. The sensor's calibration information shows the "
                  + "calibration in force.",
              texts: ["Ok"] },
            { tag: "de", language: "de_DE", name: "calibration-cut-notice-de", message:
                  "Eine Kalibrierung wurde während der Übertragung ihres Ergebnisses abgebrochen (Leitfähigkeit), weil die "
                  + "Bedienoberfläche beendet wurde. Hat der Sensor das Ergebnis übernommen, trägt das Backend es in die "
                  + "Kalibrierhistorie ein, sobald es den Sensor lesen kann; sonst behält der Sensor seine Kalibrierung von "
                  + "davor. Diese Meldung ändert sich, sobald das Backend es weiß.\nEine Kalibrierung wurde abgebrochen "
                  + "(Sauerstoff), weil die Bedienoberfläche während der Kalibrierung beendet wurde. Der Sensor hatte ihr "
                  + "Ergebnis übernommen: Es ist in der Kalibrierhistorie gespeichert und gilt.\nEin Kalibrierergebnis (pH, "
                  + "Sensor 3001-C1), das das Backend für eine abgebrochene Kalibrierung aufbewahrt hat, ließ sich nicht "
                  + "lesen und wurde für den Service beiseitegelegt: Es ist nicht in der Kalibrierhistorie. Die "
                  + "Kalibrierinformationen des Sensors zeigen die geltende Kalibrierung.",
              texts: ["OK"] },
            // An oxygen run cut in a step whose kept settings did not read, and the record listed on its own.
            { tag: "en oxygen set aside", language: "en_US", name: "calibration-cut-notice-o2-aside", message:
                  "A calibration was cut (Oxygen): the interface stopped while it ran, before the transfer of its result. "
                  + "Nothing of it reached the sensor's calibration or the calibration history. The sensor's settings "
                  + "kept for it could not be read and were set aside for service: they were not restored.\nWhat the "
                  + "backend kept for a cut calibration (Oxygen, sensor 7001-SIMB1), the sensor's settings and any "
                  + "result, could not be read and was set aside for service: a result it held is not in the "
                  + "calibration history. The sensor's calibration information shows the calibration in force.",
              texts: ["Ok"] },
            { tag: "de oxygen set aside", language: "de_DE", name: "calibration-cut-notice-o2-aside-de", message:
                  "Eine Kalibrierung wurde abgebrochen (Sauerstoff), weil die Bedienoberfläche während der Kalibrierung "
                  + "beendet wurde, vor der Übertragung ihres Ergebnisses. Nichts davon hat die Kalibrierung des Sensors "
                  + "oder die Kalibrierhistorie erreicht. Die dafür aufbewahrten Einstellungen des Sensors ließen sich "
                  + "nicht lesen und wurden für den Service beiseitegelegt: Sie wurden nicht wiederhergestellt.\nWas das "
                  + "Backend für eine abgebrochene Kalibrierung (Sauerstoff, Sensor 7001-SIMB1) aufbewahrt hat, die "
                  + "Einstellungen des Sensors und ein etwaiges Ergebnis, ließ sich nicht lesen und wurde für den Service "
                  + "beiseitegelegt: Ein darin enthaltenes Ergebnis ist nicht in der Kalibrierhistorie. Die "
                  + "Kalibrierinformationen des Sensors zeigen die geltende Kalibrierung.",
              texts: ["OK"] },
            // An oxygen check, told as a check.
            { tag: "en check", language: "en_US", name: "calibration-cut-notice-check", message:
                  "A check was cut (LYR Check): the interface stopped while it ran. It has been ended, and the sensor "
                  + "keeps the settings it had before it. Start the check again.",
              texts: ["Ok"] },
            { tag: "de check", language: "de_DE", name: "calibration-cut-notice-check-de", message:
                  "Ein Check wurde abgebrochen (LYR-Check), weil die Bedienoberfläche während des Checks beendet wurde. "
                  + "Er wurde beendet, und der Sensor behält die Einstellungen, die er davor hatte. Bitte den Check neu "
                  + "starten.",
              texts: ["OK"] },
        ]
    }
    function test_calibrationCutNotice(data) {
        window.destroy()
        verify(_catalogue.use(data.language))
        cutNotice.message = data.message
        cutNotice.cutKinds = ["conductivity", "oxygen"]
        _context.set("_calibrationCutNotice", cutNotice)
        window = Qt.createComponent("qrc:/tessaro/qml/main.qml").createObject(null)
        waitForRendering(window.contentItem)
        const popup = findChild(window, "calibrationCutPopup")
        tryVerify(function() { return popup.opened })
        save(data.name, { "texts": data.texts })
        _context.set("_calibrationCutNotice", null)
    }

    // The start tile of an interface started before the backend: it says the active method is not
    // known yet, a tap says why nothing opens, and once the backend has answered it names the check.
    QtObject {
        id: waitingSession
        property bool logedIn: false
        property bool autoLogout: true
        property bool activeMethodKnown: false
        property string activeMethodDisplayName: ""
        property bool answers: false
        property string answeredName: ""
        function stopLogoutTimer() {}
        function checkPermission(name) { return true }
        function readActiveMethod() {
            if (answers) { activeMethodKnown = true; activeMethodDisplayName = answeredName }
            return answers
        }
    }
    function test_startTileBeforeTheBackend_data() {
        return [
            { tag: "en", language: "en_US", suffix: "", unknown: "Active method not known yet",
              popup: ["The active method is not known yet", "the backend does not answer"], known: "LYR Check" },
            { tag: "de", language: "de_DE", suffix: "-de", unknown: "Aktive Methode noch unbekannt",
              popup: ["Die aktive Methode ist noch unbekannt", "Das Backend antwortet nicht"], known: "LYR-Check" }
        ]
    }
    function test_startTileBeforeTheBackend(data) {
        window.destroy()
        verify(_catalogue.use(data.language))
        waitingSession.activeMethodKnown = false
        waitingSession.activeMethodDisplayName = ""
        waitingSession.answers = false
        waitingSession.answeredName = data.known
        CoreControllers.sessionManager = waitingSession
        window = Qt.createComponent("qrc:/tessaro/qml/main.qml").createObject(null)
        waitForRendering(window.contentItem)
        const board = findChild(window, "mainLoader").item
        save("home-screen-method-unknown" + data.suffix, { "texts": [data.unknown] })
        board.startTileClicked()
        const popup = findChild(window, "missingSensorPopup")
        tryVerify(function() { return popup.opened })
        save("home-screen-method-unknown-tapped" + data.suffix, { "texts": data.popup })
        const ok = findChild(popup, "confirmationOk")
        waitForRendering(ok)
        mouseClick(ok)
        tryVerify(function() { return !popup.opened })
        compare(findChild(window, "mainStackView").depth, 0)
        verify(!window.isMeasurmentScreenOpen)
        waitingSession.answers = true
        verify(waitingSession.readActiveMethod())
        save("home-screen-method-known" + data.suffix, { "texts": [data.known] })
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
