import QtQuick 2.15
import korvane.standard.style 1.0

// Simple selectable list (roles "title" and "itemIndex").
ListView {
    id: root
    property int selectedIndex: 0
    property int itemHeight: 80
    property int textLeftMargin: 35
    property color activeColor: AppStyle.componentActiveColor
    property color passiveColor: AppStyle.componentBackgroundColor
    signal itemClicked(int index, var modelData)
    signal itemSelected(int index, var modelData)

    function setSelectedIndex(index) { selectedIndex = index }
    function getSelectedIndex() { return selectedIndex }
    function getSelectedItem() { return model && model.get ? model.get(selectedIndex) : null }

    interactive: false
    delegate: Rectangle {
        width: root.width
        height: root.itemHeight
        color: index === root.selectedIndex ? root.activeColor : root.passiveColor
        SingleLineText {
            anchors.left: parent.left
            anchors.leftMargin: root.textLeftMargin
            anchors.verticalCenter: parent.verticalCenter
            fullText: model.title !== undefined ? model.title : ""
            color: index === root.selectedIndex ? "#ffffff" : AppStyle.componentTextColor
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                root.itemClicked(index, model)
                root.selectedIndex = index
                root.itemSelected(index, model)
            }
        }
    }
}
