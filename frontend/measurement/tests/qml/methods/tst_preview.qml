import QtQuick 2.15
import QtTest 1.15
import QtCustom 1.0
import SensorViewMode.enum 1.0
import "qrc:/tessaro/qml/Measurement/MeasurementPreview"

// The home screen's preview: one empty tile without sensors, one tile per sensor, the text of each
// tile mode and the oxygen sensor without cap.
Item {
    id: window
    width: 1024
    height: 600

    FakeSettingsController { id: settings }
    QtObject { id: freeMeas; property var connectedSensors: null }
    QtObject { id: sensorManager; property int maxConnectedSensorCount: 4 }
    QtObject { id: temperature; property string temperatureUnit: "\u00B0C"; function temperatureValue(c) { return c } }

    Component { id: previewComponent; MeasurementPreview { width: 256; height: 232 } }
    Component { id: tileComponent; TessaroSensorViewPreview { width: 256; height: 232 } }

    TestCase {
        name: "MeasurementPreview"
        when: windowShown

        function init() {
            _context.clearSensors()
            freeMeas.connectedSensors = _context.sensorList
            _context.set("_freeMeas", freeMeas)
            _context.set("sensorSettingCtrl", settings)
            _context.set("_sensorManager", sensorManager)
            _context.set("_temperatureUtil", temperature)
        }
        function textOf(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found.visible ? found.text : ""
        }

        function test_noSensorShowsOneEmptyTile() {
            const preview = createTemporaryObject(previewComponent, window)
            waitForRendering(preview)
            verify(findChild(preview, "previewTile_0"))
            verify(!findChild(preview, "previewTile_1"))
            const tile = findChild(preview, "tessaroSensorViewPreview")
            compare(textOf(tile, "previewMessage"), "No electrode connected")
        }

        function test_oneTilePerSensor() {
            _context.addSensor({ uuid: "ph", type: "pH", slot: "A", channel: 1, value: 7.016, temperature: 24.84 })
            _context.addSensor({ uuid: "cond", type: "Conductivity", parameter: "Conductivity", slot: "B", channel: 2,
                                 mode: "Conductivity", unit: "\u00B5S/cm", value: 1413.2 })
            const preview = createTemporaryObject(previewComponent, window)
            waitForRendering(preview)
            verify(findChild(preview, "previewTile_1"))
            const tile = findChild(findChild(preview, "previewTile_0"), "tessaroSensorViewPreview")
            compare(textOf(tile, "previewValue"), "7.02")
            compare(textOf(tile, "previewTemperature"), "24.8 \u00B0C")
            compare(textOf(tile, "previewUnit"), "pH")
        }

        function test_modeTexts_data() {
            return [
                { tag: "no sensor", mode: SensorViewMode.NoSensorConnectedMode, text: "No electrode connected" },
                { tag: "invalid", mode: SensorViewMode.InValidCalibrationMode, text: "No valid calibration" },
                { tag: "external", mode: SensorViewMode.ExternalCalibrationMode, text: "External calibration" },
                { tag: "expired", mode: SensorViewMode.ExpiredCalibrationMode, text: "Calibration expired" },
                { tag: "unsupported", mode: SensorViewMode.UnsupportedSensorMode, text: "Unsupported sensor" },
                { tag: "initializing", mode: SensorViewMode.InitializingSensorMode, text: "Initializing new sensor" },
                { tag: "calibration", mode: SensorViewMode.CalibrationMode, text: "" }
            ]
        }
        function test_modeTexts(data) {
            const sensor = _context.addSensor({ uuid: "ph", type: "pH" })
            const tile = createTemporaryObject(tileComponent, window, { "sensor": sensor, "currentSensorViewMode": data.mode })
            compare(textOf(tile, "previewMessage"), data.text)
            compare(textOf(tile, "previewValue"), "")
        }

        function test_oxygenWithoutCap() {
            const sensor = _context.addSensor({ uuid: "o2", type: "LYR_Oxygen", parameter: "Oxygen", mode: "DO concentration",
                                                unit: "mg/l", value: 8.1, cap: "" })
            const tile = createTemporaryObject(tileComponent, window, { "sensor": sensor,
                                                                       "currentSensorViewMode": SensorViewMode.SensorConnectedMode })
            verify(findChild(tile, "previewNoCap").visible)
            compare(textOf(tile, "previewValue"), "")
            sensor.capSerial = "CAP-7"
            verify(!findChild(tile, "previewNoCap").visible)
            compare(textOf(tile, "previewValue"), "8.1")
        }

        function test_overflow() {
            settings.overflowAbove = 10
            const sensor = _context.addSensor({ uuid: "ph", type: "pH", value: 14.5 })
            const tile = createTemporaryObject(tileComponent, window, { "sensor": sensor,
                                                                       "currentSensorViewMode": SensorViewMode.SensorConnectedMode })
            compare(textOf(tile, "previewValue"), "OFL")
            settings.overflowAbove = 1e9
        }
    }
}
