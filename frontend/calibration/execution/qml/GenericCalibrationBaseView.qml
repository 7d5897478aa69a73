import QtQuick 2.15
import QtQuick.Controls 2.15
import SensorViewMode.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "../Measurement"

// The frame of every calibration page: the header line, the content area on the left, the
// calibrated sensor's view on the right, the status line with its icon, busy indicator and
// elapsed time, and the footer.
BaseView {
    id: root
    width: 1024
    height: 550

    property var sensor: null
    readonly property bool isSensorConnected: sensorView.connectedMode
    property int elapsedTimeInSec: 0
    property bool elapsedTimeVisible: false
    property bool busy: false
    // A call the user started waits for the backend's answer.
    property bool callPending: false
    property string pendingOperation: ""
    property string headerText: ""
    property string statusMessage: ""
    property url statusIcon: "qrc:/core/assets/images/PopUp/info.svg"
    property color statusColor: AppStyle.componentTextColor
    property alias contentComponent: contentLoader.sourceComponent
    property alias contentItem: contentLoader.item
    property alias footer: footerArea
    property alias footerButtons: footerRow.data
    // The backend stopped answering: said in the status line until it answers again.
    readonly property bool backendLost: ((typeof _freeMeas !== "undefined" && _freeMeas) ? _freeMeas.backendLost : false) ?? false
    // The status message goes before the backend's loss (a run still going on there is said).
    property bool statusBeforeBackendLoss: false
    // A call that waits is said first: the page's own answer to the tap.
    readonly property string shownStatus: callPending ? pendingText(pendingOperation)
        : backendLost && !statusBeforeBackendLoss ? qsTr("T_Sensor_values_not_current_waiting", "The sensors' values are not current; waiting for new readings.")
        : statusMessage

    function pendingText(operation) {
        switch (operation) {
        case "initializeCalibration":
            return qsTr("T_Starting_the_calibration_waiting_for_the_backend", "Starting the calibration: waiting for the backend to answer.")
        case "executeNextCalibrationStep":
            return qsTr("T_Starting_the_step_waiting_for_the_backend", "Starting the next step: waiting for the backend to answer.")
        case "repeatCalibration":
            return qsTr("T_Repeating_waiting_for_the_backend", "Repeating: waiting for the backend to answer.")
        case "tryToRecoverFromError":
            return qsTr("T_Reconnecting_waiting_for_the_backend", "Reconnecting: waiting for the backend to answer.")
        case "finalizeAndGenerateResults":
            return qsTr("T_Fetching_the_result_waiting_for_the_backend", "Fetching the result: waiting for the backend to answer.")
        case "fetchCondSensorSettings":
            return qsTr("T_Reading_the_sensor_settings_waiting_for_the_backend", "Reading the sensor's settings: waiting for the backend to answer.")
        default:
            return qsTr("T_Cancelling_waiting_for_the_backend", "Cancelling the calibration: waiting for the backend to answer.")
        }
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    Text {
        id: header
        objectName: "calibrationHeader"
        x: 20
        y: 12
        width: parent.width - 40
        text: root.headerText
        elide: Text.ElideRight
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        font.bold: true
        color: AppStyle.componentTextColor
    }

    Loader {
        id: contentLoader
        objectName: "calibrationContent"
        x: 20
        y: 56
        width: 550
        height: 304
        clip: true
    }

    SensorMeasurementView {
        id: sensorView
        objectName: "calibrationSensorView"
        x: parent.width - width - 20
        y: 56
        width: 365
        height: 249
        sensor: root.sensor
        isCalibrationScreen: true
        isCalibrationActive: true
        sensorViewMode: root.sensor && root.sensor.sensorConnected ? SensorViewMode.SensorConnectedMode
                                                                 : SensorViewMode.NoSensorConnectedMode
    }

    // From below the content down to the footer: three lines of an instruction at the standard
    // size; a longer one is set smaller rather than cut.
    Item {
        id: statusArea
        objectName: "calibrationStatusArea"
        x: 20
        y: 368
        width: parent.width - 40
        height: footerArea.y - y - 4
        Image {
            id: statusIconImage
            objectName: "calibrationStatusIcon"
            width: 30
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            visible: root.shownStatus !== ""
            source: root.backendLost ? AppStyle.iconPath.iconError : root.statusIcon
        }
        Text {
            objectName: "calibrationStatusText"
            anchors.left: statusIconImage.right
            anchors.leftMargin: 12
            anchors.right: busyIndicator.left
            anchors.rightMargin: 12
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            verticalAlignment: Text.AlignVCenter
            text: root.shownStatus
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            fontSizeMode: Text.VerticalFit
            minimumPixelSize: AppStyle.componentPixelSize
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: root.backendLost ? AppStyle.componentErrorColor : root.statusColor
        }
        BusyIndicator {
            id: busyIndicator
            objectName: "calibrationBusy"
            width: 40
            height: 40
            anchors.right: elapsedText.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            running: root.busy || root.callPending
            visible: root.busy || root.callPending
        }
        Text {
            id: elapsedText
            objectName: "calibrationElapsed"
            width: 90
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.elapsedTimeVisible
            text: qsTr("T_VAR1_sec", "%1 sec").arg(root.elapsedTimeInSec)
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
    }

    Item {
        id: footerArea
        objectName: "calibrationFooter"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 80
        Row {
            id: footerRow
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
            layoutDirection: Qt.RightToLeft
        }
    }
}
