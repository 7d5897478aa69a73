import QtQuick 2.15
import korvane.standard.style 1.0

// One elided line. A text given as fullText is cut to what a line can ever show before it is
// laid out, so that a text of megabytes costs no more than a short one.
Text {
    property string fullText
    readonly property int longestShown: 500

    text: fullText.length > longestShown ? fullText.substring(0, longestShown) : fullText
    maximumLineCount: 1
    elide: Text.ElideRight
    textFormat: Text.PlainText
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeStd
    color: AppStyle.componentTextColor
}
