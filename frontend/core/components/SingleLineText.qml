import QtQuick 2.15
import korvane.standard.style 1.0

// One elided line.
Text {
    maximumLineCount: 1
    elide: Text.ElideRight
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeStd
    color: AppStyle.componentTextColor
}
