import QtQuick 2.15
import korvane.standard.style 1.0

// One method row: its name between the start button (left) and the middle and right buttons.
Rectangle {
    id: row
    property string label: ""
    property string startIcon: "qrc:/core/assets/images/SystemSlider/play_with_plus.svg"
    property string rightIcon: ""
    property bool showMiddle: false
    signal startClicked()
    signal middleClicked()
    signal rightClicked()

    height: 80
    color: AppStyle.componentBackgroundColor
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppStyle.componentBorderColor }

    Image {
        id: start
        objectName: "startButton"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 48; height: 48
        sourceSize: Qt.size(48, 48)
        source: row.startIcon
        MouseArea { anchors.fill: parent; onClicked: row.startClicked() }
    }
    Text {
        anchors.left: start.right
        anchors.leftMargin: 20
        anchors.right: buttons.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        elide: Text.ElideRight
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 20
        Image {
            objectName: "middleButton"
            visible: row.showMiddle
            width: 40; height: 40
            sourceSize: Qt.size(40, 40)
            source: "qrc:/core/assets/images/Method/three_dots.svg"
            MouseArea { anchors.fill: parent; onClicked: row.middleClicked() }
        }
        Image {
            objectName: "rightButton"
            width: 40; height: 40
            sourceSize: Qt.size(40, 40)
            source: row.rightIcon
            MouseArea { anchors.fill: parent; onClicked: row.rightClicked() }
        }
    }
}
