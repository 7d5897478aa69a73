import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Calibration"

// The popup in which the user edits one sensor's persisted settings: it holds the edited values
// with their change and input-error flags, shows the page of the sensor's type, and offers Apply,
// Cancel and Reset. It closes itself when the sensor goes away or an oxygen sensor's cap changes.
Popup {
    id: root
    objectName: "sensorSetting"

    readonly property var ctrl: sensorSettingCtrl
    readonly property var connectedSensors: _freeMeas ? _freeMeas.connectedSensors : null

    property bool sensorSettingPageActive: false
    property string sensorName: ""
    property string sensorNameOnReset: ""
    property string sensorMeasurementMode: ""
    property int sensorpHdecimalplaces: 0
    property int sensorCalibrationInterval: 0
    property double cellConstant: 0
    property double tdsFactor: 0
    property double compensationFactorPk: 0
    property bool sensorCalibrationIntervalStatus: true
    property string salinityAdjustState: ""
    property string refTemperature: ""
    property string temperatureCompensation: ""
    property bool useManuallySetCellConstant: true
    property double salinityManValue: 0
    property string salinityAutoSensor: ""
    property string salinityAutoSensorName: ""
    property string responseTime: ""
    property bool sensorNotConnectedStatus: true
    property bool applyButtonEnabled: false
    property string capSerialCache: ""
    property int dayEnd: _setDateTime ? _setDateTime.date : new Date().getDate()
    property int monthEnd: _setDateTime ? _setDateTime.month : new Date().getMonth() + 1
    property int yearEnd: _setDateTime ? _setDateTime.year : new Date().getFullYear()
    property string startDateFilter: [AppStyle.dayStart, AppStyle.monthStart, AppStyle.yearStart].join(".")
    property string endDateFilter: [dayEnd, monthEnd, yearEnd].join(".")
    property alias sensorSettingWarningMsg: warningPopup
    property alias sensorSettingResetPopup: resetPopup
    property alias calibrationReport: report
    property alias noHistoryMessage: noHistoryPopup
    property alias capCheckTimer: capTimer
    property alias subViewStack: stack
    property alias subViewWindow: window

    property bool isSensorNameChanged: false
    property bool isSensorModeChanged: false
    property bool isSensorCalibartionIntervalStatusChanged: false
    property bool isSensorCalibartionIntervalChanged: false
    property bool isSensorpHdecimalplacesChanged: false
    property bool isSensorResponseTimeChanged: false
    property bool isSalinityAdjustStateChanged: false
    property bool isRefTemperatureChanged: false
    property bool isTemperatureCompensationChanged: false
    property bool isUseManuallySetCellConstantChanged: false
    property bool isSalinityManValueChanged: false
    property bool isSalinityAutoSensorChanged: false
    property bool isCellConstantChanged: false
    property bool isTDSFactorChanged: false
    property bool isCompensationFactorPkChanged: false

    property bool sensorNameInputErrorStatus: false
    property bool calibrationIntervalInputErrorStatus: false
    property bool salinityManValueInputErrorStatus: false
    property bool salinityAutoSensorErrorStatus: false
    property bool cellConstantInputErrorStatus: false
    property bool tdsFactorInputErrorStatus: false
    property bool compensationFactorPkInputErrorStatus: false

    readonly property var changeFlagNames: [
        "isSensorNameChanged", "isSensorModeChanged", "isSensorCalibartionIntervalStatusChanged",
        "isSensorCalibartionIntervalChanged", "isSensorpHdecimalplacesChanged", "isSensorResponseTimeChanged",
        "isSalinityAdjustStateChanged", "isRefTemperatureChanged", "isTemperatureCompensationChanged",
        "isUseManuallySetCellConstantChanged", "isSalinityManValueChanged", "isSalinityAutoSensorChanged",
        "isCellConstantChanged", "isTDSFactorChanged", "isCompensationFactorPkChanged"]
    // The input errors that block Apply, in the order that decides where the list scrolls.
    readonly property var blockingErrorNames: [
        "sensorNameInputErrorStatus", "calibrationIntervalInputErrorStatus", "salinityManValueInputErrorStatus",
        "salinityAutoSensorErrorStatus", "tdsFactorInputErrorStatus", "compensationFactorPkInputErrorStatus"]

    function validationErrorStatus(control, isValidationError = false, errorMessage = "") {
        control.hasValidationError = isValidationError
        control.validationErrorMessage = errorMessage
    }
    function onSensorSettingPageLoadResetAllFlag() {
        for (const name of changeFlagNames) root[name] = false
        toggleApplyButton()
    }
    function toggleApplyButton() { applyButtonEnabled = changeFlagNames.some(name => root[name]) }
    function clearErrorStatus() {
        for (const name of blockingErrorNames) root[name] = false
        cellConstantInputErrorStatus = false
    }
    function loadColor() { return SensorTypeColors.fill(ctrl ? ctrl.sensorType : "") }

    // The page of a sensor type, or nothing for a type without one.
    function pageUrl(sensorType) {
        switch (sensorType) {
        case AppConstants.SENSOR_TYPE_PH: return Qt.resolvedUrl("PhSensorSettings.qml")
        case AppConstants.SENSOR_TYPE_LYR:
        case AppConstants.SENSOR_TYPE_RALVIX: return Qt.resolvedUrl("LyrSensorSettings.qml")
        case AppConstants.SENSOR_TYPE_CONDUCTIVITY: return Qt.resolvedUrl("ConductivitySensorSettings.qml")
        case AppConstants.SENSOR_TYPE_ORP: return Qt.resolvedUrl("OrpSensorSettings.qml")
        case AppConstants.SENSOR_TYPE_TURBIDITY: return Qt.resolvedUrl("TurbiditySensorSettings.qml")
        default: return ""
        }
    }

    // Closes the popup with what it opened, after the sensor or its cap went away.
    function closeWithWarning(message) {
        warningPopup.openPopupWithMsg(message)
        sensorSettingPageActive = false
        resetPopup.close()
        report.close()
        close()
    }
    function checkSensorConnection() {
        if (!ctrl.sensorConnectionStatus(connectedSensors, ctrl.currentSensorId))
            closeWithWarning(qsTranslate("SensorSetting", "T_Sensor_is_disconnected", "msgpopup#Sensor is disconnected"))
    }
    // Watches only while open: a read while closed creates the page, which starts the timer.
    function checkCapSerial() {
        if (!visible) {
            capTimer.stop()
            return
        }
        const capSerial = ctrl.fetchSensorCapSerial(connectedSensors, ctrl.currentSensorId)
        if ((capSerial === "" || capSerial !== capSerialCache) && ctrl.sensorType === AppConstants.SENSOR_TYPE_LYR) {
            capTimer.stop()
            closeWithWarning(qsTranslate("SensorSetting", "T_Sensor_cap_removed_or_changed",
                                         "msgpopup#Sensor cap is removed/changed"))
        }
    }

    function apply() {
        const firstError = blockingErrorNames.findIndex(name => root[name])
        if (firstError === 0) {
            window.contentArea.positionViewAtBeginning()
            return
        }
        if (firstError > 0) {
            window.contentArea.positionViewAtEnd()
            return
        }
        ctrl.callUpdateSensorModeFunction = false
        const parameter = sensorSettingParameter
        parameter.uuid = ctrl.currentSensorId
        parameter.type = ctrl.sensorType
        parameter.sensorName = sensorName
        parameter.measurementMode = sensorMeasurementMode
        parameter.decimalPlaces = sensorpHdecimalplaces
        parameter.calibrationInterval = sensorCalibrationInterval
        parameter.calibrationIntervalActiveStatus = sensorCalibrationIntervalStatus
        parameter.salinityAdjustState = salinityAdjustState
        parameter.salinityManValue = salinityManValue.toString()
        parameter.salinityAutoSensor = salinityAutoSensor
        parameter.salinityAutoSensorName = salinityAutoSensorName
        parameter.responseTime = responseTime
        parameter.cellConstant = cellConstant
        parameter.refTemperature = refTemperature
        parameter.temperaturCompensation = temperatureCompensation
        parameter.tDSFactor = tdsFactor
        parameter.compensationFactorPk = compensationFactorPk
        parameter.manuallySetCellConstant = useManuallySetCellConstant
        ctrl.addAndUpdateSensorSetting(parameter)
        sensorSettingPageActive = false
        close()
    }
    function cancel() {
        clearErrorStatus()
        sensorSettingPageActive = false
        close()
    }
    function askReset() {
        resetPopup.openPopupWithMsg(ctrl.sensorType === AppConstants.SENSOR_TYPE_ORP
            ? qsTranslate("SensorSetting", "T_Reset_sensor", "msgpopup#By pressing Ok, Sensor settings will be reset.")
            : qsTranslate("SensorSetting", "T_Reset_sensor_settings_and_calibration",
                          "msgpopup#By pressing Ok, sensor settings and calibration will be reset."))
    }
    function reset() {
        ctrl.callUpdateSensorModeFunction = false
        const parameter = sensorSettingParameter
        parameter.uuid = ctrl.currentSensorId
        parameter.type = ctrl.sensorType
        parameter.sensorName = sensorNameOnReset
        ctrl.resetSensorSetting(parameter)
        clearErrorStatus()
        sensorSettingPageActive = false
        close()
    }

    parent: Overlay.overlay
    width: 1024
    height: 550
    padding: 0
    margins: 0
    focus: true
    // It covers the home screen only: the status bar below takes taps (Home) while it is open.
    modal: false
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: AppStyle.componentBackgroundColor }
    onClosed: capTimer.stop()

    Connections {
        target: root.ctrl
        ignoreUnknownSignals: true
        function onSensorSettingsErrorMsg(message) {
            if (root.visible) warningPopup.openPopupWithMsg(message)
        }
    }
    Connections {
        target: root.connectedSensors
        ignoreUnknownSignals: true
        function onSensorsCountChanged() {
            if (root.visible) root.checkSensorConnection()
        }
    }

    QmlTimer {
        id: capTimer
        interval: 1000
        repeat: true
        running: false
        onTriggered: root.checkCapSerial()
    }

    CalibrationReport { id: report }

    ConfirmationPopup {
        id: resetPopup
        objectName: "sensorSettingResetPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        onOkClicked: root.reset()
    }

    ConfirmationPopup {
        id: warningPopup
        objectName: "sensorSettingWarningMsg"
        imageSource: AppStyle.iconPath.iconError
        message: ""
        hideCancelButton: true
        z: 10
    }

    Rectangle {
        objectName: "sensorTypeMark"
        x: 20
        y: 15
        z: 2
        width: 40
        height: 40
        radius: width / 2
        border.color: AppStyle.componentBorderColor
        color: root.loadColor()
        visible: stack.depth <= 1
    }

    SubViewContainer {
        id: container

        property var fnGetRoleFromPoliciesModel: function(model) { return model.display }
        property var fnGetDataByIndexFromPoliciesDataModel: function(model, index) {
            return model.data(model.index(index, 0))
        }
        property var fnGetRoleFromPoliciesModelIdValue: function(model) { return model.display.value }
        property var fnGetDataByIndexFromPoliciesDataModelIdValue: function(model, index) {
            if (index === undefined || !model) return undefined
            const entry = model.data(model.index(index, 0))
            return entry ? entry.value : undefined
        }
        property var parentStackView: null
        property var mainStackView: null
        property string headerText: qsTranslate("SensorSetting", "T_Sensor_settings", "hd#Sensor settings")

        anchors.fill: parent
        Component.onCompleted: stack.push(window)

        SubViewStack {
            id: stack
            anchors.fill: parent
        }

        GenericSubViewAreaWindow {
            id: window
            objectName: "sensorSettingWindow"
            visible: false
            parentStackView: stack
            headerLeftMergeSettings: 60
            header.text: qsTranslate("SensorSetting", container.headerText)
            footerApplyButton.objectName: "sensorSettingApply"
            footerApplyButton.text: qsTranslate("SensorSetting", "T_Apply", "btnbar#Apply")
            footerApplyButton.enabled: root.applyButtonEnabled
            footerCancelButton.objectName: "sensorSettingCancel"
            footerCancelButton.text: qsTranslate("SensorSetting", "T_Cancel", "btnbar#Cancel")
            contentArea.model: root.ctrl ? root.ctrl.sensorSettings : null
            contentArea.delegate: Loader {
                width: ListView.view ? ListView.view.width : 0
                Component.onCompleted: {
                    const url = root.pageUrl(root.ctrl.sensorType)
                    if (url !== "") setSource(url, { popup: root, model: model })
                }
            }
            onFooterApplyClicked: root.apply()
            onFooterCancelClicked: root.cancel()

            GenericSubViewFooterHighlightableButton {
                objectName: "sensorSettingReset"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 11
                text: qsTranslate("SensorSetting", "T_Reset", "btnbar#Reset")
                onClicked: root.askReset()
            }
        }

        ConfirmationPopup {
            id: noHistoryPopup
            objectName: "noCalibrationHistoryPopup"
            imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
            message: qsTranslate("SensorSetting", "T_No_calibration_history_found_", "msgpopup#No calibration history found.")
            hideOkButton: false
            hideCancelButton: true
            closePolicy: Popup.CloseOnPressOutside
        }
    }
}
