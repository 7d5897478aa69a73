import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The kit's selection control over a list model of {"id", "value"} rows, shown and chosen by id:
// currentId follows the stored value, a choice in the popup reports the row's id via idSelected.
GenericSelectionControl {
    id: root

    property var listModel: null
    property string currentId: ""
    property var rows: []

    signal idSelected(string id)

    function entriesOf(model) {
        const entries = []
        for (let i = 0; model && i < model.rowCount(); ++i)
            entries.push(model.data(model.index(i, 0)))
        return entries
    }
    function refreshRows() {
        rows = entriesOf(listModel)
        show(currentId)
    }
    // The first row with the id; 0 when there is none or no list.
    function findIdIndex(id) {
        for (let i = 0; i < rows.length; ++i)
            if (rows[i] && String(rows[i].id) === id) return i
        return 0
    }
    function getIdAtIndex(index) {
        return index >= 0 && index < rows.length && rows[index] ? String(rows[index].id) : ""
    }
    function show(id) { selectedItemIndex = rows.length > 0 ? findIdIndex(id) : -1 }
    // Selects the row of the id afresh (in the new list when one is given) and reports it, so a
    // missing id becomes the first row's.
    function reselect(id, newModel) {
        if (newModel !== undefined) rows = entriesOf(newModel)
        selectedItemIndex = -1
        show(id)
        const chosen = getIdAtIndex(selectedItemIndex)
        if (chosen !== "") idSelected(chosen)
    }

    titleText: captionText
    dataModel: rows
    fnGetDataFromDataModel: function(model, index) {
        return model && index >= 0 && index < model.length && model[index] ? String(model[index].value) : ""
    }
    selectionPopup.fnGetterForToListRoleFromModel: function(entry) {
        return entry && entry.value !== undefined ? String(entry.value) : ""
    }

    onListModelChanged: refreshRows()
    onCurrentIdChanged: show(currentId)
    Component.onCompleted: refreshRows()

    Connections {
        target: root.listModel
        ignoreUnknownSignals: true
        function onModelReset() { root.refreshRows() }
        function onRowsInserted() { root.refreshRows() }
        function onRowsRemoved() { root.refreshRows() }
    }
    Connections {
        target: root.selectionPopup
        function onApplyClicked() {
            const chosen = root.getIdAtIndex(root.selectionPopup.selectedItemIndex)
            if (chosen !== "") root.idSelected(chosen)
        }
    }
}
