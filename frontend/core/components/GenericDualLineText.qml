import QtQuick 2.15
import korvane.standard.style 1.0

// Caption with a sub-text.
Column {
    property string captionText: ""
    property string subText: ""
    property bool isEnabled: true
    property bool isGrey: false
    opacity: isEnabled && !isGrey ? 1.0 : 0.5
    SingleLineText { fullText: parent.captionText }
    SingleLineText { fullText: parent.subText; font.pixelSize: AppStyle.componentPixelSizeSmall }
}
