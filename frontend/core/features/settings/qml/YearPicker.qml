import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Year, startYear to endYear.
Tumbler {
    id: root
    property int year: startYear
    property int startYear: 2023
    property int endYear: 2050
    width: 110
    height: 180
    visibleItemCount: 3
    model: endYear - startYear + 1
    currentIndex: Math.max(0, Math.min(year, endYear) - startYear)
    onCurrentIndexChanged: if (currentIndex >= 0) year = startYear + currentIndex
    delegate: Text {
        text: root.startYear + modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
}
