import QtQuick 2.15
import QtQuick.Controls 2.15

// A tile of the floor's home screen: a picture over its label.
Rectangle {
    property string icon: ""
    property string label: ""
    width: 134
    height: 134
    radius: 4
    border.color: "#0085AD"
    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        width: 80
        height: 80
        sourceSize: Qt.size(80, 80)
        source: parent.icon
    }
    Label {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#0085AD"
        text: parent.label
    }
}
