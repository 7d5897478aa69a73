import QtQuick 2.15
import korvane.standard.style 1.0

// One elided line of a stored or given text (fullText), drawn as plain text.
StoredText {
    property string fullText

    storedText: fullText
    maximumLineCount: 1
    elide: Text.ElideRight
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeStd
    color: AppStyle.componentTextColor
}
