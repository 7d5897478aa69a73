import QtQuick 2.15
import korvane.standard.style 1.0

// Read-only labelled value; password values are masked. A value of more than one line wraps
// anywhere (long codes and secrets).
Column {
    id: root
    property string title: ""
    property string contentText: ""
    property bool isPasswordField: false
    property int contentWidth: 670
    property int contentLines: 1
    property string contentFontFamily: AppStyle.componentFontFamily
    property alias contentItem: content
    function getText() { return contentText }
    spacing: 4
    SingleLineText { fullText: root.title; font.pixelSize: AppStyle.componentPixelSizeSmall }
    SingleLineText {
        id: content
        width: root.contentWidth
        font.family: root.contentFontFamily
        maximumLineCount: root.contentLines
        wrapMode: root.contentLines > 1 ? Text.WrapAnywhere : Text.NoWrap
        fullText: root.isPasswordField ? "*".repeat(root.contentText.length) : root.contentText
    }
}
