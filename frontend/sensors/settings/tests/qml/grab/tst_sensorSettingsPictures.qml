import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "../support"
import "../../../../../core/tests/qmlsupport"

// Pictures of the settings popup with every page by type and of the popups it opens, written to
// the test artifacts.
SettingsTestBed {
    id: bed
    waitForInput: false

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "SensorSettingsPictures"
        when: windowShown

        function cleanup() {
            if (bed.popup) bed.popup.close()
            bed.ctrl.salinityAdjustStateModelLyr.setSelectedIndex(0)
            bed.ctrl.historyRecords = 0
            bed.ctrl.historyEntry = null
        }
        // The whole window, the popups in its overlay included.
        function save(name, expected) { pictures.shot(bed.Window.window.contentItem, name, expected) }

        function test_pages_data() {
            return [
                { tag: "PhSensorSettings", type: "pH", top: ["pH", "Last calibration"], end: ["pH resolution", "0.01  \u00BB"] },
                { tag: "LyrSensorSettings", type: "LYR_Oxygen", overrides: { measurementMode: "Saturation" },
                  top: ["O\u2082", "Sat  \u00BB"], end: ["Salinity correction"] },
                { tag: "LyrSensorSettings-BOD", type: "Ralvix_Oxygen", overrides: { measurementMode: "Saturation" },
                  top: ["O\u2082", "Sat  \u00BB"], end: ["Salinity correction"] },
                { tag: "ConductivitySensorSettings", type: "Conductivity", overrides: { measurementMode: "TDS" },
                  top: ["Conductivity", "TDS  \u00BB"], end: ["Reference temperature", "Temperature compensation"] },
                { tag: "OrpSensorSettings", type: "ORP", overrides: { measurementMode: "ORP" }, top: ["ORP", "E  \u00BB"], end: ["Software version"] },
                { tag: "TurbiditySensorSettings", type: "Turbidity", overrides: { measurementMode: "FNU" },
                  top: ["Turbidity", "FNU  \u00BB"], end: ["Calibration Device", "Internal"] },
            ]
        }
        function test_pages(data) {
            bed.open(this, data.type, data.overrides)
            save(data.tag, { "title": "Sensor settings", "texts": data.top.concat(["Serial no.", "SN-100", "Reset"]) })
            // The rows above the last calibration's date show whole, the date too where the page has one.
            const last = findChild(bed.page(), "lastCalibrationRow")
            const list = bed.popup.subViewWindow.contentArea
            if (last) verify(last.mapToItem(list, 0, last.height).y <= list.height, "the last calibration above the footer")
            bed.popup.subViewWindow.contentArea.positionViewAtEnd()
            save(data.tag + "-end", { "title": "Sensor settings", "texts": data.end.concat(["Software version", "Apply"]) })
        }

        function test_resetConfirmation() {
            bed.open(this, "pH")
            bed.popup.askReset()
            tryCompare(bed.popup.sensorSettingResetPopup, "opened", true)
            save("SensorSettingsResetConfirmation", { "texts": ["By pressing Ok, sensor settings and calibration will be reset."] })
        }

        function test_warning() {
            bed.open(this, "LYR_Oxygen")
            bed.ctrl.capSerial = "CAP-2"
            tryCompare(bed.popup.sensorSettingWarningMsg, "opened", true, 1500)
            save("SensorSettingsWarning", { "texts": ["Sensor cap is removed/changed", "Ok"] })
            bed.popup.sensorSettingWarningMsg.close()
        }

        // A write the service refused for the missing permission, with the controller's text,
        // in English and German.
        function test_refusedWrite_data() {
            return [{tag: "en", language: "en_US", text: "You do not have access permission. Missing permission: Cal settings"},
                    {tag: "de", language: "de_DE", text: "Keine Zugriffsberechtigung. Fehlendes Recht: Kal.-Einstellungen"}]
        }
        function test_refusedWrite(data) {
            verify(_catalogue.use(data.language))
            bed.open(this, "pH")
            bed.ctrl.writeError = qsTranslate("SensorSettingController",
                                              "T_You_do_not_have_access_permission_Missing_permission_Cal_settings")
            bed.popup.sensorName = "Tank 4"
            bed.popup.apply()
            tryCompare(bed.popup.sensorSettingWarningMsg, "opened", true)
            save("SensorSettingsRefused_" + data.tag, { "texts": [data.text] })
            bed.popup.sensorSettingWarningMsg.close()
            bed.ctrl.writeError = ""
            verify(_catalogue.use("en_US"))
        }

        // The first view of a page in German, the last calibration's date whole.
        function test_germanPage() {
            verify(_catalogue.use("de_DE"))
            bed.open(this, "Conductivity", { measurementMode: "TDS" })
            save("ConductivitySensorSettings_de", { "title": "Sensoreinstellungen",
                                                    "texts": ["Letzte Kalibrierung", "Zurücksetzen"] })
            const last = findChild(bed.page(), "lastCalibrationRow")
            const list = bed.popup.subViewWindow.contentArea
            verify(last.mapToItem(list, 0, last.height).y <= list.height, "the last calibration above the footer")
            verify(_catalogue.use("en_US"))
        }

        // The entry of the linear coefficient in both languages: its title whole, and its stored
        // value of five characters not said to be at the limit as the entry opens.
        function test_coefficientEntry_data() {
            return [{ tag: "en", language: "en_US", title: "Enter linear temperature coefficient between 0.000 - 10.000 %/K" },
                    { tag: "de", language: "de_DE", title: "Linearen Temperaturkoeffizienten eingeben, 0.000 - 10.000 %/K" }]
        }
        function test_coefficientEntry(data) {
            verify(_catalogue.use(data.language))
            bed.ctrl.temperatureCompensationCond.setSelectedIndex(0)
            bed.open(this, "Conductivity")
            const field = findChild(bed.page(), "compensationFactorField")
            verify(field.visible)
            bed.popup.subViewWindow.contentArea.positionViewAtEnd()
            waitForRendering(bed.popup.contentItem)
            mouseClick(field.textInputBox)
            const entry = field.textEditPopup
            tryCompare(entry, "opened", true)
            verify(!findChild(entry, "charLimitLine").visible)
            save("CompensationFactorEntry_" + data.tag, { "texts": [data.title] })
            entry.cancelTextEdit()
            bed.ctrl.temperatureCompensationCond.setSelectedIndex(2)
            verify(_catalogue.use("en_US"))
        }

        function test_calibrationReport() {
            bed.ctrl.historyRecords = 1
            bed.ctrl.historyEntry = { sensorSerial: "SN-100", sensorType: "pH", sensorModel: "PX-1",
                                      isHmkCalibration: false, sensorQuality: 3, sensorQualityHmk: 0, qmlPage: 2,
                                      isDefaultCalibration: false }
            bed.open(this, "pH")
            findChild(bed.page(), "calibrationHistoryRow").showHistory()
            tryCompare(bed.popup.calibrationReport, "opened", true)
            save("CalibrationReport", { "title": "pH Calibration", "texts": ["Slope", "-58.9 mV/pH", "Offset", "1.2 mV"] })
            bed.popup.calibrationReport.close()
        }

        function test_noHistory() {
            bed.open(this, "pH")
            findChild(bed.page(), "calibrationHistoryRow").showHistory()
            tryCompare(bed.popup.noHistoryMessage, "opened", true)
            save("SensorSettingsNoHistory", { "texts": ["No calibration history found."] })
            bed.popup.noHistoryMessage.close()
        }

        function test_linkedSensorChoice() {
            bed.ctrl.salinityAdjustStateModelLyr.setSelectedIndex(2)
            bed.ctrl.linkedRows = [["c1", "Cond 1", true], ["c2", "Cond 2", true]]
            bed.open(this, "LYR_Oxygen", { salinityAdjustState: "auto", salinityAutoSensor: "c9",
                                          salinityAutoSensorName: "Cond 9" })
            const linked = findChild(bed.page(), "linkedSensorSelection")
            linked.selectionPopup.selectedItemIndex = linked.selectedItemIndex
            linked.selectionPopup.open()
            tryCompare(linked.selectionPopup, "opened", true)
            save("SensorSettingsLinkedSensor", { "title": "Linked sensor", "texts": ["Cond 9 (not connected)", "Cond 1", "Cond 2"] })
            linked.selectionPopup.close()
            bed.ctrl.linkedRows = []
        }

        function test_capCoefficients() {
            bed.open(this, "Ralvix_Oxygen")
            bed.page().openCapCoefficients()
            tryCompare(bed.popup.subViewStack, "busy", false)
            compare(bed.popup.subViewStack.depth, 2)
            save("SensorCapCoefficients", { "title": "Sensor Cap Coefficients", "texts": ["K1 Coefficient", "K5 Coefficient", "Apply"] })

        }
    }
}
