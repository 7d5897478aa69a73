import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Caption and selection box ("»"); the box opens the selection popup scrolled to the selected
// item and shows the selected item's text.
Item {
    id: root

    property string titleText: ""
    property string captionText: ""
    property string selectionBoxText: fnGetDataFromDataModel(dataModel, selectedItemIndex)
    property int selectedItemIndex: -1
    property var dataModel: []
    property Component dataDelegate: null
    property var fnGetDataFromDataModel: function(model, index) {
        return model && index >= 0 && index < model.length ? String(model[index]) : ""
    }
    property alias selectionPopup: popup

    signal selectionBoxClicked()

    implicitWidth: 900
    implicitHeight: 80

    StoredText {
        id: caption
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - box.width - 20
        storedText: root.captionText
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
    SelectionBox {
        id: box
        objectName: "selectionBox"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        rowWidth: root.width
        reserved: caption.implicitWidth
        text: root.selectionBoxText
        onClicked: {
            root.selectionBoxClicked()
            popup.selectedItemIndex = root.selectedItemIndex
            popup.openSelectionControlAndScrolToSelectedItem()
        }
    }
    GenericItemSelectionPopup {
        id: popup
        currentTitle: root.titleText
        currentContentTitle: root.captionText
        modelForSelectionItems: root.dataModel
        defaultSelectionMode: root.dataDelegate === null
        delegateForSelectionItems: root.dataDelegate
        onApplyClicked: root.selectedItemIndex = selectedItemIndex
    }
}
