import QtQuick 2.15

// Footer row built from an object model of buttons.
Item {
    property alias buttonObjModel: buttons.model
    property alias buttonListView: buttons
    implicitWidth: 1024
    implicitHeight: 80
    ListView {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: contentWidth
        height: parent.height
        orientation: ListView.Horizontal
        layoutDirection: Qt.RightToLeft
        spacing: 20
        interactive: false
    }
}
