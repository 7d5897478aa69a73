import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import QmlPageTypeInUi.enum 1.0
import ExportReportType.enum 1.0
import Korvane.O2calib.Types 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import ".."
import "qrc:/tessaro/qml/Measurement/AirPressurePoll.js" as AirPressurePoll

// The oxygen calibration page: optical oxygen, the LYR check and the BOD probe, with the cap,
// the barometric pressure and the procedure's instructions.
GenericCalibrationView {
    id: root
    objectName: "o2CalibrationPreView"

    property bool lyrCheckCalibration: false
    property bool bodCalibration: false
    property bool isFailed: false
    property string infoText: ""

    readonly property var controller: typeof _O2CalibrationExeController !== "undefined" ? _O2CalibrationExeController : null
    readonly property var settings: typeof _O2CalibrationSesttingController !== "undefined" ? _O2CalibrationSesttingController : null
    readonly property var sensorSettings: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
    readonly property var infoController: typeof sensorCalibrationInfoController !== "undefined" ? sensorCalibrationInfoController : null
    readonly property var users: typeof _userManagement !== "undefined" ? _userManagement : null
    readonly property var resultHistory: typeof _resultHistory !== "undefined" ? _resultHistory : null
    readonly property var airPressure: typeof _airPressureUtil !== "undefined" ? _airPressureUtil : null
    readonly property var unrestoredNotice: typeof _o2UnrestoredSettingsNotice !== "undefined" ? _o2UnrestoredSettingsNotice : null
    // What the backend says of this sensor's settings a cut calibration left unrestored.
    readonly property string unrestoredText: {
        if (!unrestoredNotice || !sensor || lyrCheckCalibration || bodCalibration) return ""
        // Read again whenever the notice changes.
        void unrestoredNotice.text
        return unrestoredNotice.textFor(sensor.sensorUuid) ?? ""
    }
    property var polledAirPressure: null
    readonly property string sensorType: sensor ? sensor.sensorType : ""
    readonly property bool oxygenSensor: sensorType === "LYR_Oxygen" || sensorType === "Ralvix_Oxygen"
    readonly property int procedure: lyrCheckCalibration ? O2CalibTypes.O2_CALIB_PROCEDURE_DO_SAT
                                                         : ((settings ? settings.procedure : O2CalibTypes.O2_CALIB_PROCEDURE_DO_SAT) ?? 0)
    readonly property bool zeroCal: (settings ? settings.zero_cal : false) ?? false
    readonly property string pressureText: airPressure ? Number(airPressure.pressureValue).toFixed(1) + " " + airPressure.pressureUnit : ""

    sensorCapChanged: sensorType === "LYR_Oxygen" && sensor && sensor.capSerial === ""
    headerText: lyrCheckCalibration ? qsTr("T_LYR_Check_VAR1_VAR2_", "LYR Check - %1   %2").arg(sensor ? sensor.sensorLabel : "").arg(sensor ? sensor.sensorSerial : "")
              : bodCalibration ? qsTr("T_BOD_Calibration_VAR1_VAR2_", "BOD Calibration - %1   %2").arg(sensor ? sensor.sensorLabel : "").arg(sensor ? sensor.sensorSerial : "")
              : qsTr("T_O2_Calibration_VAR1_VAR2_", "O2 Calibration - %1   %2").arg(sensor ? sensor.sensorLabel : "").arg(sensor ? sensor.sensorSerial : "")
    state: (controller ? controller.state : "STATE_IDLE") ?? "STATE_IDLE"
    callTarget: controller
    onCallFailed: {
        isFailed = true
        if (operation === "repeatCalibration" && state !== "STATE_INTERNAL_COMMUNICATION_ERROR") offerCancelOnly()
    }
    // A cancelled run keeps the failed look with its own text.
    statusMessage: isFailed && state !== "STATE_CANCELLED" ? ((controller ? controller.error_message : "") ?? "") : infoText
    failureShown: isFailed

    function instruction() {
        if (lyrCheckCalibration)
            return qsTr("T_Moisten_sponge_Leave_sensor_in_storage_vessel_to_adapt_ambient_temp_", "Moisten sponge. Leave sensor in storage vessel to adapt ambient temp.")
        if (procedure === O2CalibTypes.O2_CALIB_PROCEDURE_DO_ADJUST)
            return qsTr("T_Immerse_the_oxygen_sensor_in_the_reference_solution_", "Immerse the oxygen sensor in the reference solution.")
        if (bodCalibration && zeroCal)
            return qsTr("T_Place_sensor_in_a_solution_that_does_not_contain_any_dissolved_oxygen_", "Place sensor in a solution that does not contain any dissolved oxygen.")
        if (bodCalibration)
            return qsTr("T_Place_BOD_sensor_into_a_BOD_bottle_with_clean_water_and_acclimate_",
                        "Place BOD sensor into a BOD bottle that contains a small amount of clean water (approx. 40 ml). Allow 10 minutes in this environment to acclimate before calibration.")
        return qsTr("T_Moisten_sponge_Leave_sensor_in_storage_vessel_to_adapt_ambient_temp_", "Moisten sponge. Leave sensor in storage vessel to adapt ambient temp.")
    }
    // What the backend made of the settings a cut calibration left, said as the run opens: in its
    // own popup, as it can run longer than the status line holds beside the instruction.
    readonly property string settingsNotice: (controller ? controller.settingsNotice : "") ?? ""
    function showSettingsNotice() {
        if (settingsNotice !== "") settingsNoticePopup.open()
    }
    function setSensorMode() {
        if (!sensor) return
        sensor.currentSensorMode = procedure === O2CalibTypes.O2_CALIB_PROCEDURE_DO_ADJUST ? "Concentration" : "Saturation"
    }
    function setStatusBar(disabled) {
        if (typeof statusBarView !== "undefined" && statusBarView && statusBarView.disableStatusBar)
            statusBarView.disableStatusBar(disabled)
    }
    function leave() { if (navigationCompRef) navigationCompRef.clear() }

    onProcedureChanged: setSensorMode()
    onUnrestoredTextChanged: showUnrestored()
    function showUnrestored() {
        if (unrestoredText !== "") unrestoredPopup.open()
        else unrestoredPopup.close()
    }
    Component.onCompleted: {
        if (unrestoredNotice) unrestoredNotice.check()
        showUnrestored()
        if (controller) controller.resetControllerAndLogEvent(lyrCheckCalibration)
        setSensorMode()
        start()
        onState()
        // The poll is shared with the measuring cards: leaving this page keeps theirs running.
        if (oxygenSensor && airPressure) {
            polledAirPressure = airPressure
            AirPressurePoll.acquire(airPressure)
        }
    }
    Component.onDestruction: {
        if (controller) controller.resetControllerAndLogEvent()
        headerText = ""
        if (polledAirPressure) AirPressurePoll.release(polledAirPressure)
    }

    function start() {
        if (!controller || !sensor) return
        if (sensorSettings) sensorSettings.beforeCalibrationAddEntryInKnownDevice(sensor.sensorUuid, sensor.sensorType)
        controller.calibratedSensorSerial = sensor.sensorSerial
        controller.calibratedSensorType = sensor.sensorType
        controller.calibratedSensorName = sensor.sensorName
        controller.calibratedSensorModel = sensor.sensorModel
        controller.currentUserForCalibration = (users ? users.currentUser : "") ?? ""
        isFailed = !controller.initializeCalibration(sensor.sensorUuid, lyrCheckCalibration, bodCalibration)
    }
    onFooterStartClicked: start()
    onFooterNextClicked: if (controller) isFailed = !controller.executeNextCalibrationStep()
    onFooterRepeatClicked: {
        if (!controller) return
        if (!controller.repeatCalibration(lyrCheckCalibration)) {
            isFailed = true
            if (state !== "STATE_INTERNAL_COMMUNICATION_ERROR") offerCancelOnly()
        }
    }
    onFooterRetryClicked: if (controller) isFailed = !controller.tryToRecoverFromError()
    onFooterReportClicked: {
        if (!controller) return
        resultForReport = true
        if (!controller.finalizeAndGenerateResults(lyrCheckCalibration)) isFailed = true
    }
    onFooterCancelClicked: cancelThenLeave(function() {
        if (bodCalibration) controller.cancelBodCalibration()
        controller.resetControllerAndLogEvent(lyrCheckCalibration)
    }, leave)
    onFooterBackClicked: leave()
    onFooterOkClicked: leave()

    onStateChanged: onState()
    function onState() {
        switch (state) {
        case "STATE_IDLE":
            // A run the backend lost is said on the start page.
            isFailed = (controller ? controller.runLost : false) ?? false
            infoText = instruction()
            break
        case "STATE_INITIALIZED":
            isFailed = false
            infoText = instruction()
            showSettingsNotice()
            break
        case "STATE_STEP_IN_PROGRESS":
            isFailed = false
            infoText = lyrCheckCalibration ? qsTr("T_LYR_Check_is_running", "LYR Check is running")
                                           : qsTr("T_Calibration_is_running", "Calibration is running")
            break
        case "STATE_STEP_FAILED":
        case "STATE_FAILED":
        case "STATE_INTERNAL_COMMUNICATION_ERROR":
            isFailed = true
            break
        case "STATE_CANCELLED":
            isFailed = true
            // What the cancel's end left owed, when the controller says so; Cancel then leaves.
            infoText = ((controller ? controller.cancelEndNote : "") ?? "") ||
                       qsTr("T_Calibration_is_Cancelled", "Calibration is Cancelled")
            break
        case "STATE_STEP_COMPLETED":
            isFailed = false
            infoText = qsTr("T_Calibration_finished", "Calibration finished")
            break
        case "STATE_SUCCEEDED":
            succeeded()
            break
        }
    }

    // The check finalises nothing; a run links its result only once it was fetched and stored.
    function succeeded() {
        isFailed = false
        const note = (controller.error_message ?? "")
        infoText = note !== "" ? note : lyrCheckCalibration ? qsTr("T_LYR_Check_finished", "LYR Check finished")
                                                           : qsTr("T_Calibration_finished", "Calibration finished")
        if (lyrCheckCalibration) {
            offerFooter(["OK"])
            return
        }
        resultForReport = false
        if (!controller.finalizeAndGenerateResults(false)) isFailed = true
    }
    // Whether the result being fetched was asked for by the report button.
    property bool resultForReport: false
    onResultFetched: {
        if (!accepted) isFailed = true
        else if (resultForReport) showResult()
        else resultTaken()
    }
    function resultTaken() {
        if (sensorSettings) {
            sensorSettings.currentCalibratedSensorUuid = controller.currentCalibratedSensorUuid
            sensorSettings.currentCalibratedSensorCaliVerId = controller.currentCalibratedSensorCaliVerId
            sensorSettings.updateCalibrationVersionUuidInDeviceSettingVersion(sensorType)
        }
        footerHidden = true
        setStatusBar(true)
        resultBar.visible = true
        showResult()
    }

    function showResult() {
        report.sensorSerial = controller.calibratedSensorSerial
        report.sensorType = bodCalibration ? "BOD" : "LYR"
        report.sensorModel = controller.calibratedSensorModel
        report.isHmkCalibration = controller.isHmkCalibration
        report.sensorQuality = controller.sensorQuality
        report.sensorQualityHmk = controller.sensorQualityHmk
        report.qmlPage = controller.qmlPage
        if (infoController) infoController.loadO2CalibrationData(QmlPageTypeInUi.KCalibrationPage)
        report.open()
    }

    contentAreaDetailsListViewModel: ObjectModel {
        KeyValueText {
            objectName: "o2Serial"
            keyText: qsTr("T_Serial_number_", "Serial number:")
            valueText: root.sensor ? root.sensor.sensorSerial : ""
        }
        KeyValueText {
            objectName: "o2Cap"
            keyText: qsTr("T_Cap_number_", "Cap number:")
            // The cap fitted now (a cap changed during the run ended it): an optical sensor's own,
            // none while it reads a new one; the run's where the sensor names none.
            valueText: root.sensorType === "LYR_Oxygen" ? ((root.sensor ? root.sensor.capSerial : "") ?? "")
                     : ((root.sensor ? root.sensor.capSerial : "") ?? "") ||
                       ((root.controller ? root.controller.sensor_cap_serial : "") ?? "")
        }
        KeyValueText {
            objectName: "o2Pressure"
            keyText: qsTr("T_Barometric_pressure_", "Barometric pressure:")
            valueText: root.pressureText
        }
        KeyValueText {
            objectName: "o2Reference"
            visible: !root.bodCalibration && !root.lyrCheckCalibration && root.procedure === O2CalibTypes.O2_CALIB_PROCEDURE_DO_ADJUST
            height: visible ? implicitHeight : 0
            keyText: qsTr("T_Reference_value", "Reference value")
            valueText: "%1mg/l".arg((root.settings ? root.settings.reference_value : 0) ?? 0)
        }
        KeyValueText {
            objectName: "o2ZeroCal"
            visible: root.bodCalibration
            height: visible ? implicitHeight : 0
            keyText: qsTr("T_Zero_Calibration_", "Zero Calibration:")
            valueText: root.zeroCal ? qsTr("T_on", "on") : qsTr("T_off", "off")
        }
    }

    CalibrationResultBar {
        id: resultBar
        visible: false
        onCommentClicked: root.navigationCompRef.push("qrc:/tessaro/qml/Measurement/Export/subView/IdComment.qml",
                                                      { "parentStackView": root.navigationCompRef, "calibrationReportO2": true })
        onExportClicked: root.navigationCompRef.push("qrc:/tessaro/qml/Measurement/Export/subView/ExportTargetView.qml",
                                                     { "parentStackView": root.navigationCompRef, "reportType": ExportReportType.O2_Calibration_Type })
        onResultClicked: root.showResult()
        onOkClicked: {
            root.setStatusBar(false)
            if (root.controller) root.controller.o2_calibration_comment = ""
            if (root.resultHistory) root.resultHistory.o2Comment = ""
            root.returnToDashboard()
        }
    }

    CalibrationReport { id: report }

    ConfirmationPopup {
        id: settingsNoticePopup
        objectName: "o2SettingsNoticePopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        width: 900
        height: 560
        messageMaximumLineCount: 12
        messageAlignment: Text.AlignLeft
        message: root.settingsNotice
        hideCancelButton: true
    }

    // The backend refuses this sensor's calibration until its settings are set or confirmed.
    ConfirmationPopup {
        id: unrestoredPopup
        objectName: "o2UnrestoredSettingsPagePopup"
        imageSource: AppStyle.iconPath.iconError
        // Room for the German text above the buttons.
        width: 900
        height: 560
        messageMaximumLineCount: 10
        messageAlignment: Text.AlignLeft
        message: root.unrestoredText
        okButton.text: qsTr("T_O2_confirm_settings", "Confirm settings")
        cancelButton.text: qsTr("T_Back", "Back")
        onOkClicked: if (root.unrestoredNotice && root.sensor) root.unrestoredNotice.confirm(root.sensor.sensorUuid)
        onCancelClicked: root.leave()
    }
}
