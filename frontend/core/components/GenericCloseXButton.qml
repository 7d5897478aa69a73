import QtQuick 2.15

// Close cross.
Image {
    id: root
    signal closeRequested()
    width: 40
    height: 40
    source: "qrc:/core/assets/images/close.svg"
    sourceSize: Qt.size(width, height)
    MouseArea { anchors.fill: parent; onClicked: root.closeRequested() }
}
