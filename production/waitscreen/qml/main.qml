import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

// Busy screen: a spinning indicator, the caller's text and a blinking warning; gone after a minute.
ApplicationWindow {
    id: window

    property bool busyIndicatorVisible: false
    property string busyIndicatorText: ""

    width: 1024
    height: 600
    visible: true
    visibility: Window.FullScreen
    title: "BusyIndicator"

    BusyIndicator {
        anchors.fill: parent
        anchors.leftMargin: 400
        anchors.rightMargin: 400
        running: window.busyIndicatorVisible
        visible: window.busyIndicatorVisible
    }

    Label {
        objectName: "busyText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 20
        width: parent.width * 0.8
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 24
        text: window.busyIndicatorText
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.height / 4
        color: "white"

        Label {
            id: warning
            objectName: "warning"
            anchors.centerIn: parent
            text: "Please do not restart or power off the device."
            color: "red"
            font.pixelSize: 24

            SequentialAnimation on opacity {
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0; duration: 400 }
                PauseAnimation { duration: 400 }
                NumberAnimation { from: 0; to: 1; duration: 400 }
                PauseAnimation { duration: 400 }
            }
        }
    }

    Timer {
        objectName: "watchdog"
        interval: 60000
        running: true
        onTriggered: {
            console.warn("Watchdog timer triggered, quitting application due to inactivity.")
            Qt.quit()
        }
    }
}
