import QtQuick 2.15
import "qrc:/core/components"

// A selection over a policy model: choosing changes only the pending index until Apply.
GenericSelectionControl {
    id: root
    property var policyModel: null
    property int pendingIndex: policyModel ? policyModel.selectedIndex : -1
    property bool plainTexts: false
    property bool arrowActive: true

    function entries() {
        const list = []
        const count = policyModel ? policyModel.rowCount() : 0
        for (let i = 0; i < count; ++i) {
            const value = policyModel.data(policyModel.index(i, 0))
            list.push(plainTexts || typeof value !== "object" ? String(value) : String(value.value))
        }
        return list
    }
    function reset() { pendingIndex = policyModel ? policyModel.selectedIndex : -1 }
    function commit() { if (policyModel) policyModel.setSelectedIndex(pendingIndex) }

    width: parent ? parent.width : implicitWidth
    dataModel: entries()
    selectedItemIndex: pendingIndex
    opacity: enabled ? 1.0 : 0.5
    onSelectedItemIndexChanged: pendingIndex = selectedItemIndex
    Connections {
        target: root.selectionPopup
        function onCancelClicked() { root.reset(); root.selectedItemIndex = Qt.binding(function() { return root.pendingIndex }) }
    }
}
