import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlPageTypeInUi.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/sensorfrontend/qml"

// The calibration report: the quality symbol and the calibration information rows. On the
// sensor settings page it pages through the sensor's calibration records.
Popup {
    id: root
    objectName: "calibrationReport"

    property string sensorSerial: ""
    property string sensorType: ""
    property string sensorModel: ""
    property bool isHmkCalibration: false
    property var sensorQuality
    property var sensorQualityHmk
    property int qmlPage: -1
    property bool isDefaultCalibration: false
    property int recordIndex: 0
    readonly property var infoController: typeof sensorCalibrationInfoController !== "undefined" ? sensorCalibrationInfoController : null
    readonly property var sensorSettings: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
    readonly property var infoModel: infoController ? infoController.sensorCalibrationInfoModel : null
    readonly property bool settingPage: qmlPage === QmlPageTypeInUi.KSettingPage
    readonly property int recordCount: settingPage && sensorSettings ? sensorSettings.calibrationRecord : 0
    readonly property string shownType: sensorType === "Turbidity"
                                        ? qsTranslate("SensorSetting", "T_Turbidity", "infofi#Turbidity") : sensorType
    // The title by the names the calibration pages give their calibrations; another type by its name.
    function title() {
        if (sensorType === "Conductivity") return qsTr("T_Conductivity_Calibration", "Conductivity Calibration")
        if (sensorType === "LYR" || sensorType === "LYR_Oxygen") return qsTr("T_O2_Calibration", "O2 Calibration")
        if (sensorType === "BOD" || sensorType === "Ralvix_Oxygen") return qsTr("T_BOD_Calibration", "BOD Calibration")
        if (sensorType === "pH_HMK") return qsTr("T_pH_HMK_Calibration", "pH HMK Calibration")
        if (sensorType === "Turbidity") return qsTr("T_Turbidity_Calibration", "Turbidity Calibration")
        return qsTr("T_VAR1_Calibration", "%1 Calibration").arg(shownType)
    }

    parent: Overlay.overlay
    width: 1024
    height: 550
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: AppStyle.componentBackgroundColor }

    onOpened: rows.positionViewAtBeginning()

    // The record of that page becomes the settings page's selection and the report's contents.
    function showRecord(index) {
        if (!sensorSettings) return
        recordIndex = index
        sensorSettings.setCalibrationHistoryIndex(index)
        const record = sensorSettings.calibrationHistory
        if (!record) return
        sensorSerial = record.sensorSerial
        sensorType = record.sensorType
        sensorModel = record.sensorModel
        isHmkCalibration = record.isHmkCalibration
        sensorQuality = record.sensorQuality
        sensorQualityHmk = record.sensorQualityHmk
        isDefaultCalibration = record.isDefaultCalibration
        if (!infoController) return
        if (sensorType === "pH" || sensorType === "pH_HMK") infoController.loadpHCalibrationData(QmlPageTypeInUi.KSettingPage)
        else if (sensorType === "LYR_Oxygen" || sensorType === "Ralvix_Oxygen") infoController.loadO2CalibrationData(QmlPageTypeInUi.KSettingPage)
        else if (sensorType === "Conductivity") infoController.loadCondCalibrationData(QmlPageTypeInUi.KSettingPage)
        else if (sensorType === "Turbidity") infoController.loadTurbidityCalibrationData(QmlPageTypeInUi.KSettingPage)
        rows.positionViewAtBeginning()
    }

    Text {
        objectName: "calibrationReportTitle"
        x: 20
        y: 10
        text: root.title()
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        font.bold: true
        color: AppStyle.componentTextColor
    }

    SensorQualityControl {
        objectName: "calibrationReportQuality"
        x: 40
        y: 70
        visible: !root.isDefaultCalibration
        isHmk: root.isHmkCalibration
        stdQuality: root.isHmkCalibration ? 0 : (Number(root.sensorQuality) || 0)
        hmkQuality: root.isHmkCalibration ? (Number(root.sensorQuality) || 0) : 0
    }

    // Every row whole: a text wraps inside its column, and rows below the view are reached by
    // the scroll bar, which a tap moves.
    ListView {
        id: rows
        objectName: "calibrationReportRows"
        readonly property int keyWidth: Math.round((width - scrollBar.width - 32) * 0.45)
        x: 160
        width: parent.width - 180
        anchors.top: parent.top
        anchors.topMargin: 60
        anchors.bottom: closeButton.top
        anchors.bottomMargin: 10
        clip: true
        spacing: 4
        boundsBehavior: Flickable.StopAtBounds
        model: root.infoModel
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            objectName: "calibrationReportScrollBar"
            width: 24
            policy: rows.contentHeight > rows.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            interactive: true
        }
        delegate: Item {
            objectName: "calibrationReportRow" + index
            width: rows.width - scrollBar.width - 8
            height: Math.max(keyLabel.implicitHeight, valueLabel.implicitHeight)
            Text {
                id: keyLabel
                objectName: "rowKey"
                width: rows.keyWidth
                text: model.key
                wrapMode: Text.Wrap
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeSmall
                font.bold: true
                color: AppStyle.componentTextColor
            }
            StoredText {
                id: valueLabel
                objectName: "rowValue"
                longestShown: 2000
                x: rows.keyWidth + 24
                width: parent.width - x
                storedText: model.value
                wrapMode: Text.Wrap
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeSmall
                color: AppStyle.componentTextColor
            }
        }
    }

    Row {
        objectName: "calibrationReportDots"
        visible: root.settingPage && root.recordCount > 1
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        spacing: 12
        Repeater {
            model: root.recordCount
            Rectangle {
                width: 16
                height: 16
                radius: 8
                color: index === root.recordIndex ? AppStyle.componentActiveColor : AppStyle.componentBorderColor
                MouseArea { anchors.fill: parent; onClicked: root.showRecord(index) }
            }
        }
    }

    GenericSubViewFooterHighlightableButton {
        id: closeButton
        objectName: "calibrationReportClose"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        isHighLighted: true
        text: qsTr("T_Back", "btnbar#Back")
        onClicked: {
            if (root.settingPage && root.recordIndex !== 0) root.showRecord(0)
            root.close()
        }
    }
}
