import QtQuick 2.15
import korvane.standard.style 1.0

// Date and time texts.
Column {
    property string timeText: ""
    property string dateText: ""
    SingleLineText { text: parent.timeText; font.pixelSize: AppStyle.componentPixelSizeStd }
    SingleLineText { text: parent.dateText; font.pixelSize: AppStyle.componentPixelSizeSmall }
}
