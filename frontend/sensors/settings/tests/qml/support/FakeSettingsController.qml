import QtQuick 2.15

// Stands in for the sensor settings controller: its QML members over one canned read into the real
// settings model, with small conversion tables; records what the popup asks of it.
QtObject {
    id: fake

    property string sensorType: ""
    property string currentSensorId: ""
    property bool callUpdateSensorModeFunction: true
    property int calibrationRecord: 0
    property var calibrationHistory: null
    property var written: []
    property var resets: []
    property var filters: []
    property var refreshes: []
    // What the connected-sensor answers and the history load report.
    property bool sensorConnected: true
    property string capSerial: "CAP-1"
    property var linkedRows: []
    property int historyRecords: 0
    property var historyEntry: null
    property string writeError: ""
    // Overrides of the canned row for the next read.
    property var rowOverrides: ({})

    signal sensorSettingsErrorMsg(string message)

    readonly property var sensorSettings: _settingsFixture.settingsModel

    readonly property var modeModelpH: _settingsFixture.listModel(["Voltage (U)", "pH"], 0)
    readonly property var modeModelLyr: _settingsFixture.listModel(["PartialPressure (P)", "Concentration", "Saturation"], 0)
    readonly property var modeModelBod: _settingsFixture.listModel(
        ["PartialPressure (P)", "Concentration", "Saturation", "SaturationNormalized"], 0)
    readonly property var modeModelCond: _settingsFixture.listModel(
        ["Conductivity (ϰ)", "Resistivity (Ω)", "SAL", "TDS"], 0)
    readonly property var modeModelOrp: _settingsFixture.listModel(
        ["Redox Potential (U)", "Standard Hydrogen Electrode Potential (Uʜ)"], 0)
    readonly property var modeModelTurbidity: _settingsFixture.listModel(["FNU", "NTU"], 0)
    readonly property var decimalplacesModel: _settingsFixture.listModel(["0.1", "0.01", "0.001"], 0)
    readonly property var responseTimeModelLyr: _settingsFixture.listModel(
        ["30", "60", "90", "120", "150", "180", "210", "240", "270", "300"], 0)
    readonly property var salinityAdjustStateModelLyr: _settingsFixture.listModel(
        [{ id: "OFF", value: "off" }, { id: "MAN", value: "man" }, { id: "AUTO", value: "auto" }], 0)
    readonly property var refernceTemperatureCond: _settingsFixture.listModel(["20", "25"], 1)
    readonly property var temperatureCompensationCond: _settingsFixture.listModel(
        [{ id: "LINEAR", value: "Linear(Lin)" }, { id: "NON_LINEAR", value: "Non-linear(nLF)" },
         { id: "NONE", value: "None(off)" }], 2)
    readonly property var manuallySetCellConstantCond: _settingsFixture.listModel(["true", "false"], 0)
    readonly property var condSensorModelLyr: null
    readonly property var salinityLinkedConductivitySensors: _settingsFixture.sensorList

    readonly property var modes: [
        { name: "Voltage", short: "U", selection: "Voltage (U)" },
        { name: "pH", short: "pH", selection: "pH" },
        { name: "PartialPressure", short: "P", selection: "PartialPressure (P)" },
        { name: "Concentration", short: "Conc", selection: "Concentration" },
        { name: "Saturation", short: "Sat", selection: "Saturation" },
        { name: "SaturationNormalized", short: "SatN", selection: "SaturationNormalized" },
        { name: "Conductivity", short: "ϰ", selection: "Conductivity (ϰ)" },
        { name: "Resistivity", short: "Ω", selection: "Resistivity (Ω)" },
        { name: "SAL", short: "SAL", selection: "SAL" },
        { name: "TDS", short: "TDS", selection: "TDS" },
        { name: "ORP", short: "E", selection: "Redox Potential (U)" },
        { name: "SHEP", short: "Uʜ", selection: "Standard Hydrogen Electrode Potential (Uʜ)" },
        { name: "FNU", short: "FNU", selection: "FNU" },
        { name: "NTU", short: "NTU", selection: "NTU" },
    ]
    // Setting adapter properties of the canned read.
    readonly property var baseRow: ({
        sensorName: "pH sensor A", serialNumber: "SN-100", sensorModel: "PX-1", measurementMode: "pH",
        isOndefaultCalibration: "false", lastCalibration: "2026-12-01T10:00:00Z", calibrationDevice: "Internal",
        user: "anna", hMK: "off", decimalPlaces: 2, calibrationIntervalActiveStatus: true, calibrationInterval: 30,
        softwareVersion: "1.2.3", tDSFactor: 0.65, cellConstant: 0.475, refTemperature: "25",
        temperaturCompensation: "None", compensationFactorPk: 2.0, capNumber: "CAP-1", capCoeffs: "", slope: 0.98,
        responseTime: "60", salinityAdjustState: "off", salinityManValue: "12.5", salinityAutoSensor: "",
        salinityAutoSensorName: "", manuallySetCellConstant: false
    })

    function column(from, value, to) {
        for (const mode of modes) if (mode[from] === value) return mode[to]
        return ""
    }
    function convertModeShortFormToVexMode(uiMode) { return column("short", uiMode, "name") }
    function convertVexModeToModeShortForm(vexMode) { return column("name", vexMode, "short") }
    function convertVexModeToModeShortFormSelectionText(vexMode) { return column("name", vexMode, "selection") }
    function convertModeShortFormToVexModeSelectionText(uiMode) { return column("selection", uiMode, "name") }
    function modeDescriptionToTranslatedModeLabel(description) {
        return description === "SaturationNormalized" ? "Saturation (N)" : description
    }
    function convertDecimalPointToFloatString(places) { return places === 1 ? "0.1" : places === 3 ? "0.001" : "0.01" }
    function convertFloatStringToDecimalPoint(text) { return text === "0.1" ? 1 : text === "0.001" ? 3 : 2 }
    function convertTemperatureComIDToVEXTemperatureCom(id) {
        return { LINEAR: "Linear", NON_LINEAR: "Non-linear", NONE: "None" }[id] ?? id
    }
    function convertSalinityAdjustIDToVEXSalinityAdjust(id) { return { OFF: "off", MAN: "man", AUTO: "auto" }[id] ?? id }
    function notConnectedString() { return "(not connected)" }
    function sensorConnectionStatus(model, uuid) { return model !== null && sensorConnected && uuid === currentSensorId }
    function fetchSensorCapSerial(model, uuid) {
        return model !== null && sensorConnected && uuid === currentSensorId ? capSerial : ""
    }
    function refreshSalinityLinkedConductivitySensors(uuid, name) {
        refreshes.push([uuid, name])
        const rows = linkedRows.slice()
        if (uuid !== "" && !rows.some(row => row[0] === uuid)) rows.unshift([uuid, name, false])
        _settingsFixture.fillSensorList(rows)
    }
    function filterCalibrationResult(uuid, type, from, to, ascending, count) {
        filters.push([uuid, type, from, to, ascending, count])
        calibrationRecord = historyRecords
        calibrationHistory = historyEntry
    }
    function getSensorCurrentPersistedSetting(parameter) {
        _settingsFixture.loadSettings(Object.assign({ uuid: parameter.uuid, type: parameter.type }, baseRow,
                                                    rowOverrides))
    }
    function addAndUpdateSensorSetting(parameter) {
        written.push(Object.assign({}, {
            uuid: parameter.uuid, type: parameter.type, sensorName: parameter.sensorName,
            measurementMode: parameter.measurementMode, decimalPlaces: parameter.decimalPlaces,
            calibrationInterval: parameter.calibrationInterval,
            calibrationIntervalActiveStatus: parameter.calibrationIntervalActiveStatus,
            salinityAdjustState: parameter.salinityAdjustState, salinityManValue: parameter.salinityManValue,
            salinityAutoSensor: parameter.salinityAutoSensor, responseTime: parameter.responseTime,
            temperaturCompensation: parameter.temperaturCompensation, tDSFactor: parameter.tDSFactor,
            callUpdateSensorModeFunction: callUpdateSensorModeFunction
        }))
        if (writeError !== "") sensorSettingsErrorMsg(writeError)
    }
    function resetSensorSetting(parameter) {
        resets.push([parameter.uuid, parameter.type, parameter.sensorName, callUpdateSensorModeFunction])
    }
}
