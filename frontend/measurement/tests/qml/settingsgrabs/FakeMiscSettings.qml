import QtQml 2.15

// The miscellaneous settings controller: the choices, the manual temperature with its range, and
// the calls the page makes.
QtObject {
    id: fake
    property real manualTemperature: 25.0
    property string manualTemperatureMin: "0.0"
    property string manualTemperatureMax: "60.0"
    property bool saveOk: true
    property var calls: []
    property FakeChoiceModel temperatureUnitModel: FakeChoiceModel {
        rows: [{ "id": "CELCIUS", "value": "\u00B0C" }, { "id": "FARANHEIT", "value": "\u00B0F" }]
    }
    // Shown in the controller's own texts, so that they follow the language.
    property FakeChoiceModel externalCalibrationModel: FakeChoiceModel {
        rows: [{ "id": "ACCEPTED", "value": qsTranslate("MiscSettingsManager", "T_Accepted", "Accepted") },
               { "id": "NOT_ACCEPTED", "value": qsTranslate("MiscSettingsManager", "T_Not_Accepted", "Not Accepted") }]
    }
    property FakeChoiceModel barometricPressureUnitModel: FakeChoiceModel {
        rows: [{ "id": "MBAR", "value": "mbar" }, { "id": "MMHG", "value": "mmHg" }, { "id": "INHG", "value": "inHg" }]
    }

    function reset() {
        manualTemperature = 25.0
        manualTemperatureMin = "0.0"
        manualTemperatureMax = "60.0"
        saveOk = true
        calls = []
        temperatureUnitModel.selectedIndex = 0
        externalCalibrationModel.selectedIndex = 0
        barometricPressureUnitModel.selectedIndex = 0
    }
    function fetchBackendData(force) { calls = calls.concat([["fetch"]]); return true }
    // Converts as the controller does, between the two units.
    function convertAndUpdateManualTemperature(id) {
        calls = calls.concat([["convert", id]])
        const index = id === "FARANHEIT" ? 1 : 0
        if (index === temperatureUnitModel.selectedIndex) return
        temperatureUnitModel.selectedIndex = index
        manualTemperatureMin = index === 1 ? "32.0" : "0.0"
        manualTemperatureMax = index === 1 ? "140.0" : "60.0"
        manualTemperature = index === 1 ? manualTemperature * 1.8 + 32 : (manualTemperature - 32) / 1.8
    }
    function updateMiscSettings(unit, temperature, external, pressure) {
        calls = calls.concat([["update", unit, temperature, external, pressure]])
        return { "status": saveOk }
    }
}
