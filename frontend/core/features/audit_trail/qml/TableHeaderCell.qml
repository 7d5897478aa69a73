import QtQuick 2.15
import korvane.standard.style 1.0

// A column header of the audit-trail table; a tap cycles: not sorted, arrow at 0°, arrow at 180°.
Item {
    id: root
    property bool sorted: false
    property bool tappable: true
    property alias title: titleText
    property alias tapArea: area
    property alias sortArrow: arrow
    property alias unsortedMark: mark
    property color markColor: AppStyle.componentTextColor
    signal tapped()

    function advance() {
        if (!sorted) {
            sorted = true
            arrow.rotation = 0
        } else if (arrow.rotation === 0) {
            arrow.rotation = 180
        } else {
            sorted = false
            arrow.rotation = 0
        }
    }

    width: 140
    height: 50
    Rectangle { width: 1; height: parent.height; color: AppStyle.componentBorderColor }
    Text {
        id: titleText
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 40
        elide: Text.ElideRight
        font.bold: true
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentTextColor
    }
    Image {
        id: arrow
        objectName: "sortArrow"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        visible: root.sorted
        source: "qrc:/core/assets/images/triangle_black.svg"
        sourceSize: Qt.size(width, height)
    }
    Text {
        id: mark
        objectName: "unsortedMark"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.sorted
        text: "-"
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: root.markColor
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.tappable
        onClicked: {
            root.advance()
            root.tapped()
        }
    }
}
