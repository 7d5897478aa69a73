import QtQuick 2.15
import "Numbers.js" as Numbers

// Hour 00 to 23.
PickerWheel {
    objectName: "hourPicker"
    property int hour: 0
    texts: Numbers.range(0, 23)
    index: hour
    onPicked: hour = index
}
