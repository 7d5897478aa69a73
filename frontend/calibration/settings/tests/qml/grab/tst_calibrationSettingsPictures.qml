import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "../support"
import "../../../../../core/tests/qmlsupport"

// Pictures of the calibration settings menu and pages at 1024 x 600.
CalibrationSettingsTestBed {
    id: bed

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "CalibrationSettingsPictures"
        when: windowShown

        function init() { bed.install(true) }
        function cleanup() {
            // A page left by Apply or Cancel pops with its transition; the stack takes input again after it.
            tryCompare(bed.stack, "busy", false)
            bed.uninstall()
            _catalogue.use("en_US")
        }

        function save(name, expected) {
            pictures.shot(bed, name, expected)
            return grabImage(bed)
        }

        function test_menus() {
            bed.session.denied = ["Buffer / Bufferset"]
            bed.open("pH")
            save("CalibrationSettings_pH", { "title": "Calibration settings", "texts": ["Buffersets", "Buffers", "Auto Cal", "Select bufferset"] })
            bed.uninstall()
            bed.install(true)
            bed.open("Cond")
            save("CalibrationSettings_Cond", { "title": "Calibration settings", "texts": ["Type of calibration", "automatic  \u00BB"] })
        }

        function test_oxygen() {
            bed.o2.setStored(false, 0, 9.2)
            bed.open("LYR_Oxygen")
            save("O2CalibrationSettingsSubViewAreaWindow_DOSat", { "title": "Calibration settings", "texts": ["Calibration procedure", "water vapor saturated air (DO Sat)"] })
            bed.uninstall()
            bed.install(true)
            bed.o2.setStored(false, 1, 12.5)
            bed.open("LYR_Oxygen")
            save("O2CalibrationSettingsSubViewAreaWindow_DOAdjust", { "title": "Calibration settings", "texts": ["Comparison measurement (DO Adjust)", "Reference value in mg/l", "12.500"] })
            bed.uninstall()
            bed.install(true)
            bed.o2.setStored(true, 0, 9.2)
            bed.open("Ralvix_Oxygen")
            save("O2CalibrationSettingsSubViewAreaWindow_BOD", { "title": "Calibration settings", "texts": ["ZeroCal  \u00BB"] })
            bed.uninstall()
            bed.install(true)
            bed.open("LYR_Oxygen", { "isLYRCheckSettings": false })
            save("O2CalibrationSettingsSubViewAreaWindow_LYRcheck", { "title": "Calibration settings", "texts": ["LYR check", "LYR check is not a calibration!"] })
        }

        function test_conductivity() {
            bed.cond.setStored(0)
            bed.open("Cond")
            save("ConductivityCalibrationSettingsSubViewAreaWindow_automatic", { "title": "Calibration settings", "texts": ["automatic  \u00BB", "Reference temperature", "25 \u00B0C", "1413 \u00B5S/cm"] })
            bed.uninstall()
            bed.install(true)
            bed.cond.setStored(1)
            bed.open("Cond")
            save("ConductivityCalibrationSettingsSubViewAreaWindow_manual", { "title": "Calibration settings", "texts": ["manual  \u00BB"] })
        }

        // The automatic setting on an instrument set to Fahrenheit, in English and German.
        function test_conductivityFahrenheit_data() {
            return [{ tag: "en", language: "en_US", texts: ["Reference temperature", "77 \u00B0F"] },
                    { tag: "de", language: "de_DE", texts: ["Referenztemperatur", "77 \u00B0F"] }]
        }
        function test_conductivityFahrenheit(data) {
            verify(_catalogue.use(data.language))
            _context.set("_temperatureUtil", _fahrenheit)
            bed.cond.setStored(0)
            bed.open("Cond")
            save("ConductivityCalibrationSettingsSubViewAreaWindow_fahrenheit_" + data.tag, { "texts": data.texts })
        }

        function test_turbidity() {
            bed.turb.setStored(0)
            const menu = bed.open("Turbidity")
            save("TurbidityCalibrationSettingsSubViewAreaWindow", { "title": "Calibration settings", "texts": ["Turbidity standard solutions", "2-point calibration"] })
            bed.turb.answer = false
            const view = bed.subView(menu)
            mouseClick(view.footerApplyButton)
            tryCompare(view.errorPopup, "opened", true)
            save("TurbidityCalibrationSettingsSubViewAreaWindow_error", { "title": "Calibration settings", "texts": ["Error while updating Turbidity calibration settings."] })
        }
    }
}
