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
        }

        function save(name, expected) {
            pictures.shot(bed, name, expected)
            return grabImage(bed)
        }

        function test_menus() {
            bed.session.denied = ["Buffer / Bufferset"]
            bed.open("pH")
            save("CalibrationSettings_pH")
            bed.uninstall()
            bed.install(true)
            bed.open("Cond")
            save("CalibrationSettings_Cond")
        }

        function test_oxygen() {
            bed.o2.setStored(false, 0, 9.2)
            bed.open("LYR_Oxygen")
            save("O2CalibrationSettingsSubViewAreaWindow_DOSat")
            bed.uninstall()
            bed.install(true)
            bed.o2.setStored(false, 1, 12.5)
            bed.open("LYR_Oxygen")
            save("O2CalibrationSettingsSubViewAreaWindow_DOAdjust")
            bed.uninstall()
            bed.install(true)
            bed.o2.setStored(true, 0, 9.2)
            bed.open("Ralvix_Oxygen")
            save("O2CalibrationSettingsSubViewAreaWindow_BOD")
            bed.uninstall()
            bed.install(true)
            bed.open("LYR_Oxygen", { "isLYRCheckSettings": false })
            save("O2CalibrationSettingsSubViewAreaWindow_LYRcheck")
        }

        function test_conductivity() {
            bed.cond.setStored(0)
            bed.open("Cond")
            save("ConductivityCalibrationSettingsSubViewAreaWindow_automatic")
            bed.uninstall()
            bed.install(true)
            bed.cond.setStored(1)
            bed.open("Cond")
            save("ConductivityCalibrationSettingsSubViewAreaWindow_manual")
        }

        function test_turbidity() {
            bed.turb.setStored(0)
            const menu = bed.open("Turbidity")
            save("TurbidityCalibrationSettingsSubViewAreaWindow")
            bed.turb.answer = false
            const view = bed.subView(menu)
            mouseClick(view.footerApplyButton)
            tryCompare(view.errorPopup, "opened", true)
            wait(300)
            save("TurbidityCalibrationSettingsSubViewAreaWindow_error")
        }
    }
}
