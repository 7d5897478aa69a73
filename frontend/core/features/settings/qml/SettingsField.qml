import QtQuick 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// A caption and a value that opens something when touched.
Item {
    id: root
    property string captionText: ""
    property string valueText: ""
    signal clicked()
    implicitHeight: 80
    opacity: enabled ? 1.0 : 0.4
    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.captionText
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
    Rectangle {
        objectName: root.objectName + "Box"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 300
        height: 57
        border.color: AppStyle.componentActiveColor
        StoredText {
            anchors.fill: parent
            anchors.margins: 10
            verticalAlignment: Text.AlignVCenter
            storedText: root.valueText
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        MouseArea { anchors.fill: parent; onClicked: root.clicked() }
    }
}
