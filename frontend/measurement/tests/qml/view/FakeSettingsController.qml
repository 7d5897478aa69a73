import QtQuick 2.15

// The sensor-settings controller as the measuring views call it.
QtObject {
    property string sensorType: ""
    property string currentSensorId: ""
    property string measurementMode: ""
    property string currentCalibratedSensorUuid: ""
    property string currentCalibratedSensorCaliVerId: ""
    property int phDecimals: 2
    property bool answersPlaces: true  // false: the places read waits for phDecimalPlacesRead
    property real overflowAbove: 1e9
    property int resolution: 1
    property var stored: ["", "", "", "", "", ""]
    property bool checksumOk: true
    property var calls: []
    signal sensorSettingsChanged()
    signal phDecimalPlacesRead(string sensorUuid, int places)

    function record(call) { const copy = calls.slice(); copy.push(call); calls = copy }
    function checkMeasurementValueAndResolution(type, mode, unit, value) {
        // As the range table: a value that is no number lies in no range.
        return { "isOverflow": isNaN(value) || value > overflowAbove, "resolution": resolution }
    }
    function convertVexModeToModeShortForm(mode) { return mode }
    function convertVexModeToModeShortFormSelectionText(mode) { return mode }
    function getCurrentSensorModeName(parameter) { return "" }
    function getCurrentSensorPhDecimalPlaces(uuid) { return phDecimals }
    function fetchCurrentSensorPhDecimalPlaces(uuid) { if (answersPlaces) phDecimalPlacesRead(uuid, phDecimals) }
    function getSensorCurrentPersistedSetting(parameter) { record("persisted") }
    function updateCalibrationVersionUuidInDeviceSettingVersion(type) { record("relink " + type) }
    function loadCapCoefficients(uuid) { return stored }
    function validateCapCoeffChecksum(k1, k2, k3, k4, k5, kc) { record("validate"); return checksumOk }
    function saveCapCoefficients(uuid, k1, k2, k3, k4, k5, kc) { record("save " + [k1, k2, k3, k4, k5, kc].join(",")) }
    function fetchRuntimeSettings(uuid, type) { record("runtime " + type) }
}
