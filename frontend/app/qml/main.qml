import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtQml 2.15
import Korvane.Core 1.0
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The one window of the interface: global state, the home screen in a loader, the status bar,
// the modal page stack, and login, logout, display dimming and the power button.
ApplicationWindow {
    id: mainApplicationWindow
    objectName: "main"
    width: AppStyle.applicationWindowWidth
    height: AppStyle.applicationWindowHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: true

    property alias isLoggedOut: mainWindow.isLoggedOut
    property alias lastLoginUser: mainWindow.lastLoginUser
    property alias typeOfCalibration: mainWindow.typeOfCalibration
    property alias isMeasurmentScreenOpen: mainWindow.isMeasurmentScreenOpen
    property alias isNewUser: mainWindow.isNewUser
    property alias currentLoginUser: mainWindow.currentLoginUser
    property alias measurementFilterOptions: mainWindow.measurementFilterOptions

    Binding {
        target: mainApplicationWindow
        property: "visibility"
        value: _freeMeas ? _freeMeas.visibiltyMode : Window.Windowed
        when: _freeMeas !== null
        restoreMode: Binding.RestoreBindingOrValue
    }

    readonly property color blackScreenGuardColor: "#FF000000"
    // A dimmed screen can still be read: the tap that wakes it acts as well.
    property bool screenDimmed: false

    // Reads that the home screen does not show join the start-up's queue of reads that wait for
    // the window's first frame; without the queue they run at once.
    function whenShown(read) {
        if (_firstFrameReads)
            _firstFrameReads.whenShown(read)
        else
            read()
    }

    function resetMeasurementHistoryFilter() {
        const dateTime = CoreControllers.dateTime
        const day = (dateTime ? dateTime.date : undefined) ?? ""
        const month = (dateTime ? dateTime.month : undefined) ?? ""
        const year = (dateTime ? dateTime.year : undefined) ?? ""
        mainWindow.measurementFilterOptions = {
            "dayStart": 1, "monthStart": 1, "yearStart": 2024,
            "dayEnd": day, "monthEnd": month, "yearEnd": year,
            "startDate": "1.1.2024", "endDate": day + "." + month + "." + year,
            "sortDate": false, "ascSort": false, "sortUser": false, "sortMethodName": false,
            "sortSampleId": false, "sortSerialNo": false, "searchText": "", "dataType": 0
        }
    }

    function screenTimeValid(display, screenTime) {
        const result = display.isScreenTimeValid(screenTime)
        return result ? result.status === true : false
    }

    function wrapperhandleUserManagementDisabled() {
        mainWindow.handleUserManagementDisabled()
    }

    function pushLoginPage() {
        baseStackViewPopup.open()
        baseStackView.push("qrc:/core/features/session/qml/LoginView.qml")
    }

    Page {
        id: mainWindow
        anchors.fill: parent

        property bool isLoggedOut: true
        property string lastLoginUser: ""
        property string typeOfCalibration: ""
        property bool isMeasurmentScreenOpen: false
        property bool isNewUser: false
        property alias currentLoginUser: statusBarView.currentLoginUser
        property var measurementFilterOptions: ({
            "dayStart": "", "monthStart": "", "yearStart": "", "dayEnd": "", "monthEnd": "", "yearEnd": "",
            "startDate": "", "endDate": "", "sortDate": false, "ascSort": false, "sortUser": false,
            "sortMethodName": false, "sortSampleId": false, "sortSerialNo": false, "searchText": "", "dataType": 0
        })

        signal userLoggedIn()

        onIsLoggedOutChanged: statusBarView.disableStatusBar(isLoggedOut)
        onUserLoggedIn: statusBarView.homeButtonEnabled = true

        // At start the start-up reads the clock after the first frame, and the login below reads
        // the pH settings; the storage lists wait for the first frame too.
        function handleUserManagementDisabled(atStart) {
            if (!atStart) {
                if (CoreControllers.dateTime) CoreControllers.dateTime.fetchBackendData()
                if (_PHCalibrationSettingsController) _PHCalibrationSettingsController.fetchBackendData()
            }
            mainApplicationWindow.whenShown(function() {
                if (CoreControllers.usbDrive) CoreControllers.usbDrive.makeUsbDriveModelList()
                if (CoreControllers.storagePath) CoreControllers.storagePath.makeStoragePathModelList()
            })
            isLoggedOut = false
            isNewUser = false
            isMeasurmentScreenOpen = false
            lastLoginUser = ""
            statusBarView.currentLoginUser.text = ""
            mainLoader.sourceComponent = undefined
            mainLoader.sourceComponent = dashboardViewComponent
            userLoggedIn()
            infoPopUpView.modal = false
            infoPopUpView.text = qsTr("T_Welcome_", "Welcome!")
            infoPopUpView.showPopUpInfo()
            const session = CoreControllers.sessionManager
            if (session) {
                session.autoLogout = false
                session.logedIn = true
            }
            baseStackViewPopup.close()
            baseStackView.clear()
        }

        function openTouchGuard() {
            touchGuardPopup.open()
        }

        function guardLogin() {
            transparentPopup.close()
            const session = CoreControllers.sessionManager
            if (session) {
                session.logedIn = false
                session.stopLogoutTimer()
            }
            statusBarView.currentLoginUser.text = ""
            statusBarView.homeButtonEnabled = false
            isLoggedOut = true
            mainApplicationWindow.pushLoginPage()
        }

        // Until the backend has said whether user management is on and who the users are, nobody
        // works: a page that says so stands over the home screen, and the first screen is decided
        // once it has answered.
        function decideFirstScreen(atStart) {
            const users = CoreControllers.userManagement
            if (!((users ? users.accessKnown : undefined) ?? true)) {
                if (baseStackView.depth === 0) {
                    baseStackViewPopup.open()
                    baseStackView.push("qrc:/core/features/session/qml/BackendWaitView.qml")
                }
                return
            }
            baseStackView.clear()
            if (((users ? users.enabled : undefined) ?? false) && (users && users.users ? users.users.numberOfUsers : 0) > 0)
                mainApplicationWindow.pushLoginPage()
            else
                handleUserManagementDisabled(atStart)
        }

        Component.onCompleted: {
            isLoggedOut = true
            statusBarView.disableStatusBar(true)
            decideFirstScreen(true)
        }

        Connections {
            target: CoreControllers.userManagement
            ignoreUnknownSignals: true
            function onAccessKnownChanged() {
                if (CoreControllers.userManagement.accessKnown)
                    mainWindow.decideFirstScreen(false)
            }
        }

        ConfirmationPopup {
            id: shutdownPopup
            objectName: "shutdownPopup"
            property int countdown: 10
            imageSource: AppStyle.iconPath.iconError
            message: qsTr("T_The_device_will_shutdown_in_VAR1_seconds_", "The device will shutdown in %1 seconds.").replace("%1", countdown)
            okButton.text: qsTr("T_Shut_down", "btnbarlong#Shutdown")
            cancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
            visible: (CoreControllers.systemEvent ? CoreControllers.systemEvent.is_power_button_pressed : undefined) ?? false
            onOpened: shutdownTimer.start()
            onOkClicked: powerOff()
            onCancelClicked: {
                shutdownTimer.stop()
                if (CoreControllers.systemEvent) CoreControllers.systemEvent.reset_is_power_button_pressed()
                close()
            }
            function powerOff() {
                shutdownTimer.stop()
                if (CoreControllers.systemEvent) CoreControllers.systemEvent.request_poweroff()
                if (CoreControllers.systemEvent) CoreControllers.systemEvent.reset_is_power_button_pressed()
                close()
            }
            Timer {
                id: shutdownTimer
                objectName: "shutdownTimer"
                interval: 1000
                repeat: true
                onRunningChanged: shutdownPopup.countdown = 10
                onTriggered: {
                    shutdownPopup.countdown -= 1
                    if (shutdownPopup.countdown <= 0)
                        shutdownPopup.powerOff()
                }
            }
        }

        ConfirmationPopup {
            id: measumentScreenWarning
            objectName: "measumentScreenWarning"
            imageSource: AppStyle.iconPath.iconError
            okButton.text: qsTr("T_Login", "Login")
            onOkClicked: mainWindow.guardLogin()
            onCancelClicked: transparentPopup.open()
        }

        InfoPopUpView { id: infoPopUpView; objectName: "infoPopUpView" }

        // The calibrations that an earlier start of the interface left running, ended at this
        // start, and the kept results the backend set aside: said until the user has read it.
        ConfirmationPopup {
            id: calibrationCutPopup
            objectName: "calibrationCutPopup"
            readonly property var notice: typeof _calibrationCutNotice !== "undefined" ? _calibrationCutNotice : null
            readonly property int told: (notice ? notice.told : 0) ?? 0
            imageSource: AppStyle.iconPath.iconError
            hideCancelButton: true
            // One paragraph per cut run: the wide pop-up in the small font holds two or three.
            width: 960
            height: 580
            messageFontPixelSize: AppStyle.componentPixelSize
            messageMaximumLineCount: 16
            // What the backend knows became of each cut run, worded by the notice.
            message: notice ? notice.message : ""
            function showIfCut() {
                if (told > 0)
                    open()
                else
                    close()
            }
            onToldChanged: showIfCut()
            Component.onCompleted: showIfCut()
            onOkClicked: if (notice) notice.dismiss()
        }

        // Oxygen sensors whose settings a cut calibration left unrestored: said from the start
        // until the user has read it, and confirmed here or set on the sensor's screen.
        ConfirmationPopup {
            id: o2UnrestoredSettingsPopup
            objectName: "o2UnrestoredSettingsPopup"
            readonly property var notice: typeof _o2UnrestoredSettingsNotice !== "undefined" ? _o2UnrestoredSettingsNotice : null
            readonly property bool unread: (notice ? notice.unread : false) ?? false
            imageSource: AppStyle.iconPath.iconError
            // Room for the German text above the buttons.
            width: 900
            height: 560
            messageMaximumLineCount: 10
            messageAlignment: Text.AlignLeft
            message: (notice ? notice.text : "") ?? ""
            okButton.text: qsTr("T_O2_confirm_settings", "Confirm settings")
            cancelButton.text: qsTr("T_Later", "Later")
            function showIfUnread() {
                if (unread) open()
                else close()
            }
            onUnreadChanged: showIfUnread()
            Component.onCompleted: showIfUnread()
            onOkClicked: if (notice) { notice.confirmAll(); notice.dismiss() }
            onCancelClicked: if (notice) notice.dismiss()
        }

        GenericTransparentPopup {
            id: transparentPopup
            objectName: "transparentPopup"
            popupWidth: mainApplicationWindow.width
            popupHeight: mainApplicationWindow.height - 50
            property alias popupMouseArea: guardArea
            MouseArea {
                id: guardArea
                anchors.fill: parent
                onClicked: {
                    transparentPopup.close()
                    measumentScreenWarning.openPopupWithMsg(qsTr("T_You_have_no_rights_Login_to_continue_the_action",
                                                                 "msgpopup#You have no rights.\nLogin to continue the action"))
                }
            }
        }

        // The shade of a dimmed screen (where no backlight dims it) lies above every pop-up and
        // takes no tap.
        Rectangle {
            id: dimShade
            objectName: "dimShade"
            parent: Overlay.overlay
            width: mainApplicationWindow.width
            height: mainApplicationWindow.height
            z: 100
            visible: mainApplicationWindow.screenDimmed
            readonly property var display: CoreControllers.displaySettings
            color: display && !display.isTrelliumHardware ? Qt.rgba(0.5, 0.5, 0.5, display.brightnessMinimumValue / 100)
                                                          : "transparent"
        }

        // The display guard covers the whole window, the status bar included, and lies above
        // every pop-up, also those that open behind it (a login after an automatic logout), so a
        // dark screen stays dark and the waking tap reaches nothing below.
        GenericTransparentPopup {
            id: touchGuardPopup
            objectName: "touchGuardPopup"
            popupWidth: mainApplicationWindow.width
            popupHeight: mainApplicationWindow.height
            z: 100
            MouseArea { anchors.fill: parent }
        }

        Loader {
            id: mainLoader
            objectName: "mainLoader"
            anchors.fill: parent

            // The home screen shows the sensors' tiles: it counts as a sensor screen, so the
            // backend's sensor discovery stays on while it shows. A rebuild (component cleared
            // and set again) is one change, reported once the loader has settled.
            readonly property bool showsHome: status === Loader.Ready && sourceComponent === dashboardViewComponent
            property bool reportedHome: false
            onShowsHomeChanged: Qt.callLater(reportHome)
            function reportHome() {
                const host = typeof _methodHost !== "undefined" ? _methodHost : null
                if (!host || showsHome === reportedHome)
                    return
                reportedHome = showsHome
                if (showsHome)
                    host.sensorScreenOpened()
                else
                    host.sensorScreenClosed()
            }
            Component.onDestruction: {
                const host = typeof _methodHost !== "undefined" ? _methodHost : null
                if (host && reportedHome)
                    host.sensorScreenClosed()
            }
        }

        Component {
            id: dashboardViewComponent
            MainSwipeView {}
        }

        footer: StatusBarView { id: statusBarView }
    }

    Popup {
        id: baseStackViewPopup
        objectName: "baseStackViewPopup"
        parent: Overlay.overlay
        width: AppStyle.homescreenWidth
        height: AppStyle.homescreenHeight
        // It covers the home screen only: the status bar below stays bright and takes taps while
        // a page is open. Pop-ups that ask for a decision are modal themselves.
        modal: false
        dim: false
        focus: true
        padding: 0
        closePolicy: Popup.NoAutoClose
        BaseView {
            anchors.fill: parent
            SubViewStack {
                id: baseStackView
                objectName: "baseStackView"
                anchors.fill: parent
            }
        }
    }

    QmlTimer {
        id: wakeUpGraceTimer
        objectName: "wakeUpGraceTimer"
        interval: AppStyle.wakeUpGraceTime
        repeat: false
        onTriggered: touchGuardPopup.close()
    }

    Connections {
        target: CoreControllers.sessionManager
        ignoreUnknownSignals: true
        function onLogedInChanged() {
            if (CoreControllers.sessionManager.logedIn)
                mainApplicationWindow.whenShown(function() {
                    if (_PHCalibrationSettingsController) _PHCalibrationSettingsController.fetchBackendData()
                })
        }
        function onSessionLogout() {
            const result = (CoreControllers.userManagement ? CoreControllers.userManagement.logoutUser(true) : undefined)
            if (!((result ? result.status : undefined) ?? false))
                return
            mainApplicationWindow.resetMeasurementHistoryFilter()
            const session = CoreControllers.sessionManager
            session.logedIn = false
            session.stopLogoutTimer()
            if (mainWindow.isMeasurmentScreenOpen) {
                statusBarView.currentLoginUser.color = "#FF0000"
                statusBarView.currentLoginUser.text = qsTr("T_No_user", "No user")
                transparentPopup.open()
            } else {
                mainWindow.isLoggedOut = true
                mainApplicationWindow.pushLoginPage()
                statusBarView.currentLoginUser.text = ""
            }
        }
        function onDimScreenSignal() {
            const display = CoreControllers.displaySettings
            const session = CoreControllers.sessionManager
            if (!display)
                return
            const status = display.getLCDBacklightStatus()
            if (((status ? status.backlight_status : undefined) ?? false) && ((status ? status.brightness_level : undefined) ?? 0) > display.brightnessMinimumValue) {
                session.dimScreenTimerEnabled = false
                session.stopDimScreenTimer()
                display.setLCDBacklightBrightness(display.brightnessMinimumValue)
                mainApplicationWindow.screenDimmed = true
            } else {
                session.stopDimScreenTimer()
                console.log("Can't dim screen, due to brightness_level <= 30")
            }
        }
        function onTurnOffScreenSignal() {
            const display = CoreControllers.displaySettings
            const session = CoreControllers.sessionManager
            if (!display)
                return
            if (!((_freeMeas ? _freeMeas.autoReadRunning : undefined) ?? false)) {
                session.turnOffScreenTimerEnabled = false
                session.stopTurnOffScreenTimer()
                display.turnOffLCDBacklight()
                touchGuardPopup.close()
                if (!display.isTrelliumHardware)
                    touchGuardPopup.popupColor = mainApplicationWindow.blackScreenGuardColor
                touchGuardPopup.open()
            } else {
                session.stopTurnOffScreenTimer()
                session.stopDimScreenTimer()
                console.log("Can't turnoff screen due to active measurement")
            }
        }
        function onWakeUpDisplay() {
            const display = CoreControllers.displaySettings
            const session = CoreControllers.sessionManager
            if (!display)
                return
            if (!session.turnOffScreenTimerEnabled && screenTimeValid(display, display.turnOffScreenTime)) {
                display.turnOnLCDBacklight()
                display.setLCDBacklightBrightness(display.brightnessLevel)
                session.turnOffScreenTimerEnabled = true
                wakeUpGraceTimer.start()
                console.log("wakeUpDisplay signal turnon screen got.")
            }
            if (!session.dimScreenTimerEnabled && screenTimeValid(display, display.dimScreenTime)) {
                display.setLCDBacklightBrightness(display.brightnessLevel)
                session.dimScreenTimerEnabled = true
                mainApplicationWindow.screenDimmed = false
                console.log("wakeUpDisplay signal dim screen got.")
            }
        }
    }
}
