import QtQuick 2.15

// The policies object as the policy views see it: selection models of {"id", "value"} rows.
QtObject {
    id: root
    component PolicyModel: QtObject {
        property var rows: []
        property int selectedIndex: 0
        readonly property var selectedValue: selectedIndex >= 0 && selectedIndex < rows.length ? rows[selectedIndex] : null
        function setSelectedIndex(index) { selectedIndex = index }
        function rowCount() { return rows.length }
        function index(row, column) { return row }
        function data(row) { return rows[row] }
    }
    function pairs(list) { return list.map(function(p) { return {"id": p[0], "value": p[1]} }) }
    property var autoLogoutOnInactivitySelectionModel: PolicyModel { rows: root.pairs([["OFF", "off"], ["10_MIN", "10 min"]]); selectedIndex: 1 }
    property var failedAttemtsSelectionModel: PolicyModel { rows: root.pairs([["OFF", "off"], ["3", "3"]]); selectedIndex: 1 }
    property var afterMaxFailedAttemtsSelectionModel: PolicyModel { rows: root.pairs([["10_SEC", "10 sec"], ["USER_BLOCKED", "User blocked"]]) }
    property var passwordValiditySelectionModel: PolicyModel { rows: root.pairs([["OFF", "off"], ["30_DAYS", "30 days"]]) }
    property var repetionSelectionModel: PolicyModel { rows: root.pairs([["OFF", "off"], ["3", "3"]]) }
    property var minLengthSelectionModel: PolicyModel { rows: ["4", "8"]; selectedIndex: 1 }
    property var passwordPropertyModel: QtObject {
        signal modelReset()
        property var rows: [{"name": {"id": "LOWER_CASE_LETTER", "text": "Lower case letter"}, "value": true},
                            {"name": {"id": "CAPITAL_LETTER", "text": "Capital letter"}, "value": true},
                            {"name": {"id": "NUMBERS", "text": "Numbers"}, "value": false}]
        function rowCount() { return rows.length }
        function index(row, column) { return row }
        function data(row) { return rows[row] }
    }
    property int resets: 0
    function resetFailedAttemtsCounter() { resets++ }
}
