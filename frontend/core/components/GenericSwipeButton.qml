import QtQuick 2.15

// Arrow button of a swipe view.
Item {
    id: root
    property url iconPath: "qrc:/core/assets/images/arrow_right.svg"
    property int iconHeight: 16
    property int iconWidth: 16
    property int buttonHeight: 0
    property int buttonWidth: 0
    property int leftMargin: 0
    property int rightMargin: 0
    signal clicked()
    implicitWidth: buttonWidth > 0 ? buttonWidth : iconWidth + 24
    implicitHeight: buttonHeight > 0 ? buttonHeight : iconHeight + 24
    Image {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: root.leftMargin - root.rightMargin
        source: root.iconPath
        width: root.iconWidth
        height: root.iconHeight
        sourceSize: Qt.size(width, height)
    }
    MouseArea { anchors.fill: parent; onClicked: root.clicked() }
}
