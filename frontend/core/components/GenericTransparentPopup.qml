import QtQuick 2.15
import QtQuick.Controls 2.15

// Full-window transparent popup that catches touches.
Popup {
    property int popupWidth: parent ? parent.width : 0
    property int popupHeight: parent ? parent.height : 0
    property color popupColor: "transparent"
    parent: Overlay.overlay
    width: popupWidth
    height: popupHeight
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: popupColor }
}
