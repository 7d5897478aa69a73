import QtQuick 2.15
import QtTest 1.15
import "../support"

// The settings popup over a fake controller: the page by type, Apply by the change flags, the
// scroll targets of input errors, the interval limits, Reset, the error messages and the
// connection and cap watches.
SettingsTestBed {
    id: bed

    TestCase {
        name: "SensorSettingsPage"
        when: windowShown

        function cleanup() {
            if (bed.popup) bed.popup.close()
            bed.ctrl.salinityAdjustStateModelLyr.setSelectedIndex(0)
            bed.ctrl.temperatureCompensationCond.setSelectedIndex(2)
            bed.ctrl.linkedRows = []
            bed.ctrl.historyRecords = 0
            bed.ctrl.historyEntry = null
            bed.connectedSensors.sensorsCount = 1
        }
        function row(name) { return bed.row(this, name) }
        function field(name) { return row(name).textInputBox }
        function type(name, text) { row(name).contentText = text }

        function test_pageByType_data() {
            return [
                { tag: "pH", type: "pH", page: "phSensorSettings" },
                { tag: "oxygen", type: "LYR_Oxygen", page: "lyrSensorSettings" },
                { tag: "BOD probe", type: "Ralvix_Oxygen", page: "lyrSensorSettings" },
                { tag: "conductivity", type: "Conductivity", page: "conductivitySensorSettings" },
                { tag: "ORP", type: "ORP", page: "orpSensorSettings" },
                { tag: "turbidity", type: "Turbidity", page: "turbiditySensorSettings" },
            ]
        }
        function test_pageByType(data) {
            const page = bed.open(this, data.type)
            compare(page.objectName, data.page)
            compare(bed.popup.sensorNameOnReset, "PX-1 SN-100")
            compare(bed.popup.applyButtonEnabled, false)
            compare(row("serialNumberRow").contentText, "SN-100")
            // Every edited value starts as stored, so an Apply of one change writes the others unchanged.
            compare(bed.popup.sensorName, "pH sensor A")
            compare(bed.popup.sensorCalibrationInterval, 30)
            compare(bed.popup.responseTime, "60")
            compare(bed.popup.salinityManValue, 12.5)
        }

        // The open popup leaves the status bar below it its taps (Home).
        function test_statusBarTakesTapsWhileOpen() {
            const home = createTemporaryObject(Qt.createComponent("HomeStandIn.qml"), bed)
            bed.open(this, "Conductivity")
            mouseClick(bed, 47, bed.popup.height + 24)
            compare(home.taps, 1)
            verify(bed.popup.opened)
        }

        function test_unknownTypeShowsNoPage() {
            bed.install()
            bed.ctrl.sensorType = "Balance"
            bed.ctrl.getSensorCurrentPersistedSetting(bed.parameter)
            bed.popup = createTemporaryObject(Qt.createComponent("qrc:/tessaro/qml/SensorSettings/SensorSettingsPage.qml"), bed)
            bed.popup.open()
            tryCompare(bed.popup, "opened", true)
            tryVerify(() => bed.popup.subViewWindow.contentArea.itemAtIndex(0) !== null)
            compare(bed.page(), null)
        }

        function test_modeListShowsShortFormsAndWritesModeName() {
            bed.open(this, "pH")
            const mode = row("modeSelection")
            compare(mode.selectedItemIndex, 1)
            compare(mode.selectionBoxText, "pH")
            compare(mode.textAt(0), "U")
            mode.pick(0)
            compare(bed.popup.sensorMeasurementMode, "Voltage")
            verify(bed.popup.isSensorModeChanged)
            verify(bed.popup.applyButtonEnabled)
            mode.pick(1)
            verify(!bed.popup.applyButtonEnabled)
        }

        function test_tappingAnEntryOfTheModeList() {
            bed.open(this, "pH")
            const mode = row("modeSelection")
            mouseClick(findChild(mode, "selectionBox"))
            tryCompare(mode.selectionPopup, "opened", true)
            const entry = findChild(mode.selectionPopup.listView, "selectionItem0")
            compare(entry.text, "U")
            mouseClick(entry)
            tryCompare(mode.selectionPopup, "visible", false)
            compare(mode.selectionBoxText, "U")
            compare(bed.popup.sensorMeasurementMode, "Voltage")
        }

        function test_tooLongNameBlocksApplyAndScrollsToTheTop() {
            bed.open(this, "pH")
            const list = bed.popup.subViewWindow.contentArea
            type("sensorNameField", "x".repeat(33))
            verify(bed.popup.sensorNameInputErrorStatus)
            verify(bed.popup.applyButtonEnabled)
            list.positionViewAtEnd()
            verify(list.contentY > list.originY)
            bed.popup.apply()
            compare(list.contentY, list.originY)
            compare(bed.ctrl.written.length, 0)
            type("sensorNameField", "x".repeat(32))
            verify(!bed.popup.sensorNameInputErrorStatus)
        }

        function test_applyFollowsTheChangeFlags() {
            bed.open(this, "pH")
            const apply = findChild(bed.popup.subViewWindow, "sensorSettingApply")
            verify(!apply.enabled)
            type("sensorNameField", "Tank 4")
            verify(bed.popup.isSensorNameChanged)
            verify(apply.enabled)
            type("sensorNameField", "pH sensor A")
            verify(!bed.popup.isSensorNameChanged)
            verify(!apply.enabled)
            bed.popup.isCellConstantChanged = true
            bed.popup.toggleApplyButton()
            verify(apply.enabled)
            bed.popup.isCellConstantChanged = false
            bed.popup.toggleApplyButton()
            verify(!apply.enabled)
        }

        function test_applyWritesTheParameterAndCloses() {
            bed.open(this, "pH")
            type("sensorNameField", "Tank 4")
            row("decimalPlacesSelection").pick(2)
            compare(bed.popup.sensorpHdecimalplaces, 3)
            mouseClick(findChild(bed.popup.subViewWindow, "sensorSettingApply"))
            compare(bed.ctrl.written.length, 1)
            const written = bed.ctrl.written[0]
            compare(written.uuid, "uuid-1")
            compare(written.type, "pH")
            compare(written.sensorName, "Tank 4")
            compare(written.measurementMode, "pH")
            compare(written.decimalPlaces, 3)
            compare(written.calibrationInterval, 30)
            compare(written.responseTime, "60")
            compare(written.salinityManValue, "12.5")
            compare(written.callUpdateSensorModeFunction, false)
            compare(bed.popup.sensorSettingPageActive, false)
            tryCompare(bed.popup, "visible", false)
        }

        function test_inputErrorBlocksApplyAndScrolls_data() {
            return [
                { tag: "sensor name", flag: "sensorNameInputErrorStatus", end: false },
                { tag: "interval", flag: "calibrationIntervalInputErrorStatus", end: true },
                { tag: "salinity", flag: "salinityManValueInputErrorStatus", end: true },
                { tag: "linked sensor", flag: "salinityAutoSensorErrorStatus", end: true },
                { tag: "TDS factor", flag: "tdsFactorInputErrorStatus", end: true },
                { tag: "coefficient", flag: "compensationFactorPkInputErrorStatus", end: true },
                { tag: "name decides first", flag: "tdsFactorInputErrorStatus", also: "sensorNameInputErrorStatus", end: false },
            ]
        }
        function test_inputErrorBlocksApplyAndScrolls(data) {
            bed.open(this, "Conductivity")
            const list = bed.popup.subViewWindow.contentArea
            tryVerify(() => list.contentHeight > list.height)
            list.contentY = (list.contentHeight - list.height) / 2
            type("sensorNameField", "Tank 4")
            bed.popup[data.flag] = true
            if (data.also) bed.popup[data.also] = true
            bed.popup.apply()
            compare(bed.ctrl.written.length, 0)
            verify(bed.popup.visible)
            compare(list.contentY, data.end ? list.contentHeight - list.height + list.originY : list.originY)
        }

        function test_cellConstantErrorDoesNotBlock() {
            bed.open(this, "Conductivity")
            bed.popup.cellConstantInputErrorStatus = true
            bed.popup.apply()
            compare(bed.ctrl.written.length, 1)
        }

        function test_intervalLimits_data() {
            return [
                { tag: "pH 365", type: "pH", days: "365", error: false },
                { tag: "pH 400", type: "pH", days: "400", error: true },
                { tag: "pH 0", type: "pH", days: "0", error: true },
                { tag: "conductivity 400", type: "Conductivity", days: "400", error: true },
                { tag: "turbidity 400", type: "Turbidity", days: "400", error: true },
                { tag: "oxygen 400", type: "LYR_Oxygen", days: "400", error: false },
                { tag: "oxygen 999", type: "LYR_Oxygen", days: "999", error: false },
                { tag: "oxygen 1000", type: "LYR_Oxygen", days: "1000", error: true },
            ]
        }
        function test_intervalLimits(data) {
            bed.open(this, data.type)
            type("calibrationIntervalField", data.days)
            compare(bed.popup.calibrationIntervalInputErrorStatus, data.error)
            compare(bed.popup.sensorCalibrationInterval, parseInt(data.days))
            compare(bed.popup.isSensorCalibartionIntervalChanged, true)
        }

        function test_calibrationCheckEnablesTheInterval() {
            bed.open(this, "pH")
            bed.popup.subViewWindow.contentArea.positionViewAtEnd()
            const check = row("calibrationCheckSwitch")
            mouseClick(check, check.width - 30, check.height / 2)
            compare(bed.popup.sensorCalibrationIntervalStatus, false)
            verify(bed.popup.isSensorCalibartionIntervalStatusChanged)
            verify(!row("calibrationIntervalField").enabled)
            verify(bed.popup.applyButtonEnabled)
            mouseClick(check, check.width - 30, check.height / 2)
            verify(row("calibrationIntervalField").enabled)
            verify(!bed.popup.applyButtonEnabled)
        }

        function test_resetAsksByTypeAndResets_data() {
            return [
                { tag: "ORP", type: "ORP", message: "By pressing Ok, Sensor settings will be reset." },
                { tag: "pH", type: "pH", message: "By pressing Ok, sensor settings and calibration will be reset." },
                { tag: "oxygen", type: "LYR_Oxygen", message: "By pressing Ok, sensor settings and calibration will be reset." },
            ]
        }
        function test_resetAsksByTypeAndResets(data) {
            bed.open(this, data.type)
            mouseClick(findChild(bed.popup.subViewWindow, "sensorSettingReset"))
            const confirmation = bed.popup.sensorSettingResetPopup
            tryCompare(confirmation, "opened", true)
            compare(confirmation.message, data.message)
            bed.popup.sensorNameInputErrorStatus = true
            confirmation.okClicked()
            compare(bed.ctrl.resets, [["uuid-1", data.type, "PX-1 SN-100", false]])
            compare(bed.popup.sensorNameInputErrorStatus, false)
            compare(bed.popup.sensorSettingPageActive, false)
            tryCompare(bed.popup, "visible", false)
        }

        function test_resetCancelKeepsThePopup() {
            bed.open(this, "pH")
            bed.popup.askReset()
            const confirmation = bed.popup.sensorSettingResetPopup
            tryCompare(confirmation, "opened", true)
            mouseClick(confirmation.cancelButton)
            tryCompare(confirmation, "visible", false)
            verify(bed.popup.visible)
            compare(bed.ctrl.resets.length, 0)
        }

        function test_cancelWritesNothingAndClearsErrors() {
            bed.open(this, "pH")
            type("sensorNameField", "Tank 4")
            bed.popup.calibrationIntervalInputErrorStatus = true
            mouseClick(findChild(bed.popup.subViewWindow, "sensorSettingCancel"))
            compare(bed.ctrl.written.length, 0)
            compare(bed.popup.calibrationIntervalInputErrorStatus, false)
            tryCompare(bed.popup, "visible", false)
        }

        function test_controllerErrorShownOnlyWhileOpen() {
            bed.open(this, "pH")
            bed.ctrl.writeError = "Error in saveCapCoefficients !"
            type("sensorNameField", "Tank 4")
            bed.popup.apply()
            const warning = bed.popup.sensorSettingWarningMsg
            tryCompare(warning, "opened", true)
            compare(warning.message, "Error in saveCapCoefficients !")
            warning.close()
            tryCompare(warning, "visible", false)
            tryCompare(bed.popup, "visible", false)
            bed.ctrl.sensorSettingsErrorMsg("later")
            wait(0)  // a late message must not open the warning again
            verify(!warning.visible)
        }

        function test_unpluggedSensorClosesEverything() {
            bed.open(this, "pH")
            bed.popup.askReset()
            bed.popup.calibrationReport.open()
            tryCompare(bed.popup.calibrationReport, "opened", true)
            bed.ctrl.sensorConnected = false
            bed.connectedSensors.sensorsCount = 0
            const warning = bed.popup.sensorSettingWarningMsg
            tryCompare(warning, "opened", true)
            compare(warning.message, "Sensor is disconnected")
            compare(bed.popup.sensorSettingPageActive, false)
            tryCompare(bed.popup, "visible", false)
            tryCompare(bed.popup.sensorSettingResetPopup, "visible", false)
            tryCompare(bed.popup.calibrationReport, "visible", false)
            warning.close()
        }

        function test_anotherSensorLeavingKeepsThePopup() {
            bed.open(this, "pH")
            bed.connectedSensors.sensorsCount = 2
            verify(bed.popup.visible)
            verify(!bed.popup.sensorSettingWarningMsg.visible)
        }

        function test_capWatch_data() {
            return [
                { tag: "oxygen cap changed", type: "LYR_Oxygen", cap: "CAP-2", closes: true },
                { tag: "oxygen cap removed", type: "LYR_Oxygen", cap: "", closes: true },
                { tag: "BOD probe cap changed", type: "Ralvix_Oxygen", cap: "CAP-2", closes: false },
            ]
        }
        function test_capWatch(data) {
            bed.open(this, data.type)
            compare(bed.popup.capSerialCache, "CAP-1")
            verify(bed.popup.capCheckTimer.running)
            verify(String(bed.popup.capCheckTimer).startsWith("QmlTimer"), "a precise timer")
            const started = Date.now()
            bed.ctrl.capSerial = data.cap
            if (data.closes) {
                tryCompare(bed.popup, "visible", false, 1500)
                verify(Date.now() - started < 1500)
                compare(bed.popup.sensorSettingWarningMsg.message, "Sensor cap is removed/changed")
                verify(!bed.popup.capCheckTimer.running)
                bed.popup.sensorSettingWarningMsg.close()
            } else {
                const ticks = createTemporaryObject(spyComponent, this, { target: bed.popup.capCheckTimer })
                ticks.wait(1500)
                verify(bed.popup.visible)
                bed.popup.close()
                tryCompare(bed.popup, "visible", false)
                verify(!bed.popup.capCheckTimer.running)
            }
        }

        function test_capWatchIdleWhileClosed() {
            bed.open(this, "LYR_Oxygen")
            bed.popup.close()
            tryCompare(bed.popup, "visible", false)
            bed.popup.capCheckTimer.start()
            bed.ctrl.capSerial = "CAP-2"
            const ticks = createTemporaryObject(spyComponent, this, { target: bed.popup.capCheckTimer })
            ticks.wait(1500)
            verify(!bed.popup.capCheckTimer.running)
            verify(!bed.popup.sensorSettingWarningMsg.visible)
        }

        Component {
            id: spyComponent
            SignalSpy { signalName: "triggered" }
        }
    }
}
