import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import QmlPageTypeInUi.enum 1.0
import ExportReportType.enum 1.0
import Korvane.CondCalib.Types 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import ".."

// The conductivity calibration page: automatic against the standard, or manual by moving the
// cell constant with the arrow keys while the live value follows.
GenericCalibrationView {
    id: root
    objectName: "conductivityCalibrationPreView"

    property bool is_failed_state: false
    property string infoText: ""
    property string step: "first"   // first, second, arrows
    property string cellConstantBefore: ""
    property bool resultLineVisible: false
    property bool manualLineVisible: false

    readonly property var controller: typeof _CondCalibrationExeController !== "undefined" ? _CondCalibrationExeController : null
    readonly property var settings: typeof _CondCalibrationSesttingController !== "undefined" ? _CondCalibrationSesttingController : null
    readonly property var sensorSettings: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
    readonly property var infoController: typeof sensorCalibrationInfoController !== "undefined" ? sensorCalibrationInfoController : null
    readonly property var users: typeof _userManagement !== "undefined" ? _userManagement : null
    readonly property var resultHistory: typeof _resultHistory !== "undefined" ? _resultHistory : null
    readonly property bool is_quellon: (controller ? controller.auto_calib_supported : false) ?? false
    readonly property bool is_auto_calib: ((settings ? settings.calibration_type : -1) ?? -1) === CondCalibTypes.COND_CALIB_AUTO
    readonly property bool automatic: is_quellon && is_auto_calib
    readonly property string tempComp: (controller ? controller.temp_comp : "") ?? ""
    readonly property double currentCellConstant: (controller ? controller.current_cell_constant : 0) ?? 0
    readonly property bool upEnabled: isSensorConnected && controller && controller.max_cell_constant - currentCellConstant > 1e-6
                                      && state !== "STATE_STEP_IN_PROGRESS"
    readonly property bool downEnabled: isSensorConnected && controller && currentCellConstant - controller.min_cell_constant > 1e-6
                                        && state !== "STATE_STEP_IN_PROGRESS"

    headerText: qsTr("T_ϰ_Calibration_VAR1_VAR2_", "hd#ϰ Calibration - %1   %2").arg(sensor ? sensor.sensorLabel : "").arg(sensor ? sensor.sensorSerial : "")
    state: (controller ? controller.state : "STATE_IDLE") ?? "STATE_IDLE"
    callTarget: controller
    onCallFailed: {
        is_failed_state = true
        if (operation === "repeatCalibration" && state !== "STATE_INTERNAL_COMMUNICATION_ERROR") offerCancelOnly()
    }
    property string failedText: ""
    // An Accept refused on values that were not current: said while they are not current.
    property bool acceptRefused: false
    readonly property bool sensorValuesCurrent: !!sensor && (sensor.valueCurrent ?? false)
                                                && isFinite(sensor.sensorValue) && isFinite(sensor.sensorTemperature)
    readonly property bool notCurrentShown: acceptRefused && !sensorValuesCurrent
    onSensorValuesCurrentChanged: if (sensorValuesCurrent) acceptRefused = false
    // A cancelled run keeps the failed look with its own text.
    statusMessage: notCurrentShown ? qsTr("T_Sensor_values_not_current_waiting", "The sensors' values are not current; waiting for new readings.")
                 : !is_failed_state || state === "STATE_CANCELLED" ? infoText
                 : (failedText !== "" ? failedText : ((controller ? controller.error_message : "") ?? ""))
    // A result the backend stored is no failure: said in the normal style.
    readonly property bool storedShown: is_failed_state && !notCurrentShown && failedText === ""
                                        && ((controller ? controller.resultStoredShown : false) ?? false)
    statusIcon: (is_failed_state && !storedShown) || notCurrentShown ? "qrc:/core/assets/images/PopUp/warning.svg" : "qrc:/core/assets/images/PopUp/info.svg"
    statusColor: notCurrentShown || (is_failed_state && !storedShown && state !== "STATE_CANCELLED") ? AppStyle.componentErrorColor : AppStyle.componentTextColor
    contentAreaDetailsListViewModel: step === "first" ? (automatic ? condCalibModelQuellon : condCalibModelLR)
                                   : step === "second" ? (automatic ? condStandardCalibModel : emptyModel) : condManualCalibModel

    readonly property var temperatureUtil: typeof _temperatureUtil !== "undefined" ? _temperatureUtil : null
    // A Celsius text ("25") in the instrument's unit ("25 °C", "77 °F").
    function temperatureText(celsius) {
        if (String(celsius) === "") return ""
        void (temperatureUtil ? temperatureUtil.temperatureUnit : "")
        return temperatureUtil ? temperatureUtil.celsiusTextWithUnit(String(celsius)) : String(celsius) + " \u00B0C"
    }
    // The sensor's own compensation; nothing while its settings are not read.
    function tempCompText(value) {
        return value === "" ? "" : value === "None" ? qsTr("T_off", "off") : value === "Linear" ? "lin" : "nLF"
    }
    function setStatusBar(disabled) {
        if (typeof statusBarView !== "undefined" && statusBarView && statusBarView.disableStatusBar)
            statusBarView.disableStatusBar(disabled)
    }
    function leave() { if (navigationCompRef) navigationCompRef.clear() }

    Component.onCompleted: {
        if (!controller) return
        controller.resetController()
        if (sensor) {
            controller.fetchCondSensorSettings(sensor.sensorUuid)
            // Shown only: the Accept takes the standard's reading afresh, when it is current.
            controller.manual_conductance_value = sensor.sensorValue
        }
        step = "first"
        takeCellConstant()
        onState()
    }
    // The sensor's settings come in after the page is built.
    function takeCellConstant() { cellConstantBefore = Number(controller.initial_cell_constant).toFixed(3) }
    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onCallFinished(operation, accepted) {
            if (operation === "fetchCondSensorSettings" && accepted) root.takeCellConstant()
        }
    }
    Component.onDestruction: {
        if (controller) controller.resetController()
        headerText = ""
    }

    onFooterStartClicked: {
        if (!controller || !sensor) return
        if (sensorSettings) sensorSettings.beforeCalibrationAddEntryInKnownDevice(sensor.sensorUuid, sensor.sensorType)
        controller.calibratedSensorSerial = sensor.sensorSerial
        controller.calibratedSensorType = sensor.sensorType
        controller.calibratedSensorName = sensor.sensorName
        controller.calibratedSensorModel = sensor.sensorModel
        controller.calibratedSensorUnit = sensor.sensorUnit
        controller.currentUserForCalibration = (users ? users.currentUser : "") ?? ""
        is_failed_state = !controller.initializeCalibration(sensor.sensorUuid)
    }
    onFooterNextClicked: {
        if (!controller) return
        if (automatic) {
            is_failed_state = !controller.executeNextCalibrationStep()
            return
        }
        is_failed_state = false
        infoText = qsTr("T_Correct_the_cell_constant_using_the_arrow_keys_", "Correct the cell constant using the arrow keys.")
        step = "arrows"
        offerFooter(["Accept", "Cancel"])
    }
    onFooterAcceptClicked: {
        if (!controller || !sensor) return
        controller.calibratedSensorUnit = sensor.sensorUnit
        // Only a value measured now is the standard's measurement.
        if (!controller.prepareManualCalibrationResult(sensor)) {
            acceptRefused = true
            return
        }
        acceptRefused = false
        is_failed_state = !controller.executeNextCalibrationStep()
    }
    onFooterRepeatClicked: {
        if (!controller) return
        if (!controller.repeatCalibration()) {
            is_failed_state = true
            if (state !== "STATE_INTERNAL_COMMUNICATION_ERROR") offerCancelOnly()
        }
    }
    onFooterRetryClicked: if (controller) is_failed_state = !controller.tryToRecoverFromError()
    onFooterCancelClicked: cancelThenLeave(function() { controller.resetController() }, leave)
    onFooterBackClicked: leave()

    onStateChanged: onState()
    function onState() {
        switch (state) {
        case "STATE_IDLE":
            // A run the backend lost is said on the start page.
            is_failed_state = (controller ? controller.runLost : false) ?? false
            failedText = ""
            acceptRefused = false
            infoText = ""
            resultLineVisible = false
            manualLineVisible = false
            step = "first"
            break
        case "STATE_INITIALIZED":
            is_failed_state = false
            infoText = qsTr("T_Rinse_sensor_and_hold_in_standard_solution", "Rinse sensor and hold in standard solution")
            step = "second"
            resultLineVisible = false
            manualLineVisible = false
            break
        case "STATE_STEP_IN_PROGRESS":
            is_failed_state = false
            infoText = automatic ? qsTr("T_Calibration_is_running", "Calibration is running") : ""
            break
        case "STATE_STEP_FAILED":
        case "STATE_FAILED":
        case "STATE_INTERNAL_COMMUNICATION_ERROR":
            is_failed_state = true
            break
        case "STATE_STEP_COMPLETED":
            infoText = qsTr("T_Calibration_finished", "Calibration finished")
            break
        case "STATE_CANCELLED":
            is_failed_state = true
            infoText = qsTr("T_Calibration_is_Cancelled", "Calibration is Cancelled")
            break
        case "STATE_SUCCEEDED":
            succeeded()
            break
        }
    }

    // The sensor's device setting links the new result only when it was fetched and stored.
    function succeeded() {
        is_failed_state = false
        infoText = qsTr("T_Calibration_finished", "Calibration finished")
        if (!controller.finalizeAndGenerateResults()) is_failed_state = true
    }
    onResultFetched: if (accepted) resultTaken(); else is_failed_state = true
    function resultTaken() {
        if (sensorSettings) {
            sensorSettings.currentCalibratedSensorUuid = controller.currentCalibratedSensorUuid
            sensorSettings.currentCalibratedSensorCaliVerId = controller.currentCalibratedSensorCaliVerId
            sensorSettings.updateCalibrationVersionUuidInDeviceSettingVersion(sensor ? sensor.sensorType : "Conductivity")
        }
        if (controller.calib_result_quality_index === 3) {
            if (automatic) resultLineVisible = true
            else {
                manualLineVisible = true
                controller.initial_cell_constant = controller.calib_result_cell_constant
            }
        } else {
            resultLineVisible = false
            manualLineVisible = false
            if (automatic) {
                failedText = qsTr("T_Measured_value_is_out_of_range", "Measured value is out of range")
                is_failed_state = true
            }
        }
        footerHidden = true
        setStatusBar(true)
        resultBar.visible = true
        showResult()
    }

    function showResult() {
        report.sensorSerial = controller.calibratedSensorSerial
        report.sensorType = controller.calibratedSensorType
        report.sensorModel = controller.calibratedSensorModel
        report.sensorQuality = controller.sensorQuality
        report.qmlPage = controller.qmlPage
        report.isDefaultCalibration = false
        if (infoController) infoController.loadCondCalibrationData(QmlPageTypeInUi.KCalibrationPage)
        report.open()
    }

    ObjectModel {
        id: condCalibModelQuellon
        KeyValueText { keyText: qsTr("T_Type_of_calibration", "infisubm#Type of calibration:"); valueText: qsTr("T_auto", "infisubm#auto") }
        KeyValueText { objectName: "condAutoTempComp"; keyText: qsTr("T_Temp_comp", "infisubm#Temp. compensation:"); valueText: root.tempCompText(root.tempComp) }
        KeyValueText { keyText: qsTr("T_Tref", "infisubm#Tref"); valueText: root.temperatureText("25") }
        KeyValueText { keyText: qsTr("T_Standard", "infisubm#Standard:"); valueText: "1413 µS/cm" }
    }
    ObjectModel {
        id: condCalibModelLR
        KeyValueText { keyText: qsTr("T_Type_of_calibration_", "infisubm#Type of calibration:"); valueText: qsTr("T_man", "infisubm#man") }
        KeyValueText { objectName: "condTempComp"; keyText: qsTr("T_Temp_compensation_", "infisubm#Temp. compensation:"); valueText: root.tempCompText(root.tempComp) }
        KeyValueText {
            objectName: "condTref"
            visible: root.tempComp !== "None"
            height: visible ? implicitHeight : 0
            keyText: "Tref"
            valueText: root.temperatureText((root.controller ? root.controller.ref_temp : "") ?? "")
        }
    }
    ObjectModel {
        id: condStandardCalibModel
        Text {
            text: qsTr("T_Standard_at_reference_Temp_", "infofi#Standard at reference Temp.")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        Text {
            text: ["1413 µS/cm", "\u27A1", root.temperatureText("25")].join(" ")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        Text {
            objectName: "condResultLine"
            visible: root.resultLineVisible
            text: [Number((root.controller ? root.controller.initial_cell_constant : 0) ?? 0).toFixed(3), "\u27A1",
                   Number((root.controller ? root.controller.calib_result_cell_constant : 0) ?? 0).toFixed(3), "cm\u207B\u00B9"].join(" ")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
    }
    ObjectModel { id: emptyModel }
    ObjectModel {
        id: condManualCalibModel
        Text {
            objectName: "condManualLine"
            visible: root.manualLineVisible
            text: [root.cellConstantBefore, "\u27A1",
                   Number((root.controller ? root.controller.calib_result_cell_constant : 0) ?? 0).toFixed(3), "cm\u207B\u00B9"].join(" ")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        Row {
            spacing: 40
            ArrowButton { objectName: "condUpArrow"; image: "CondCalibration_upArrow"; enabled: root.upEnabled
                          onClicked: if (root.upEnabled) root.controller.manualCalibrationUpArrow() }
            ArrowButton { objectName: "condDownArrow"; image: "CondCalibration_downArrow"; enabled: root.downEnabled
                          onClicked: if (root.downEnabled) root.controller.manualCalibrationDownArrow() }
        }
    }

    component ArrowButton: Rectangle {
        property string image
        signal clicked()
        width: 80
        height: 80
        radius: 9
        color: area.pressed ? "#D3D3D3" : "transparent"
        Image {
            objectName: "arrowImage"
            anchors.fill: parent
            source: "qrc:/tessaro/assets/images/Calibration/" + parent.image + (parent.enabled ? "" : "_disable") + ".svg"
        }
        MouseArea { id: area; anchors.fill: parent; onClicked: parent.clicked() }
    }

    CalibrationResultBar {
        id: resultBar
        visible: false
        onCommentClicked: root.navigationCompRef.push("qrc:/tessaro/qml/Measurement/Export/subView/IdComment.qml",
                                                      { "parentStackView": root.navigationCompRef, "calibrationReportCond": true })
        onExportClicked: root.navigationCompRef.push("qrc:/tessaro/qml/Measurement/Export/subView/ExportTargetView.qml",
                                                     { "parentStackView": root.navigationCompRef, "reportType": ExportReportType.COND_Calibration_Type })
        onResultClicked: root.showResult()
        onOkClicked: {
            root.setStatusBar(false)
            if (root.controller) root.controller.cond_calibration_comment = ""
            if (root.resultHistory) root.resultHistory.condComment = ""
            root.returnToDashboard()
        }
    }

    CalibrationReport { id: report }
}
