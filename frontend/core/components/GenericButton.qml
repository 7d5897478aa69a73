import QtQuick 2.15
import korvane.standard.style 1.0

// Icon-and-text button.
Rectangle {
    id: root
    property url iconPath
    property string text: ""
    property color textColor: AppStyle.componentTextColor
    property alias font: label.font
    property int imagehHeight: 32
    property int imagehWidth: 32
    signal clicked()

    implicitWidth: Math.max(120, row.width + 20)
    implicitHeight: 64
    color: "transparent"
    opacity: enabled ? 1.0 : 0.5
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: root.iconPath
            visible: source != ""
            width: root.imagehWidth
            height: root.imagehHeight
            sourceSize: Qt.size(root.imagehWidth, root.imagehHeight)
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.textColor
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
        }
    }
    MouseArea { anchors.fill: parent; onClicked: root.clicked() }
}
