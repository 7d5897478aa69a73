import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The bar along the bottom of the window: home, login/logout and user on the left, the
// development badge in the middle, date and time, manual and wireless sensors on the right.
Rectangle {
    id: root
    objectName: "statusBarView"
    width: AppStyle.statusBarWidth
    height: AppStyle.statusBarHeight
    border.color: AppStyle.statusBarBorderColor

    property bool homeButtonEnabled: false
    property bool statusBarEnabled: true
    property alias currentLoginUser: userName
    property alias timeText: dateAndTime.timeText
    property alias dateText: dateAndTime.dateText

    readonly property var userManagement: CoreControllers.userManagement
    readonly property bool userManagementEnabled: (userManagement ? userManagement.enabled : undefined) ?? false
    readonly property string currentUser: (userManagement ? userManagement.currentUser : undefined) ?? ""
    readonly property string loginUrl: "qrc:/core/features/session/qml/LoginView.qml"

    function numberOfUsers() {
        return userManagement && userManagement.users ? userManagement.users.numberOfUsers : 0
    }

    function disableStatusBar(disable) {
        statusBarEnabled = !disable
    }

    function devModeText() {
        const address = (_devFeatures ? _devFeatures.sensorManagerIpAddress : undefined) ?? "127.0.0.1:8000"
        return address !== "127.0.0.1:8000" ? "Dev Mode | VEX " + address : "Dev Mode"
    }

    function goToHomepage() {
        baseStackView.clear()
        baseStackViewPopup.close()
        isMeasurmentScreenOpen = false
        typeOfCalibration = ""
        mainLoader.sourceComponent = undefined
        mainLoader.sourceComponent = dashboardViewComponent
    }

    // The type name of the page on top of the window's stack.
    function topPageType() {
        const top = baseStackView.currentItem
        return top ? top.toString().split("_")[0] : ""
    }

    function pushToBaseStack(url, typeName) {
        baseStackViewPopup.open()
        if (topPageType() !== typeName) {
            baseStackView.clear()
            baseStackView.push(url)
        }
    }

    function showLogin() {
        const session = CoreControllers.sessionManager
        if (session) {
            session.logedIn = false
            session.stopLogoutTimer()
        }
        isLoggedOut = true
        userName.text = ""
        baseStackViewPopup.open()
        baseStackView.push(loginUrl)
    }

    function loginLogout() {
        if (currentUser === "") {
            if (numberOfUsers() > 0)
                showLogin()
            return
        }
        const result = userManagement.logoutUser()
        if (!((result ? result.status : undefined) ?? false))
            return
        resetMeasurementHistoryFilter()
        const session = CoreControllers.sessionManager
        if (session) {
            session.logedIn = false
            session.stopLogoutTimer()
        }
        isLoggedOut = true
        if (isMeasurmentScreenOpen) {
            userName.color = "#FF0000"
            userName.text = qsTr("T_No_user", "No user")
            transparentPopup.open()
        } else {
            homeButtonEnabled = false
            userName.text = ""
            baseStackViewPopup.open()
            baseStackView.push(loginUrl)
        }
    }

    function requestHome() {
        const host = _methodHost
        if (!host || host.requestLeave("navigate-home"))
            goToHomepage()
    }

    function updateDateTime() {
        const dt = CoreControllers.dateTime
        if (!dt)
            return
        // Until the clock has been read the bar shows no date and time.
        if (dt.hour === "") {
            dateAndTime.timeText = ""
            dateAndTime.dateText = ""
            return
        }
        dateAndTime.timeText = dt.hour + ":" + dt.minute + " " + dt.ampm
        switch (dt.dateFormateIndex) {
        case 0: dateAndTime.dateText = dt.date + "." + dt.month + "." + dt.year; break
        case 1: dateAndTime.dateText = dt.month + "." + dt.date + "." + dt.year; break
        case 2: dateAndTime.dateText = dt.month + "/" + dt.date + "/" + dt.year; break
        case 3: dateAndTime.dateText = dt.date + " " + dt.monthAbrev + " " + dt.year; break
        default: dateAndTime.dateText = dt.year + "-" + dt.month + "-" + dt.date
        }
    }

    Component.onCompleted: updateDateTime()

    Connections {
        target: CoreControllers.dateTime
        ignoreUnknownSignals: true
        function onDateTimeLabelUpdate() { root.updateDateTime() }
        function onMinuteChanged() { root.updateDateTime() }
    }

    property bool leavingAutoRead: false
    Connections {
        target: _methodHost
        ignoreUnknownSignals: true
        function onConfirmationChanged() {
            if (!_methodHost.confirmationVisible) return
            // A running calibration is left as a calibration, not as a measurement.
            if (_methodHost.activityName === "calibration")
                warningPopup.openPopupWithMsg(qsTr("T_Are_you_sure_you_want_to_abort_the_calibration_",
                                                   "msgpopup#Are you sure you want to abort the calibration?"))
            else
                warningPopup.openPopupWithMsg(qsTr("T_Are_you_sure_you_want_to_abort_the_measurement_process_",
                                                   "msgpopup#Are you sure you want to abort the measurement process?"))
        }
        function onLeaveApproved(target) {
            if (target === "navigate-home") {
                waitPopup.close()
                root.goToHomepage()
            }
        }
    }
    Connections {
        target: _freeMeas
        ignoreUnknownSignals: true
        function onClearAllARHoldText() { waitPopup.close() }
    }

    ConfirmationPopup {
        id: warningPopup
        objectName: "statusBarWarningPopup"
        imageSource: AppStyle.iconPath.iconError
        onOkClicked: {
            close()
            root.leavingAutoRead = (_methodHost ? _methodHost.activityName : undefined) === "autoRead"
            if (_methodHost) _methodHost.confirmLeave()
            if (root.leavingAutoRead && ((_methodHost ? _methodHost.activityRunning : undefined) ?? false))
                waitPopup.openPopupWithMsg(qsTr("T_Please_wait_while_the_processes_are_stopped_",
                                                "msgpopup#Please wait while the processes are stopped!"))
        }
        onCancelClicked: (_methodHost ? _methodHost.cancelLeave() : undefined)
    }

    ConfirmationPopup {
        id: waitPopup
        objectName: "statusBarWaitPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideOkButton: false
        hideCancelButton: true
        onClosed: {
            isMeasurmentScreenOpen = false
            mainLoader.sourceComponent = undefined
            mainLoader.sourceComponent = dashboardViewComponent
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 50

        GenericStatusBarButton {
            id: homeButton
            objectName: "homeButton"
            iconPath: AppStyle.iconPath.iconHome
            enabled: root.homeButtonEnabled && root.statusBarEnabled
            onClicked: root.requestHome()
        }
        GenericStatusBarButton {
            id: loginButton
            objectName: "loginButton"
            enabled: root.userManagementEnabled && root.statusBarEnabled
            iconPath: !root.userManagementEnabled ? AppStyle.iconPath.iconLoginDisable
                    : ((CoreControllers.sessionManager ? CoreControllers.sessionManager.logedIn : undefined) ?? false) ? AppStyle.iconPath.iconLogout
                    : AppStyle.iconPath.iconLogin
            onClicked: root.loginLogout()
        }
        Row {
            spacing: 8
            GenericStatusBarButton {
                id: userButton
                objectName: "userButton"
                enabled: root.userManagementEnabled && root.statusBarEnabled
                iconPath: root.userManagementEnabled ? AppStyle.iconPath.iconUser : AppStyle.iconPath.iconUserDisabled
                onClicked: {
                    if (root.currentUser !== "")
                        root.pushToBaseStack("qrc:/core/features/session/qml/UserInfo.qml", "UserInfo")
                }
            }
            StoredText {
                id: userName
                objectName: "userName"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.userManagementEnabled
                storedText: isLoggedOut ? "" : root.currentUser
                onVisibleChanged: if (!visible) text = ""
            }
        }
    }

    Rectangle {
        id: devBadge
        objectName: "devBadge"
        anchors.centerIn: parent
        visible: (CoreControllers.service ? CoreControllers.service.isDevelopmentMode : undefined) ?? false
        color: AppStyle.devModeRectColor
        border.color: AppStyle.devModeRectBorderColor
        border.width: 2
        radius: 4
        width: devText.implicitWidth + 40
        height: devText.implicitHeight + 20
        Text {
            id: devText
            objectName: "devText"
            anchors.centerIn: parent
            text: root.devModeText()
            font.bold: true
            font.pixelSize: 18
            color: AppStyle.devModeTextColor
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 50
        layoutDirection: Qt.RightToLeft

        GenericDateAndTime { id: dateAndTime; objectName: "dateAndTime" }
        GenericStatusBarButton {
            id: manualButton
            objectName: "manualButton"
            iconPath: AppStyle.iconPath.iconManual
            onClicked: {
                if (root.topPageType() === "ProductManualViewer") {
                    // A stack never pops its last page: the manual alone is cleared away.
                    if (baseStackView.depth > 1) {
                        baseStackView.pop()
                    } else {
                        baseStackView.clear()
                        baseStackViewPopup.close()
                    }
                } else {
                    baseStackViewPopup.open()
                    baseStackView.push("qrc:/core/features/product_manual/qml/ProductManualViewer.qml")
                }
            }
        }
        GenericStatusBarButton {
            id: wirelessButton
            objectName: "wirelessButton"
            iconPath: AppStyle.iconPath.iconSensorMenu
            text: (_wirelessSensorCtrl ? _wirelessSensorCtrl.connectedSensorsCount : undefined) ?? ""
            enabled: root.statusBarEnabled && !((_freeMeas ? _freeMeas.autoReadRunning : undefined) ?? false)
                     && ((_PHCalibrationExeController ? _PHCalibrationExeController.state : undefined) ?? "STATE_IDLE") === "STATE_IDLE"
                     && ["STATE_IDLE", "STATE_INITIALIZED"].indexOf((_O2CalibrationExeController ? _O2CalibrationExeController.state : undefined) ?? "STATE_IDLE") >= 0
                     && ["STATE_IDLE", "STATE_INITIALIZED"].indexOf((_CondCalibrationExeController ? _CondCalibrationExeController.state : undefined) ?? "STATE_IDLE") >= 0
            onClicked: root.pushToBaseStack("qrc:/tessaro/qml/Wireless/WirelessSensorsView.qml", "WirelessSensorsView")
        }
    }
}
