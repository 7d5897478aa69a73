import QtQuick 2.15

// The list a drop-down pushes: entries with "dropDownItemName".
ListView {
    id: root
    property string itemText: ""
    signal clicked(string itemText)
    implicitWidth: 500
    implicitHeight: 400
    clip: true
    delegate: GenericTabButton {
        width: root.width
        height: 70
        text: model.dropDownItemName !== undefined ? model.dropDownItemName : modelData.dropDownItemName
        isSelected: text === root.itemText
        onClicked: {
            root.itemText = text
            root.clicked(text)
        }
    }
}
