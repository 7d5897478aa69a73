import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// List popup of a selection. Default mode: a tap selects the item, emits applyClicked and closes
// 250 ms later; only Cancel in the footer. With a custom delegate: Apply and Cancel.
Popup {
    id: root

    property bool defaultSelectionMode: true
    property Component delegateForSelectionItems: null
    property var modelForSelectionItems: []
    property string currentTitle: ""
    property string currentContentTitle: ""
    property int selectedItemIndex: -1
    property var fnGetterForToListRoleFromModel: function(modelData) { return modelData }
    property alias listView: list
    property alias applyButton: customApply

    signal applyClicked()
    signal cancelClicked()

    // The item comes into view with its neighbours on both sides where the list allows, so the
    // entries before it show as well; a list that fits stays at its first entry.
    function scrollToIndex(index) {
        if (index >= 0)
            list.positionViewAtIndex(index, ListView.Center)
    }
    function openSelectionControlAndScrolToSelectedItem() {
        open()
        scrollToIndex(selectedItemIndex)
    }
    function openSelectionControlAndScrolToItemIndex(index) {
        open()
        scrollToIndex(index)
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: AppStyle.textEditControlWidth
    height: AppStyle.textEditControlHeight
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: AppStyle.componentBackgroundColor }

    Timer {
        id: closeLater
        interval: 250
        onTriggered: root.close()
    }

    Component {
        id: defaultDelegate
        ItemDelegate {
            objectName: "selectionItem" + index
            width: ListView.view.width
            height: 70
            highlighted: index === root.selectedItemIndex
            text: root.fnGetterForToListRoleFromModel(modelData)
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            onClicked: {
                root.selectedItemIndex = index
                root.applyClicked()
                closeLater.restart()
            }
        }
    }

    Column {
        anchors.fill: parent
        spacing: 8
        Text {
            text: root.currentTitle
            font.bold: true
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        StoredText {
            storedText: root.currentContentTitle
            longestShown: 2000
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentTextColor
        }
        ListView {
            id: list
            width: parent.width
            height: 350
            clip: true
            model: root.modelForSelectionItems
            delegate: root.defaultSelectionMode || !root.delegateForSelectionItems ? defaultDelegate
                                                                                  : root.delegateForSelectionItems
        }
        Row {
            anchors.right: parent.right
            spacing: 20
            GenericSubViewFooterHighlightableButton {
                id: customApply
                objectName: "customBtnApply"
                visible: !root.defaultSelectionMode
                isHighLighted: true
                text: qsTr("T_Apply", "btnbar#Apply")
                onClicked: { root.applyClicked(); root.close() }
            }
            GenericSubViewFooterHighlightableButton {
                objectName: "selectionCancel"
                text: qsTr("T_Cancel", "btnbar#Cancel")
                onClicked: { root.cancelClicked(); root.close() }
            }
        }
    }
}
