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
    readonly property string shownStatus: backendLost
        ? qsTr("T_Backend_connection_lost_waiting", "Connection to the backend lost. Values shown are not live; waiting for the backend to answer.")
        : statusMessage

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
            running: root.busy
            visible: root.busy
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
