import QtQuick 2.15
import korvane.standard.style 1.0

// Date and time texts, two lines that fit the status bar's height. An unseen line keeps a
// numeric date's width while none is shown, so that the buttons beside it stay near their place.
Column {
    property string timeText: ""
    property string dateText: ""
    SingleLineText { fullText: parent.timeText; height: font.pixelSize; verticalAlignment: Text.AlignVCenter; font.pixelSize: AppStyle.componentPixelSizeSmall }
    SingleLineText { fullText: parent.dateText; height: font.pixelSize; verticalAlignment: Text.AlignVCenter; font.pixelSize: AppStyle.componentPixelSize }
    // A numeric date; a column lays out no item of height 0.
    SingleLineText { fullText: "00.00.0000"; opacity: 0; height: 1; font.pixelSize: AppStyle.componentPixelSize }
}
