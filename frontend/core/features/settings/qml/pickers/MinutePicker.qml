import QtQuick 2.15
import "Numbers.js" as Numbers

// Minute 00 to 59.
PickerWheel {
    objectName: "minutePicker"
    property int minute: 0
    texts: Numbers.range(0, 59)
    index: minute
    onPicked: minute = index
}
