import QtQuick 2.15
import QmlPageTypeInUi.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The calibration history line: its button loads the latest records and opens the calibration
// report of the newest, or the popup's no-history message. Present only with the calibration
// information controller.
GenericSingleLineTextWithIconButtons {
    id: root

    property var page: null
    // The information controller's loader of this sensor type's report rows.
    property string loadFunction: ""
    property bool withHmk: true
    readonly property var infoController: typeof sensorCalibrationInfoController !== "undefined"
                                          ? sensorCalibrationInfoController : null

    function showHistory() {
        const ctrl = page.ctrl
        const popup = page.popup
        ctrl.filterCalibrationResult(ctrl.currentSensorId, ctrl.sensorType, popup.startDateFilter,
                                     popup.endDateFilter, false, AppStyle.calibrationHistoryRecord)
        const history = ctrl.calibrationHistory
        if (ctrl.calibrationRecord <= 0 || !history) {
            popup.noHistoryMessage.open()
            return
        }
        const report = popup.calibrationReport
        report.sensorSerial = history.sensorSerial
        report.sensorType = history.sensorType
        report.sensorModel = history.sensorModel
        report.isHmkCalibration = withHmk ? history.isHmkCalibration : false
        report.sensorQuality = history.sensorQuality
        report.sensorQualityHmk = withHmk ? history.sensorQualityHmk : false
        report.qmlPage = history.qmlPage
        report.isDefaultCalibration = history.isDefaultCalibration
        infoController[loadFunction](TlEnums.KSettingPage)
        report.open()
    }

    objectName: "calibrationHistoryRow"
    visible: infoController !== null
    height: visible ? implicitHeight : 0
    textItem.text: qsTranslate("SensorSetting", "T_Calibration_history", "Calibration history")
    buttonPosC.objectName: "calibrationHistoryButton"
    buttonPosC.source: AppStyle.iconPath.iconInfo

    Connections {
        target: root.buttonPosC
        function onClicked() { root.showHistory() }
    }
}
