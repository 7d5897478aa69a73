import QtQuick 2.15

// Small icon button inside a row.
Image {
    id: root
    property bool isHide: false
    property alias iconSource: root.source
    property bool isEnabled: true
    signal clicked()
    visible: !isHide
    width: 40
    height: 40
    sourceSize: Qt.size(width, height)
    opacity: isEnabled ? 1.0 : 0.4
    MouseArea { anchors.fill: parent; enabled: root.isEnabled; onClicked: root.clicked() }
}
