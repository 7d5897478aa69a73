import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Korvane.MasterService 1.0
import "qrc:/core/components"

// The home area: address, launch indicator, the hidden unit list, the failure and notification popups.
Rectangle {
    id: root
    anchors.fill: parent

    readonly property var masterService: MasterServiceControllers.masterService
    readonly property var serviceNotification: MasterServiceControllers.serviceNotification
    property bool launchRunning: masterService ? masterService.is_service_launch_running : false

    onLaunchRunningChanged: {
        if (launchRunning) {
            busyIndicator.visible = true
        } else {
            launchEndTimer.start()
        }
    }

    Timer {
        id: launchEndTimer
        interval: 16000
        repeat: false
        onTriggered: {
            busyIndicator.visible = false
            supportButton.visible = true
        }
    }

    Text {
        objectName: "addressText"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: 16
        anchors.leftMargin: 16
        text: "IP Address: " + (root.masterService ? root.masterService.current_network_address : "")
    }

    BusyIndicator {
        id: busyIndicator
        objectName: "launchBusyIndicator"
        width: 200
        height: 200
        anchors.centerIn: parent
        running: visible
        visible: true
    }

    ConfirmationPopup {
        id: criticalFailurePopup
        objectName: "criticalFailurePopup"
        message: "A critical system failure has occurred. Please reboot the system to continue."
        okButton.text: "Reboot"
        cancelButton.text: "Cancel"
        onOkClicked: {
            root.masterService.reboot()
            close()
        }
        onCancelClicked: close()
        SupportRecoveryButton {}
    }

    ConfirmationPopup {
        id: notificationPopup
        objectName: "notificationPopup"
        hideCancelButton: true
        okButton.text: "OK"
        onOkClicked: {
            root.serviceNotification.acknowledge()
            close()
        }
    }

    Connections {
        target: root.masterService
        ignoreUnknownSignals: true
        function onCriticalServiceFailed(service_name) { criticalFailurePopup.open() }
    }

    Connections {
        target: root.serviceNotification
        ignoreUnknownSignals: true
        function onNotificationReceived() {
            var notification = root.serviceNotification
            notificationPopup.message = notification.title !== ""
                    ? notification.title + "\n" + notification.message : notification.message
            notificationPopup.imageSource = notification.is_informational
                    ? "qrc:/core/assets/images/PopUp/info.svg" : "qrc:/core/assets/images/PopUp/warning.svg"
            notificationPopup.open()
        }
    }

    Rectangle {
        id: serviceList
        objectName: "serviceList"
        visible: false
        anchors.centerIn: parent
        width: parent.width * 0.7
        height: parent.height * 0.7
        border.color: "#e8ebed"

        ListView {
            id: listView
            anchors.fill: parent
            anchors.topMargin: 16
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 16
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: root.masterService ? root.masterService.service_data_model : null
            currentIndex: root.masterService ? root.masterService.service_launch_index : 0
            highlightFollowsCurrentItem: false
            highlight: Rectangle {
                color: "#E5F4F9"
                radius: 5
                width: listView.width
                height: listView.currentItem ? listView.currentItem.height : 0
                y: listView.currentItem ? listView.currentItem.y : 0
                z: listView.currentItem ? listView.currentItem.z - 1 : 0
            }
            ScrollBar.vertical: ScrollBar { active: false; minimumSize: 0.0 }
            footer: Item { height: 30 }
            Component.onCompleted: forceActiveFocus()
            delegate: Rectangle {
                width: listView.width
                height: 64
                color: "transparent"
                radius: 5
                border.color: "#e8ebed"
                BusyIndicator {
                    id: rowBusy
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    running: root.launchRunning && index === listView.currentIndex
                }
                Text {
                    anchors.left: rowBusy.right
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: name
                }
                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: status
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onPressAndHold: serviceList.visible = !serviceList.visible
    }

    SupportRecoveryButton {
        id: supportButton
        objectName: "supportButton"
        visible: false
    }
}
