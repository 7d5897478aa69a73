import QtQuick 2.15
import "Numbers.js" as Numbers

// Day of the chosen month and year; a day past the month's end becomes its last day.
PickerWheel {
    id: root
    objectName: "dayPicker"
    property int day: 1
    property int month: 0
    property int year: 2024
    readonly property int daysInMonth: Numbers.daysIn(month, year)
    texts: Numbers.range(1, daysInMonth)
    index: Math.min(day, daysInMonth) - 1
    onDaysInMonthChanged: if (day > daysInMonth) day = daysInMonth
    onPicked: day = index + 1
}
