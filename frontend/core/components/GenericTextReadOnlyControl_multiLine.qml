import QtQuick 2.15
import korvane.standard.style 1.0

// Read-only labelled value over several lines.
Column {
    id: root
    property string title: ""
    property string contentText: ""
    property bool isPasswordField: false
    property int contentWidth: 670
    function getText() { return contentText }
    spacing: 4
    SingleLineText { fullText: root.title; font.pixelSize: AppStyle.componentPixelSizeSmall }
    StoredText {
        longestShown: 0
        width: root.contentWidth
        wrapMode: Text.WordWrap
        storedText: root.isPasswordField ? "*".repeat(root.contentText.length) : root.contentText
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
}
