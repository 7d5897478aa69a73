import QtQuick 2.15

// Year from startYear up to endYear, in the day and month wheels' direction: a turn upwards
// brings the later year.
PickerWheel {
    objectName: "yearPicker"
    property int year: startYear
    property int startYear: 2024
    property int endYear: 2050
    width: 140
    texts: {
        const years = []
        for (let y = startYear; y <= endYear; ++y) years.push(String(y))
        return years
    }
    index: Math.max(0, Math.min(endYear - startYear, year - startYear))
    onPicked: year = startYear + index
}
