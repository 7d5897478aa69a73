import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import QmlPageTypeInUi.enum 1.0
import ExportReportType.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import ".."

// The pH calibration page, standard or HMK: the buffers of the set as measuring cups, each step
// from the controller, and the result bar once the calibration finished and was stored.
GenericCalibrationView {
    id: root
    objectName: "phCalibrationPreView"

    property bool phHMKCalibration: false
    property bool isFailed: false
    property string infoText: ""
    property bool showPoints: false

    readonly property var controller: typeof _PHCalibrationExeController !== "undefined" ? _PHCalibrationExeController : null
    readonly property var settings: typeof _PHCalibrationSettingsController !== "undefined" ? _PHCalibrationSettingsController : null
    readonly property var sensorSettings: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
    readonly property var infoController: typeof sensorCalibrationInfoController !== "undefined" ? sensorCalibrationInfoController : null
    readonly property var users: typeof _userManagement !== "undefined" ? _userManagement : null
    readonly property var resultHistory: typeof _resultHistory !== "undefined" ? _resultHistory : null
    readonly property var selectedSet: settings ? settings.selectedBufferset : null
    readonly property var pointsSet: settings ? (phHMKCalibration ? settings.selectedHMKBufferset : settings.selectedBufferset) : null
    readonly property bool autoCalibration: (settings ? settings.autoCalib : false) ?? false
    readonly property string nextBuffer: (selectedSet && selectedSet.buffers ? selectedSet.buffers.nextCalibBuffer : "") ?? ""
    property var sortedBuffers: []

    headerText: qsTr("T_VAR1_Calibration_VAR2_VAR3_", "%1 Calibration - %2 %3")
                .arg(sensor ? sensor.sensorType : "").arg(sensor ? sensor.sensorLabel : "").arg(sensor ? sensor.sensorSerial : "")
    state: (controller ? controller.state : "STATE_IDLE") ?? "STATE_IDLE"
    callTarget: controller
    onCallFailed: {
        isFailed = true
        if (operation === "repeatCalibration" && state !== "STATE_INTERNAL_COMMUNICATION_ERROR") offerCancelOnly()
    }
    statusMessage: isFailed ? ((controller ? controller.error_message : "") ?? "") : infoText
    failureShown: isFailed
    contentComponent: showPoints ? pointsView : firstStepView

    function setStatusBar(disabled) {
        if (typeof statusBarView !== "undefined" && statusBarView && statusBarView.disableStatusBar)
            statusBarView.disableStatusBar(disabled)
    }
    function leave() {
        if (navigationCompRef) navigationCompRef.clear()
    }
    function switchToVoltageMode() {
        if (!sensor || !sensor.sensorModes) return
        const modes = sensor.sensorModes
        for (let i = 0; i < modes.length; ++i) {
            if (String(modes[i]).toLowerCase().indexOf("voltage") >= 0) {
                sensor.currentSensorMode = modes[i]
                return
            }
        }
    }

    Component.onCompleted: {
        if (controller) {
            controller.setIsHmkCalibration(phHMKCalibration)
            controller.resetController()
        }
        switchToVoltageMode()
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
        controller.currentUserForCalibration = (users ? users.currentUser : "") ?? ""
        controller.isManualTemperatureComp = sensor.isManualTemperatureComp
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
            infoText = autoCalibration || phHMKCalibration
                       ? qsTr("T_Rinse_sensor_and_hold_in_buffer_solution", "infofiin#Rinse sensor and hold in buffer solution. Then click Next.")
                       : qsTr("T_Rinse_sensor_and_hold_in_buffer_ph_VAR1_solution", "infofiin#Rinse sensor and hold in buffer ph %1 solution").arg(nextBuffer)
            collectBuffers()
            showPoints = true
            break
        case "STATE_STEP_IN_PROGRESS":
            isFailed = false
            infoText = qsTr("T_Calibration_is_running", "Calibration is running")
            break
        case "STATE_STEP_COMPLETED":
            isFailed = false
            infoText = autoCalibration
                       ? qsTr("T_Rinse_sensor_and_hold_in_next_buffer_solution", "infofiin#Rinse sensor and hold in next buffer solution. Then click Next.")
                       : qsTr("T_Rinse_sensor_and_hold_in_buffer_ph_VAR1_solution", "infofiin#Rinse sensor and hold in buffer ph %1 solution. Then click Next.").arg(nextBuffer)
            break
        case "STATE_CANCELLED":
            isFailed = false
            infoText = qsTr("T_Calibration_is_Cancelled", "Calibration is Cancelled")
            break
        case "STATE_STEP_FAILED":
        case "STATE_FAILED":
        case "STATE_INTERNAL_COMMUNICATION_ERROR":
            isFailed = true
            break
        case "STATE_SUCCEEDED":
            succeeded()
            break
        }
    }

    // The sensor's device setting links the new result only when it was fetched and stored.
    function succeeded() {
        isFailed = false
        infoText = qsTr("T_Calibration_finished", "Calibration finished")
        if (!controller.finalizeAndGenerateResults()) isFailed = true
    }
    onResultFetched: if (accepted) resultTaken(); else isFailed = true
    function resultTaken() {
        if (sensorSettings) {
            sensorSettings.currentCalibratedSensorUuid = controller.currentCalibratedSensorUuid
            sensorSettings.currentCalibratedSensorCaliVerId = controller.currentCalibratedSensorCaliVerId
            sensorSettings.updateCalibrationVersionUuidInDeviceSettingVersion(sensor ? sensor.sensorType : "pH")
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
        report.isHmkCalibration = controller.isHmkCalibration
        report.sensorQuality = controller.sensorQuality
        report.sensorQualityHmk = controller.sensorQualityHmk
        report.qmlPage = controller.qmlPage
        report.isDefaultCalibration = false
        if (infoController) infoController.loadpHCalibrationData(QmlPageTypeInUi.KCalibrationPage)
        report.open()
    }

    // The buffers of the run's set, ascending by their default value.
    function collectBuffers() {
        const list = []
        for (let i = 0; i < bufferCollector.count; ++i) {
            const item = bufferCollector.itemAt(i)
            if (item && item.adapter) list.push(item.adapter)
        }
        list.sort(function(a, b) { return Number(a.defaultValue) - Number(b.defaultValue) })
        sortedBuffers = list
    }
    Repeater {
        id: bufferCollector
        model: root.pointsSet ? root.pointsSet.buffers : null
        delegate: Item { property var adapter: typeof buffer !== "undefined" ? buffer : modelData.buffer; visible: false }
        onCountChanged: if (root.showPoints) root.collectBuffers()
    }

    Component {
        id: firstStepView
        Column {
            objectName: "phFirstStep"
            spacing: 16
            readonly property var set: root.phHMKCalibration ? null : root.selectedSet
            KeyValueText {
                objectName: "phAutoCal"
                keyText: qsTr("T_auto_Cal", "auto Cal")
                valueText: root.phHMKCalibration || root.autoCalibration ? qsTr("T_on", "on") : qsTr("T_off", "off")
            }
            KeyValueText {
                objectName: "phHmk"
                keyText: qsTr("T_HMK", "HMK")
                valueText: root.phHMKCalibration ? qsTr("T_on", "on") : qsTr("T_off", "off")
            }
            KeyValueText {
                objectName: "phCalibrationPoints"
                keyText: qsTr("T_Calibration_Points", "Calibration Points")
                valueText: root.phHMKCalibration ? "3" : (root.selectedSet && root.settings ? String(root.settings.noOfCalibPoints) : "-")
            }
            KeyValueText {
                objectName: "phBufferset"
                keyText: qsTr("T_Bufferset", "Bufferset")
                valueText: root.phHMKCalibration ? qsTr("T_HMK_Kit", "HMK-Kit")
                                                 : (root.selectedSet ? root.selectedSet.buffersetName : "-")
            }
            Text {
                objectName: "phBufferRow"
                width: 550
                // A long set goes on over a second line, each buffer kept whole.
                wrapMode: Text.WordWrap
                text: {
                    const parts = []
                    for (let i = 0; i < root.sortedFirstStep.length; ++i) parts.push("pH\u00A0" + root.sortedFirstStep[i])
                    return parts.join("   ")
                }
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
        }
    }
    readonly property var sortedFirstStep: {
        const values = []
        for (let i = 0; i < bufferCollector.count; ++i) {
            const item = bufferCollector.itemAt(i)
            if (item && item.adapter) values.push(item.adapter.defaultValue)
        }
        values.sort(function(a, b) { return Number(a) - Number(b) })
        return values
    }

    Component {
        id: pointsView
        Flow {
            id: points
            objectName: "phPoints"
            spacing: 24
            // Wide enough for "pH 10.010" and negative millivolts ("\u2192 -171.9 mV"), so that no label is cut.
            readonly property int cellWidth: 160
            readonly property int perRow: Math.max(1, Math.floor((width + spacing) / (cellWidth + spacing)))
            readonly property int rows: Math.max(1, Math.ceil(root.sortedBuffers.length / perRow))
            // Every row in the content's height: the cups shrink on a second row, their values stay whole.
            readonly property real cellHeight: (height - (rows - 1) * spacing) / rows
            Repeater {
                model: root.sortedBuffers
                Column {
                    id: point
                    objectName: "phPoint" + index
                    readonly property var buffer: modelData
                    readonly property string cup: buffer.calibStepFailed ? "measure_cup_red"
                                                  : buffer.calibFinished ? "measure_cup_green" : "measure_cup"
                    spacing: 6
                    width: points.cellWidth
                    Image {
                        objectName: "cupImage"
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: Math.max(16, Math.min(80, points.cellHeight - cupBuffer.height - cupValue.height - 2 * point.spacing))
                        width: height * 3 / 4
                        source: "qrc:/tessaro/assets/images/Calibration/" + parent.cup + ".svg"
                    }
                    Text {
                        id: cupBuffer
                        objectName: "cupBuffer"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: buffer.calibRunning || buffer.calibFinished
                        text: "pH " + buffer.defaultValue
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.componentPixelSizeStd
                        font.bold: buffer.calibFinished
                        color: AppStyle.componentTextColor
                    }
                    Text {
                        id: cupValue
                        objectName: "cupValue"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: buffer.calibFinished
                        text: "\u2192 " + buffer.calibValue + " mV"
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.componentPixelSizeStd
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
                                                      { "parentStackView": root.navigationCompRef, "calibrationReportpH": true })
        onExportClicked: root.navigationCompRef.push("qrc:/tessaro/qml/Measurement/Export/subView/ExportTargetView.qml",
                                                     { "parentStackView": root.navigationCompRef, "reportType": ExportReportType.PH_Calibration_Type })
        onResultClicked: root.showResult()
        onOkClicked: {
            root.setStatusBar(false)
            if (root.controller) root.controller.ph_calibration_comment = ""
            if (root.resultHistory) root.resultHistory.phComment = ""
            root.returnToDashboard()
        }
    }

    CalibrationReport { id: report }
}
