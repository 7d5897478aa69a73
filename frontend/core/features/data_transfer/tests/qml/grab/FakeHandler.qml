import QtQuick 2.15

// A stand-in import/export handler over choice lists the test makes.
QtObject {
    property var dataActionModel: null
    property var dataIntervalModel: null
    property string datalocation: ""
    property int loads: 0
    function loadData() { loads++ }
}
