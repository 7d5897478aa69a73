import QtQuick 2.15
import korvane.standard.style 1.0

// Date and time texts, two lines that fit the status bar's height.
Column {
    property string timeText: ""
    property string dateText: ""
    SingleLineText { text: parent.timeText; height: font.pixelSize; verticalAlignment: Text.AlignVCenter; font.pixelSize: AppStyle.componentPixelSizeSmall }
    SingleLineText { text: parent.dateText; height: font.pixelSize; verticalAlignment: Text.AlignVCenter; font.pixelSize: AppStyle.componentPixelSize }
}
