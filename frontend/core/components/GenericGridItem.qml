import QtQuick 2.15
import korvane.standard.style 1.0

// Tile of a shortcut grid.
Rectangle {
    id: root
    property string text: ""
    property url iconPath
    property int selectedIndex: 0
    signal clicked()
    implicitWidth: 220
    implicitHeight: 180
    radius: 8
    color: "#F2F3F5"
    Column {
        anchors.centerIn: parent
        spacing: 10
        Image { anchors.horizontalCenter: parent.horizontalCenter; source: root.iconPath; width: 64; height: 64; sourceSize: Qt.size(64, 64) }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: root.text; font.family: AppStyle.componentFontFamily; font.pixelSize: AppStyle.componentPixelSizeSmall; color: AppStyle.componentTextColor }
    }
    MouseArea { anchors.fill: parent; onClicked: root.clicked() }
}
