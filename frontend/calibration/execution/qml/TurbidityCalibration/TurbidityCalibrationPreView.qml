import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import QmlPageTypeInUi.enum 1.0
import ExportReportType.enum 1.0
import Korvane.TurbCalib.Types 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import ".."

// The turbidity calibration page: two or three standards, each with its progress cup.
GenericCalibrationView {
    id: root
    objectName: "turbidityCalibrationPreView"

    property bool isFailed: false
    property string infoText: ""
    property bool showPoints: false
    property var points: []

    readonly property var controller: typeof _TurbCalibrationExeController !== "undefined" ? _TurbCalibrationExeController : null
    readonly property var settings: typeof _TurbCalibrationSettingController !== "undefined" ? _TurbCalibrationSettingController : null
    readonly property var sensorSettings: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
    readonly property var infoController: typeof sensorCalibrationInfoController !== "undefined" ? sensorCalibrationInfoController : null
    readonly property var users: typeof _userManagement !== "undefined" ? _userManagement : null
    readonly property var resultHistory: typeof _resultHistory !== "undefined" ? _resultHistory : null
    readonly property bool threePoints: ((settings ? settings.calibType : -1) ?? -1) === TurbCalibTypes.TURB_CALIB_THREE_POINTS

    repeatAfterFailure: false
    headerText: qsTr("T_Turbidity_Calibration_VAR1_VAR2_", "Turbidity Calibration - %1 %2")
                .arg(sensor ? sensor.sensorLabel : "").arg(sensor ? sensor.sensorSerial : "")
    state: (controller ? controller.state : "STATE_IDLE") ?? "STATE_IDLE"
    callTarget: controller
    onCallFailed: {
        isFailed = true
        if (operation === "repeatCalibration" && state !== "STATE_INTERNAL_COMMUNICATION_ERROR") offerCancelOnly()
    }
    // A cancelled run keeps the failed look with its own text.
    statusMessage: isFailed && state !== "STATE_CANCELLED" ? ((controller ? controller.error_message : "") ?? "") : infoText
    failureShown: isFailed
    contentAreaDetailsListViewModel: showPoints ? pointModel : idleModel

    function setStatusBar(disabled) {
        if (typeof statusBarView !== "undefined" && statusBarView && statusBarView.disableStatusBar)
            statusBarView.disableStatusBar(disabled)
    }
    function leave() { if (navigationCompRef) navigationCompRef.clear() }

    Component.onCompleted: {
        if (controller) controller.resetController()
        points = threePoints ? ["0 FNU", "124 FNU", "1010 FNU"] : ["0 FNU", "124 FNU"]
        onState()
    }
    Component.onDestruction: if (controller) controller.resetController()

    onFooterStartClicked: {
        if (!controller || !sensor) return
        if (sensorSettings) sensorSettings.beforeCalibrationAddEntryInKnownDevice(sensor.sensorUuid, sensor.sensorType)
        controller.calibratedSensorSerial = sensor.sensorSerial
        controller.calibratedSensorType = sensor.sensorType
        controller.calibratedSensorName = sensor.sensorName
        controller.calibratedSensorModel = sensor.sensorModel
        controller.calibratedSensorUnit = sensor.sensorUnit
        controller.currentUserForCalibration = (users ? users.currentUser : "") ?? ""
        isFailed = !controller.initializeCalibration(sensor.sensorUuid)
    }
    onFooterNextClicked: if (controller) isFailed = !controller.executeNextCalibrationStep()
    onFooterRepeatClicked: {
        if (!controller) return
        if (!controller.repeatCalibration()) {
            isFailed = true
            if (state !== "STATE_INTERNAL_COMMUNICATION_ERROR") offerCancelOnly()
        }
    }
    onFooterRetryClicked: if (controller) isFailed = !controller.tryToRecoverFromError()
    onFooterCancelClicked: cancelThenLeave(function() { controller.resetController() }, leave)
    onFooterBackClicked: leave()

    onStateChanged: onState()
    function onState() {
        switch (state) {
        case "STATE_IDLE":
            // A run the backend lost is said on the start page.
            isFailed = (controller ? controller.runLost : false) ?? false
            infoText = ""
            showPoints = false
            break
        case "STATE_INITIALIZED":
            isFailed = false
            infoText = qsTr("T_Rinse_sensor_and_hold_in_standard_1_solution", "Rinse sensor and hold in standard 1 solution")
            showPoints = true
            break
        case "STATE_STEP_IN_PROGRESS":
            isFailed = false
            infoText = qsTr("T_Calibration_is_running", "Calibration is running")
            break
        case "STATE_STEP_COMPLETED":
            isFailed = false
            infoText = qsTr("T_Rinse_sensor_and_hold_in_next_standard_solution_Then_click_Next_",
                            "Rinse sensor and hold in next standard solution. Then click Next.")
            break
        case "STATE_STEP_FAILED":
        case "STATE_FAILED":
        case "STATE_INTERNAL_COMMUNICATION_ERROR":
            isFailed = true
            break
        case "STATE_CANCELLED":
            isFailed = true
            infoText = qsTr("T_Calibration_is_Cancelled", "Calibration is Cancelled")
            break
        case "STATE_SUCCEEDED":
            succeeded()
            break
        }
    }

    // The sensor's device setting links the new result only when it was fetched and stored.
    function succeeded() {
        infoText = qsTr("T_Calibration_finished", "Calibration finished")
        if (!controller.finalizeAndGenerateResults()) isFailed = true
    }
    onResultFetched: if (accepted) resultTaken(); else isFailed = true
    function resultTaken() {
        if (sensorSettings) {
            sensorSettings.currentCalibratedSensorUuid = controller.currentCalibratedSensorUuid
            sensorSettings.currentCalibratedSensorCaliVerId = controller.currentCalibratedSensorCaliVerId
            sensorSettings.updateCalibrationVersionUuidInDeviceSettingVersion(sensor ? sensor.sensorType : "Turbidity")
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
        if (infoController) infoController.loadTurbidityCalibrationData(QmlPageTypeInUi.KCalibrationPage)
        report.open()
    }

    ObjectModel {
        id: idleModel
        KeyValueText {
            objectName: "turbPointCount"
            keyText: qsTr("T_Calibration_Points", "Calibration Points")
            valueText: root.threePoints ? "3" : "2"
        }
        KeyValueText {
            objectName: "turbStandards"
            keyText: qsTr("T_Standards", "Standards")
            valueText: root.threePoints ? "0 / 124 / 1010 FNU" : "0 / 124 FNU"
        }
    }
    ObjectModel {
        id: pointModel
        Column {
            objectName: "turbPoints"
            spacing: 12
            Repeater {
                model: root.points
                Row {
                    objectName: "turbPoint" + index
                    readonly property bool calibrated: root.controller ? [root.controller.step_one_calibrated, root.controller.step_two_calibrated,
                                                                          root.controller.step_three_calibrated][index] ?? false : false
                    readonly property bool failed: root.controller ? [root.controller.step_one_failed, root.controller.step_two_failed,
                                                                      root.controller.step_three_failed][index] ?? false : false
                    spacing: 16
                    Image {
                        objectName: "cupImage"
                        width: 30
                        height: 40
                        source: "qrc:/tessaro/assets/images/Calibration/"
                                + (!parent.calibrated ? "measure_cup" : parent.failed ? "measure_cup_red" : "measure_cup_green") + ".svg"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("T_Standard_VAR1_VAR2_", "Standard %1 - %2").arg(index + 1).arg(modelData)
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.componentPixelSizeStd
                        font.bold: parent.calibrated
                        color: AppStyle.componentTextColor
                    }
                }
            }
        }
    }

    CalibrationResultBar {
        id: resultBar
        visible: false
        onCommentClicked: root.navigationCompRef.push("qrc:/tessaro/qml/Measurement/Export/subView/IdComment.qml",
                                                      { "parentStackView": root.navigationCompRef, "calibrationReportTurb": true })
        onExportClicked: root.navigationCompRef.push("qrc:/tessaro/qml/Measurement/Export/subView/ExportTargetView.qml",
                                                     { "parentStackView": root.navigationCompRef, "reportType": ExportReportType.TURB_Calibration_Type })
        onResultClicked: root.showResult()
        onOkClicked: {
            root.setStatusBar(false)
            if (root.controller) root.controller.turb_calibration_comment = ""
            if (root.resultHistory) root.resultHistory.turbComment = ""
            root.returnToDashboard()
        }
    }

    CalibrationReport { id: report }
}
