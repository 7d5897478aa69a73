import QtQuick 2.15
import "Numbers.js" as Numbers

// Hours 01 to 12, minutes and am (0) / pm (1).
Row {
    id: root
    objectName: "twelveHourPicker"
    property int hours: 12
    property int minutes: 0
    property int ampm: 0
    spacing: 20
    function show() { hoursWheel.show(); minutesWheel.show(); ampmWheel.show() }
    PickerWheel {
        id: hoursWheel
        objectName: "twelveHourHours"
        texts: Numbers.range(1, 12)
        index: root.hours - 1
        onPicked: root.hours = index + 1
    }
    PickerWheel {
        id: minutesWheel
        objectName: "twelveHourMinutes"
        texts: Numbers.range(0, 59)
        index: root.minutes
        onPicked: root.minutes = index
    }
    PickerWheel {
        id: ampmWheel
        objectName: "twelveHourAmPm"
        texts: [qsTr("T_am", "am"), qsTr("T_pm", "pm")]
        index: root.ampm
        onPicked: root.ampm = index
    }
}
