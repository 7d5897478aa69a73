import QtQuick 2.15
import QtTest 1.15
import "../support"

// The pages by sensor type inside the popup: the conductivity rows that follow mode and
// compensation, the oxygen salinity rows and linked sensor, the BOD probe's cap rows and the
// calibration history line.
SettingsTestBed {
    id: bed

    TestCase {
        name: "SensorSettingsPages"
        when: windowShown

        function cleanup() {
            if (bed.popup) bed.popup.close()
            bed.ctrl.salinityAdjustStateModelLyr.setSelectedIndex(0)
            bed.ctrl.temperatureCompensationCond.setSelectedIndex(2)
            bed.ctrl.linkedRows = []
            bed.ctrl.refreshes = []
            bed.ctrl.filters = []
            bed.ctrl.historyRecords = 0
            bed.ctrl.historyEntry = null
            bed.infoController.loaded = []
        }
        function row(name) { return bed.row(this, name) }
        function type(name, text) { row(name).contentText = text }

        function test_conductivityTdsRowFollowsTheMode() {
            bed.open(this, "Conductivity", { measurementMode: "Conductivity" })
            verify(!row("tdsFactorField").visible)
            row("modeSelection").pick(3)
            compare(bed.popup.sensorMeasurementMode, "TDS")
            verify(row("tdsFactorField").visible)
            compare(row("tdsFactorField").contentText, "0.65")
            type("tdsFactorField", "1.5")
            verify(bed.popup.tdsFactorInputErrorStatus)
            verify(!bed.popup.isTDSFactorChanged)
            type("tdsFactorField", "0.7")
            verify(!bed.popup.tdsFactorInputErrorStatus)
            verify(bed.popup.isTDSFactorChanged)
            compare(bed.popup.tdsFactor, 0.7)
        }

        function test_conductivityCoefficientRowOnlyWithLinearCompensation() {
            bed.open(this, "Conductivity")
            compare(row("temperatureCompensationSelection").selectionBoxText, "None(off)")
            compare(row("cellConstantRow").contentText, "0.475 cm\u207B\u00B9")
            verify(!row("compensationFactorField").visible)
            row("temperatureCompensationSelection").pick(0)
            compare(bed.ctrl.temperatureCompensationCond.selectedIndex, 0)
            compare(bed.popup.temperatureCompensation, "Linear")
            verify(bed.popup.isTemperatureCompensationChanged)
            verify(row("compensationFactorField").visible)
            type("compensationFactorField", "10.5")
            verify(bed.popup.compensationFactorPkInputErrorStatus)
            row("referenceTemperatureSelection").pick(0)
            compare(bed.popup.refTemperature, "20")
            verify(bed.popup.isRefTemperatureChanged)
        }

        function test_oxygenRows() {
            bed.open(this, "LYR_Oxygen", { measurementMode: "Saturation", slope: 0.9876 })
            compare(row("modeSelection").selectionBoxText, "Sat")
            compare(row("relativeSlopeRow").contentText, "0.99")
            verify(row("capNumberRow").visible)
            verify(!row("capCoefficientsRow").visible)
            compare(row("responseTimeSelection").selectionBoxText, "60")
            row("responseTimeSelection").pick(3)
            compare(bed.popup.responseTime, "120")
            verify(bed.popup.isSensorResponseTimeChanged)
            compare(row("lastCalibrationRow").contentText, "local 2026-12-01T10:00:00Z")
        }

        function test_manualSalinityLimit() {
            bed.open(this, "LYR_Oxygen")
            verify(!row("salinityField").visible)
            row("salinityCorrectionSelection").pick(1)
            compare(bed.popup.salinityAdjustState, "man")
            verify(bed.popup.isSalinityAdjustStateChanged)
            verify(!bed.popup.salinityAutoSensorErrorStatus)
            verify(row("salinityField").visible)
            compare(row("salinityField").contentText, "12.5")
            type("salinityField", "70.1")
            verify(bed.popup.salinityManValueInputErrorStatus)
            type("salinityField", "70.0")
            verify(!bed.popup.salinityManValueInputErrorStatus)
            verify(bed.popup.isSalinityManValueChanged)
            compare(bed.popup.salinityManValue, 70)
        }

        function test_automaticSalinityNeedsALinkedSensor() {
            bed.open(this, "LYR_Oxygen")
            const linked = row("linkedSensorSelection")
            verify(!linked.visible)
            row("salinityCorrectionSelection").pick(2)
            verify(bed.popup.salinityAutoSensorErrorStatus)
            verify(linked.visible)
            compare(linked.selectionBoxText, "-")
            verify(linked.hasValidationError)
            compare(linked.validationErrorMessage, "Input is empty")

            bed.ctrl.linkedRows = [["c1", "Cond 1", true], ["c2", "Cond 2", true]]
            linked.selectionBoxClicked()
            compare(bed.ctrl.refreshes[bed.ctrl.refreshes.length - 1], ["", ""])
            compare(linked.textAt(1), "Cond 2")
            linked.pick(1)
            compare(linked.selectionBoxText, "Cond 2")
            compare(bed.popup.salinityAutoSensor, "c2")
            compare(bed.popup.salinityAutoSensorName, "Cond 2")
            verify(bed.popup.isSalinityAutoSensorChanged)
            verify(!bed.popup.salinityAutoSensorErrorStatus)
            verify(!linked.hasValidationError)
            linked.selectionPopup.close()
        }

        function test_linkedSensorNotConnectedIsShownWithSuffix() {
            bed.ctrl.salinityAdjustStateModelLyr.setSelectedIndex(2)
            bed.ctrl.linkedRows = [["c1", "Cond 1", true]]
            bed.open(this, "LYR_Oxygen", { salinityAdjustState: "auto", salinityAutoSensor: "c9",
                                          salinityAutoSensorName: "Cond 9" })
            const linked = row("linkedSensorSelection")
            verify(linked.visible)
            compare(bed.ctrl.refreshes[0], ["c9", "Cond 9"])
            compare(linked.selectedItemIndex, 0)
            compare(linked.selectionBoxText, "Cond 9 (not connected)")
            compare(linked.textAt(1), "Cond 1")
            verify(!bed.popup.salinityAutoSensorErrorStatus)
            verify(!bed.popup.isSalinityAutoSensorChanged)
            verify(!bed.popup.applyButtonEnabled)
        }

        function test_bodProbeCapRows_data() {
            return [
                { tag: "cap coefficients to enter", coeffs: "", capNumber: true, capCoefficients: true },
                { tag: "built-in coefficients", coeffs: "RalVIK0001", capNumber: false, capCoefficients: false },
            ]
        }
        function test_bodProbeCapRows(data) {
            bed.open(this, "Ralvix_Oxygen", { capCoeffs: data.coeffs, measurementMode: "SaturationNormalized" })
            verify(bed.page().isRalvixSensor)
            compare(row("modeSelection").selectionBoxText, "SatN")
            compare(row("modeSelection").entryLabel("SaturationNormalized"), "Saturation (N)")
            verify(!row("relativeSlopeRow").visible)
            verify(!row("responseTimeSelection").visible)
            compare(row("capNumberRow").visible, data.capNumber)
            compare(row("capCoefficientsRow").visible, data.capCoefficients)
        }

        function test_capCoefficientsPageIsPushed() {
            bed.open(this, "Ralvix_Oxygen")
            const mark = findChild(bed.popup.contentItem, "sensorTypeMark")
            verify(mark.visible)
            row("capCoefficientsRow").buttonPosC.clicked()
            const stack = bed.popup.subViewStack
            tryCompare(stack, "depth", 2)
            const page = stack.currentItem
            compare(page.objectName, "sensorCapCoefficients")
            compare(page.sensorUuid, "uuid-1")
            compare(page.sensorType, "Ralvix_Oxygen")
            compare(page.parentStackView, stack)
            verify(!mark.visible)
            tryCompare(stack, "busy", false)
            mouseClick(page.footerCancelButton)  // Cancel leaves without storing
            tryCompare(stack, "depth", 1)
        }

        function test_historyRowNeedsTheInformationController() {
            bed.open(this, "pH", {}, false)
            const history = row("calibrationHistoryRow")
            verify(!history.visible)
            compare(history.height, 0)
        }

        function test_noHistoryShowsTheMessage() {
            bed.open(this, "pH")
            row("calibrationHistoryRow").showHistory()
            compare(bed.ctrl.filters, [["uuid-1", "pH", "1.1.2024", "19.12.2026", false, 10]])
            tryCompare(bed.popup.noHistoryMessage, "opened", true)
            verify(!bed.popup.calibrationReport.visible)
            bed.popup.noHistoryMessage.close()
        }

        function test_historyOpensTheReport_data() {
            return [
                { tag: "pH", type: "pH", loaded: "pH", hmk: true },
                { tag: "conductivity", type: "Conductivity", loaded: "Cond", hmk: true },
                { tag: "oxygen", type: "LYR_Oxygen", loaded: "O2", hmk: true },
                { tag: "turbidity", type: "Turbidity", loaded: "Turbidity", hmk: false },
            ]
        }
        function test_historyOpensTheReport(data) {
            bed.ctrl.historyRecords = 1
            bed.ctrl.historyEntry = { sensorSerial: "SN-100", sensorType: data.type, sensorModel: "PX-1",
                                      isHmkCalibration: true, sensorQuality: 3, sensorQualityHmk: 2, qmlPage: 2,
                                      isDefaultCalibration: false }
            bed.open(this, data.type)
            row("calibrationHistoryRow").showHistory()
            const report = bed.popup.calibrationReport
            tryCompare(report, "opened", true)
            compare(bed.infoController.loaded, [[data.loaded, 2]])
            compare(report.sensorSerial, "SN-100")
            compare(report.sensorModel, "PX-1")
            compare(report.isHmkCalibration, data.hmk)
            compare(report.sensorQuality, 3)
            compare(report.qmlPage, 2)
            report.close()
        }
    }
}
