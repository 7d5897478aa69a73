import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "../support"

// The calibration settings menu and the oxygen, conductivity and turbidity pages over fake
// controllers and a fake session manager.
CalibrationSettingsTestBed {
    id: bed

    TestCase {
        name: "CalibrationSettings"
        when: windowShown

        function init() { bed.install(true) }
        function cleanup() {
            // A page left by Apply or Cancel pops with its transition; the stack takes input again after it.
            tryCompare(bed.stack, "busy", false)
            bed.uninstall()
        }

        function files(menu) {
            return menu.verticalBarModel.map(function(tab) {
                return String(tab.componentFileName).replace(/^.*\//, "")
            })
        }

        function test_tabsPerSensorType_data() {
            return [
                { tag: "Cond", type: "Cond", files: ["ConductivityCalibrationSettingsSubViewAreaWindow.qml"],
                  page: "conductivityCalibrationSettingsSubViewAreaWindow" },
                { tag: "pH", type: "pH", files: ["PhCalibrationSettingsListView.qml",
                                                 "PhCalibrationBuffersetListView.qml", "PhCalibrationBufferListView.qml"] },
                { tag: "pH_HMK", type: "pH_HMK", files: ["PhCalibrationSettingsListView.qml",
                                                         "PhCalibrationBuffersetListView.qml", "PhCalibrationBufferListView.qml"] },
                { tag: "LYR", type: "LYR_Oxygen", files: ["O2CalibrationSettingsSubViewAreaWindow.qml"],
                  page: "o2CalibrationSettingsSubViewAreaWindow" },
                { tag: "Ralvix", type: "Ralvix_Oxygen", files: ["O2CalibrationSettingsSubViewAreaWindow.qml"],
                  page: "o2CalibrationSettingsSubViewAreaWindow" },
                { tag: "OUR_SOUR", type: "OUR_SOUR", files: ["RidUridSettingsSubViewAreaWindow.qml"] },
                { tag: "Turbidity", type: "Turbidity", files: ["TurbidityCalibrationSettingsSubViewAreaWindow.qml"],
                  page: "turbidityCalibrationSettingsSubViewAreaWindow" },
                { tag: "unknown", type: "Orp", files: [] }
            ]
        }
        function test_tabsPerSensorType(data) {
            const menu = bed.open(data.type)
            compare(files(menu), data.files)
            compare(menu.subMenu, "Calibration")
            if (data.files.length > 0) {
                compare(menu.verticalBarModel[0].controlName, "Settings")
                compare(menu.verticalBarModel[0].objectName, "Cal settings")
            }
            if (data.page)
                compare(bed.subView(menu).objectName, data.page)
            verify(!menu.accessPopup.opened)
        }

        function test_methodSettingsTitle() {
            const menu = bed.open("OUR_SOUR", { "isLYRCheckSettings": false, "isMethodSettings": true })
            compare(menu.subMenu, "Method")
        }

        // Each tab's flag comes from the session manager; a denied tab opens the popup, whose
        // dismissal leaves the settings.
        function test_accessFlagsAndTheDeniedPopup() {
            bed.session.denied = ["Buffer / Bufferset"]
            const menu = bed.open("pH")
            compare(menu.verticalBarModel.map(function(t) { return t.accessPermission }), [true, false, false])
            compare(menu.verticalBarModel[1].controlName, "Buffersets")
            compare(menu.verticalBarModel[2].controlName, "Buffers")
            verify(bed.session.asked.indexOf("Cal settings") >= 0)
            compare(menu.selectedIndex, 0)
            mouseClick(findChild(menu, "tab_Buffer / Bufferset"))
            verify(menu.accessPopup.opened)
            compare(menu.accessPopup.message, "You do not have access permission.")
            compare(menu.selectedIndex, 0)
            menu.accessPopup.close()
            compare(bed.stack.depth, 0)
        }

        function test_nothingPermittedOpensThePopup() {
            bed.session.denied = ["Cal settings"]
            const menu = bed.open("Turbidity")
            verify(menu.accessPopup.opened)
            compare(menu.subMenuStackView.depth, 0)
            compare(bed.turb.calls.length, 0)
        }

        function test_everyTabWithoutASessionManager() {
            bed.install(false)
            const menu = bed.open("pH")
            compare(menu.verticalBarModel.map(function(t) { return t.accessPermission }), [true, true, true])
        }

        // A scrolling list with a tap counter, lying below the stack as the methods list lies
        // below the drawer's stack.
        Component {
            id: listBelow
            Flickable {
                id: flick
                property int taps: 0
                anchors.fill: parent
                z: -1
                contentHeight: 3000
                MouseArea { width: flick.width; height: 3000; onClicked: flick.taps++ }
            }
        }

        // Wheel turns and taps on the menu's empty parts, beside its tabs and below a page that
        // cannot scroll, stay in the menu.
        function test_theListBelowTakesNoInput() {
            const below = createTemporaryObject(listBelow, bed)
            const menu = bed.open("pH")
            waitForRendering(menu)
            for (const at of [Qt.point(150, 450), Qt.point(660, 420)]) {
                mouseWheel(menu, at.x, at.y, 0, -360)
                mouseClick(menu, at.x, at.y)
            }
            wait(50)  // nothing below may scroll or take the taps meanwhile
            compare(below.contentY, 0)
            compare(below.taps, 0)
            compare(bed.stack.depth, 2)
        }

        // Oxygen: BOD choice, procedure with reference value, or the LYR check note.
        function test_o2Contents_data() {
            return [
                { tag: "Ralvix", type: "Ralvix_Oxygen", lyr: true, mode: 1,
                  entries: ["water vapor saturated air (DO Sat)", "ZeroCal"], apply: true, back: "Cancel" },
                { tag: "LYR from the methods", type: "LYR_Oxygen", lyr: true, mode: 2,
                  entries: ["water vapor saturated air (DO Sat)", "Comparison measurement (DO Adjust)"],
                  apply: true, back: "Cancel" },
                { tag: "LYR check", type: "LYR_Oxygen", lyr: false, mode: 3, entries: null, apply: false, back: "Back" }
            ]
        }
        function test_o2Contents(data) {
            const view = bed.subView(bed.open(data.type, { "isLYRCheckSettings": data.lyr }))
            compare(view.contentMode, data.mode)
            compare(view.procedureSelection.visible, data.entries !== null)
            if (data.entries)
                compare(view.procedureSelection.dataModel, data.entries)
            compare(findChild(view, "o2LyrCheckSwitch").visible, data.mode === 3)
            compare(findChild(view, "o2LyrCheckInformation").contentText, "LYR check is not a calibration!")
            compare(view.footerApplyButton.visible, data.apply)
            compare(view.footerCancelButton.text, data.back)
            compare(view.header.text, "Calibration settings")
            compare(bed.o2.callsNamed("fetch"), [["fetch", true]])
        }

        function test_o2SelectionFollowsTheController() {
            bed.o2.setStored(false, 1, 12.5)
            const view = bed.subView(bed.open("LYR_Oxygen"))
            compare(view.procedureSelection.selectedItemIndex, 1)
            verify(view.referenceInput.visible)
            compare(view.referenceInput.getText(), "12.500")
            bed.o2.setStored(false, 0, 12.5)
            compare(view.procedureSelection.selectedItemIndex, 0)
            verify(!view.referenceInput.visible)
            bed.uninstall()
            bed.install(true)
            bed.o2.setStored(true, 0, 9.2)
            const bod = bed.subView(bed.open("Ralvix_Oxygen"))
            compare(bod.procedureSelection.selectedItemIndex, 1)
        }

        function test_o2ApplySendsTheChoice_data() {
            return [
                { tag: "ZeroCal", type: "Ralvix_Oxygen", index: 1, call: ["bod", true] },
                { tag: "DO Sat for the BOD probe", type: "Ralvix_Oxygen", index: 0, call: ["bod", false] },
                { tag: "DO Adjust", type: "LYR_Oxygen", index: 1, text: "31.250", call: ["o2", 31.25, 1] },
                { tag: "DO Sat", type: "LYR_Oxygen", index: 0, text: "8.5", call: ["o2", 8.5, 0] }
            ]
        }
        function test_o2ApplySendsTheChoice(data) {
            const view = bed.subView(bed.open(data.type))
            view.procedureSelection.selectedItemIndex = data.index
            if (data.text)
                view.referenceInput.contentText = data.text
            mouseClick(view.footerApplyButton)
            compare(bed.o2.calls[bed.o2.calls.length - 1], data.call)
            compare(bed.stack.depth, 1)  // closed: back on the list
        }

        // A refused Apply keeps the page with the error popup; OK clears the controller's error.
        function test_applyFailureOpensTheErrorPopup_data() {
            return [
                { tag: "oxygen", type: "LYR_Oxygen", fake: "o2", popup: "o2CalibrationSettingsError",
                  text: "Error while updating O2 calibration settings." },
                { tag: "conductivity", type: "Cond", fake: "cond", popup: "condCalibrationSettingsError",
                  text: "Error while updating Conductivity Calibration Settings." },
                { tag: "turbidity", type: "Turbidity", fake: "turb", popup: "turbCalibrationSettingsError",
                  text: "Error while updating Turbidity calibration settings." }
            ]
        }
        function test_applyFailureOpensTheErrorPopup(data) {
            const fake = bed[data.fake]
            fake.answer = false
            const menu = bed.open(data.type)
            const view = bed.subView(menu)
            mouseClick(view.footerApplyButton)
            compare(bed.stack.currentItem, menu)
            const popup = view.errorPopup
            tryCompare(popup, "opened", true)
            compare(popup.message, data.text)
            verify(popup.enabled)
            mouseClick(popup.okButton)
            compare(fake.resets, 1)
            verify(!fake.has_error)
            tryCompare(popup, "opened", false)
        }

        function test_cancelLeavesWithoutACall() {
            const view = bed.subView(bed.open("Cond"))
            mouseClick(view.footerCancelButton)
            compare(bed.cond.callsNamed("cond").length, 0)
            compare(bed.stack.depth, 1)
        }

        function test_condSelectionAndFields() {
            bed.cond.setStored(1)
            const view = bed.subView(bed.open("Cond"))
            compare(view.typeSelection.dataModel, ["automatic", "manual"])
            compare(view.typeSelection.selectedItemIndex, 1)
            const fields = ["condTemperatureCompensation", "condReferenceTemperature", "condStandard"]
            for (const name of fields) {
                verify(!findChild(view, name).visible)
                compare(findChild(view, name).height, 0)
            }
            bed.cond.setStored(2)  // the cell constant shows as automatic
            compare(view.typeSelection.selectedItemIndex, 0)
            compare(findChild(view, "condTemperatureCompensation").contentText, "lin")
            compare(findChild(view, "condReferenceTemperature").contentText, "25 \u00B0C")
            compare(findChild(view, "condStandard").contentText, "1413 \u00B5S/cm")
            verify(findChild(view, "condStandard").visible)
            view.typeSelection.selectedItemIndex = 1
            mouseClick(view.footerApplyButton)
            compare(bed.cond.callsNamed("cond"), [["cond", 1]])
            compare(bed.cond.callsNamed("fetch"), [["fetch", true]])
        }

        // The reference temperature in the instrument's unit.
        function test_condReferenceTemperatureInTheUnit() {
            bed.cond.setStored(0)
            _context.set("_temperatureUtil", _fahrenheit)
            const view = bed.subView(bed.open("Cond"))
            compare(findChild(view, "condReferenceTemperature").contentText, "77 \u00B0F")
        }

        function test_turbSelectionFetchAndApply() {
            bed.turb.setStored(0)
            const view = bed.subView(bed.open("Turbidity"))
            compare(bed.turb.callsNamed("fetch"), [["fetch", true]])
            compare(view.typeSelection.selectedItemIndex, 0)
            compare(view.typeSelection.dataModel, ["2-point calibration", "3-point calibration"])
            verify(!findChild(view, "turbSolution").enabled)
            bed.turb.setStored(1)
            compare(view.typeSelection.selectedItemIndex, 1)
            view.typeSelection.selectedItemIndex = 0
            mouseClick(view.footerApplyButton)
            compare(bed.turb.callsNamed("turb"), [["turb", 0]])
            compare(bed.stack.depth, 1)
        }
    }
}
