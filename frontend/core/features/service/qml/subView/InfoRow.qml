import QtQuick 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// One label and value row of an information page; a tap reports it.
Item {
    id: root
    property string label: ""
    property string value: ""
    signal tapped()

    width: parent ? parent.width : 600
    height: 50
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 40
        anchors.verticalCenter: parent.verticalCenter
        width: 300
        elide: Text.ElideRight
        text: root.label
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
    StoredText {
        anchors.left: parent.left
        anchors.leftMargin: 360
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        storedText: root.value
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 40
        anchors.right: parent.right
        height: 1
        color: AppStyle.componentBorderColor
    }
    MouseArea { anchors.fill: parent; onClicked: root.tapped() }
}
