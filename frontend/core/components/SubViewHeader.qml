import QtQuick 2.15
import korvane.standard.style 1.0

// Header bar of a sub-view.
Rectangle {
    id: root
    property string text: ""
    property string textSubtitle: ""
    property int headerMerge: 0
    property bool enableHeaderButtons: false
    property alias headerText: title
    property alias addButton: add
    implicitWidth: 1024
    implicitHeight: 70
    color: AppStyle.componentBackgroundColor
    StoredText {
        id: title
        anchors.left: parent.left
        anchors.leftMargin: 20 + root.headerMerge
        // Ends before the add button: a long title shrinks to the standard size, then elides.
        anchors.right: add.visible ? add.left : parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        storedText: root.text
        font.bold: true
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeBig
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
        elide: Text.ElideRight
    }
    GenericInlineIconButton {
        id: add
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        isHide: !root.enableHeaderButtons
        iconSource: "qrc:/core/assets/images/add.svg"
    }
}
