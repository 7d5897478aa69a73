import QtQml 2.15

// A choice list model of the miscellaneous settings: rows of id and shown text, one selected.
QtObject {
    property var rows: []
    property int selectedIndex: 0
    signal modelReset()
    function rowCount() { return rows.length }
    function index(row, column) { return row }
    function data(row) { return rows[row] }
}
