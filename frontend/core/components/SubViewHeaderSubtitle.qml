import QtQuick 2.15
import korvane.standard.style 1.0

// Header bar with a subtitle line.
SubViewHeader {
    id: root
    implicitHeight: 100
    headerText.anchors.verticalCenter: undefined
    headerText.anchors.top: root.top
    headerText.anchors.topMargin: 10
    StoredText {
        anchors.left: root.headerText.left
        anchors.right: root.headerText.right
        anchors.top: root.headerText.bottom
        storedText: root.textSubtitle
        elide: Text.ElideRight
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentTextColor
    }
}
