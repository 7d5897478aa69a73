import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Day of the month, 1 to daysInMonth.
Tumbler {
    id: root
    property int day: 1
    property int daysInMonth: 31
    width: 90
    height: 180
    visibleItemCount: 3
    model: daysInMonth
    currentIndex: Math.min(day, daysInMonth) - 1
    onCurrentIndexChanged: if (currentIndex >= 0) day = currentIndex + 1
    onDaysInMonthChanged: if (day > daysInMonth) day = daysInMonth
    delegate: Text {
        text: String(modelData + 1).padStart(2, "0")
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
}
