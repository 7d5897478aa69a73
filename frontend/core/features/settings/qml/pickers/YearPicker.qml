import QtQuick 2.15

// Year from endYear down to startYear.
PickerWheel {
    objectName: "yearPicker"
    property int year: startYear
    property int startYear: 2024
    property int endYear: 2050
    width: 140
    texts: {
        const years = []
        for (let y = endYear; y >= startYear; --y) years.push(String(y))
        return years
    }
    index: Math.max(0, Math.min(endYear - startYear, endYear - year))
    onPicked: year = endYear - index
}
