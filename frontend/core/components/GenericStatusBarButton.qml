import QtQuick 2.15
import korvane.standard.style 1.0

// Button of the status bar: the image of iconPath.
Rectangle {
    id: root
    property url iconPath
    property string text: ""
    property color textColor: AppStyle.componentTextColor
    property font font
    signal clicked()

    implicitWidth: AppStyle.statusBarIconWidth + 16
    implicitHeight: AppStyle.statusBarIconHeight + 16
    color: "transparent"
    opacity: enabled ? 1.0 : 0.5
    Image {
        anchors.centerIn: parent
        source: root.iconPath
        width: AppStyle.statusBarIconWidth
        height: AppStyle.statusBarIconHeight
        sourceSize: Qt.size(width, height)
    }
    MouseArea { anchors.fill: parent; onClicked: root.clicked() }
}
