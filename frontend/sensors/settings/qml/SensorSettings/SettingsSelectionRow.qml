import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// A selection over a list model: every entry is shown as textAt(index); a tap on an entry selects
// it and reports it through picked. Carries the validation error that the popup sets on it.
GenericSelectionControl_oneLine {
    id: root

    // The data of a row index of the model (its display role by default).
    property var dataAt: function(model, index) {
        return model && index >= 0 && index < model.rowCount() ? model.data(model.index(index, 0)) : undefined
    }
    // The shown text of a row's data.
    property var itemText: function(data) { return data === undefined || data === null ? "" : String(data) }
    // The label of a row's data in the choice list, when it differs from the shown text.
    property var entryLabel: null
    property bool hasValidationError: false
    property string validationErrorMessage: ""

    signal picked(int index, string text)

    function count() { return dataModel && dataModel.rowCount ? dataModel.rowCount() : 0 }
    function textAt(index) { return index >= 0 && index < count() ? itemText(dataAt(dataModel, index)) : "" }
    function pick(index) {
        selectionPopup.selectedItemIndex = index
        selectionPopup.applyClicked()
        selectionPopup.close()
    }

    titleText: captionText
    fnGetDataFromDataModel: function(model, index) { return root.textAt(index) }
    dataDelegate: ItemDelegate {
        objectName: "selectionItem" + index
        width: ListView.view ? ListView.view.width : 0
        height: 70
        highlighted: index === root.selectionPopup.selectedItemIndex
        text: root.entryLabel ? root.entryLabel(root.dataAt(root.dataModel, index)) : root.textAt(index)
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        onClicked: root.pick(index)
    }

    Connections {
        target: root.selectionPopup
        function onApplyClicked() { root.picked(root.selectedItemIndex, root.textAt(root.selectedItemIndex)) }
    }

    Text {
        anchors.right: parent.right
        anchors.top: parent.bottom
        visible: root.hasValidationError && root.validationErrorMessage !== ""
        text: root.validationErrorMessage
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentErrorColor
    }
}
