import QtQuick 2.15
import korvane.standard.style 1.0

// Automatic read button: "AR", an icon, the status text and a spinner while running.
Rectangle {
    id: root
    property color buttonColor: AppStyle.componentActiveColor
    property url imageSource
    property string statusText: ""
    // The status text shows only while the sensor holds a finished read.
    property bool holdTextVisible: true
    property bool arRunning: false
    signal clicked()
    implicitWidth: Math.max(170, content.implicitWidth + 32)
    implicitHeight: 52
    radius: 8
    color: buttonColor
    opacity: enabled ? 1.0 : 0.5
    // The spinner takes its own place in the row, beside the label and the icon, so it covers neither.
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        Text { objectName: "arLabel"; anchors.verticalCenter: parent.verticalCenter; text: "AR"; color: "#ffffff"; font.bold: true; font.pixelSize: AppStyle.componentPixelSizeStd }
        Image { anchors.verticalCenter: parent.verticalCenter; source: root.imageSource; visible: source != ""; width: 32; height: 32 }
        Image {
            objectName: "arSpinner"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.arRunning
            source: "qrc:/core/assets/images/busy.svg"
            width: 32
            height: 32
            sourceSize: Qt.size(32, 32)
            RotationAnimator on rotation { running: root.arRunning; from: 0; to: 360; duration: 400; loops: Animation.Infinite }
        }
        Text { anchors.verticalCenter: parent.verticalCenter; text: root.statusText; visible: root.holdTextVisible && text !== ""; color: "#ffffff"; font.pixelSize: AppStyle.componentPixelSizeSmall }
    }
    MouseArea { anchors.fill: parent; enabled: root.enabled; onClicked: root.clicked() }
}
