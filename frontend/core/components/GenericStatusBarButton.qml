import QtQuick 2.15
import korvane.standard.style 1.0

// Button of the status bar: the image of iconPath, and text beside it when it has one.
Rectangle {
    id: root
    property url iconPath
    property string text: ""
    property color textColor: AppStyle.componentTextColor
    property font font
    signal clicked()

    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSize
    font.bold: true

    implicitWidth: content.width + 16
    implicitHeight: AppStyle.statusBarIconHeight + 16
    color: "transparent"
    opacity: enabled ? 1.0 : 0.5
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: root.iconPath
            width: AppStyle.statusBarIconWidth
            height: AppStyle.statusBarIconHeight
            sourceSize: Qt.size(width, height)
        }
        Text {
            objectName: "statusBarButtonText"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.text !== ""
            text: root.text
            color: root.textColor
            font: root.font
        }
    }
    MouseArea { anchors.fill: parent; onClicked: root.clicked() }
}
