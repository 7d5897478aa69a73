import QtQuick 2.15
import korvane.standard.style 1.0

// Date and time texts, two lines that fit the status bar's height. While no date is shown yet
// the date line keeps a date's width, unseen, so that the buttons beside it stay put once the
// clock is read.
Column {
    property string timeText: ""
    property string dateText: ""
    SingleLineText { text: parent.timeText; height: font.pixelSize; verticalAlignment: Text.AlignVCenter; font.pixelSize: AppStyle.componentPixelSizeSmall }
    SingleLineText {
        text: parent.dateText !== "" ? parent.dateText : "00.00.0000"
        opacity: parent.dateText !== "" ? 1 : 0
        height: font.pixelSize
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: AppStyle.componentPixelSize
    }
}
