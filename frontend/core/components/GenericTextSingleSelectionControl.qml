import QtQuick 2.15
import QtQuick.Window 2.15
import korvane.standard.style 1.0

// Selection box for controlTarget: opens the application window's selection list (its
// openSelectionList) and shows the item dispatched back for that target.
Item {
    id: root
    property var controlTarget: root
    property string title: ""
    property string viewName: ""
    property var itemList: []
    property string currentSelectedItem: ""
    function getCurrentSelectedItem() { return currentSelectedItem }
    implicitWidth: 900
    implicitHeight: 80
    SingleLineText { anchors.verticalCenter: parent.verticalCenter; fullText: root.title }
    Rectangle {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 400
        height: 57
        border.color: AppStyle.componentActiveColor
        SingleLineText { anchors.fill: parent; anchors.margins: 10; verticalAlignment: Text.AlignVCenter; fullText: root.currentSelectedItem + "  \u00BB" }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                const window = root.Window.window
                if (window && window.openSelectionList)
                    window.openSelectionList(root.controlTarget, root.viewName, root.itemList, root.currentSelectedItem)
            }
        }
    }
}
