import QtQuick 2.15

// The OUR/SOUR settings controller as the views read it.
QtObject {
    property int method_type: 1
    property int dilution_factor: 1
    property int minimum_time: 1
    property int maximum_time: 15
    property real min_beginning_do: 5.0
    property real min_ending_do: 2.0
    property real solid_weight: 1.0
    property int temp_correction: 1
    property bool has_error: false
    property string error_message: ""
    property bool updateOk: true
    property var calls: []
    property var lastOptions: null
    signal method_type_Changed()
    signal temp_correction_Changed()
    onMethod_typeChanged: method_type_Changed()
    onTemp_correctionChanged: temp_correction_Changed()
    function record(call) { const copy = calls.slice(); copy.push(call); calls = copy }
    function setRidUridMethodDefaultSettings(uuid) { record("load " + uuid) }
    function updateRidUridMethodSetting(options) { lastOptions = options; record("update"); return updateOk }
    function resetError() { record("resetError"); has_error = false; error_message = "" }
}
