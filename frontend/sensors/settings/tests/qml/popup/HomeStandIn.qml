import QtQuick 2.15

// The status bar's strip below the settings popup, counting its taps.
MouseArea {
    property int taps: 0
    y: 552
    width: 1024
    height: 48
    onClicked: taps += 1
}
