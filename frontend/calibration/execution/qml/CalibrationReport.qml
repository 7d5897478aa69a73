import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// Stands in for the calibration report of its own feature until that lands: the record's
// identity and one line per row of the calibration information model.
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
    readonly property var infoModel: typeof sensorCalibrationInfoController !== "undefined" && sensorCalibrationInfoController
                                     ? sensorCalibrationInfoController.sensorCalibrationInfoModel : null

    parent: Overlay.overlay
    width: 1024
    height: 550
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: AppStyle.componentBackgroundColor }

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 8
        SingleLineText { text: root.sensorModel + " " + root.sensorSerial; font.bold: true }
        Repeater {
            model: root.infoModel
            KeyValueText { keyText: model.key; valueText: model.value }
        }
    }
    GenericSubViewFooterHighlightableButton {
        objectName: "calibrationReportClose"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        isHighLighted: true
        text: qsTr("T_Back", "btnbar#Back")
        onClicked: root.close()
    }
}
