import QtQuick 2.15
import QtCustom 1.0
import SensorViewMode.enum 1.0
import SensorQualityModeType.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/sensorfrontend/qml"
import "AirPressurePoll.js" as AirPressurePoll

// The measuring card: live value, mode, unit and temperature of one sensor, its channel, quality,
// calibration warnings and the AutoRead button with its time-out.
Rectangle {
    id: root
    objectName: "tessaroSensorView"

    property SensorAdapter sensor: null
    property var freeMeasurement: typeof _freeMeas !== "undefined" ? _freeMeas : null
    property var condCalibration: typeof _CondCalibrationExeController !== "undefined" ? _CondCalibrationExeController : null
    property var airPressure: typeof _airPressureUtil !== "undefined" ? _airPressureUtil : null
    property var temperatureUtil: typeof _temperatureUtil !== "undefined" ? _temperatureUtil : null
    property bool isCalibrationScreen: false
    property bool isCalibrationActive: false
    property bool isSettingReseted: false
    property bool readOnlyMode: false
    property bool compactLayout: false
    property string displayMode: ""
    property int sensorViewMode: SensorViewMode.NoSensorConnectedMode

    readonly property bool connectedMode: sensorViewMode === SensorViewMode.SensorConnectedMode
    readonly property string sensorType: sensor ? sensor.sensorType : ""
    readonly property string sensorUuid: sensor ? sensor.sensorUuid : ""
    readonly property string shownMode: displayMode !== "" ? displayMode : (sensor ? sensor.currentSensorMode : "")
    property string shownUnit: ""
    readonly property bool readOnlyLayout: readOnlyMode && compactLayout && !isCalibrationScreen && !isCalibrationActive
    readonly property int timeOut: sensorType === "Ralvix_Oxygen" ? 120 : 180
    readonly property bool isO2CalibrationScreen: isCalibrationScreen && sensorType === "LYR_Oxygen"
    readonly property bool isCondCalibrationScreen: isCalibrationScreen && sensorType === "Conductivity"
    readonly property bool sensorCapRemoved: sensorType === "LYR_Oxygen" && sensor && sensor.capSerial === ""
    readonly property bool oxygen: sensorType === "LYR_Oxygen" || sensorType === "Ralvix_Oxygen"
    property int phValuePrecision: 2
    property string conductivityLine: ""
    // The value shown is not a current reading: read longer ago than the limit (a stalled sensor
    // manager, a lost backend) or of a sensor the backend reports not connected.
    readonly property bool stale: ((freeMeasurement ? freeMeasurement.backendLost : false) ?? false)
                                  || (sensor !== null && !sensor.valueCurrent)

    // AutoRead state of the card.
    property bool arRunning: false
    property string arResult: ""   // "", "STABLE", "HOLD" or "TIMEOUT"
    property string arImage: AppStyle.genericAutoReadButtonPlayImage
    property string arColor: AppStyle.genericAutoReadButtonColorActiv
    property bool arEnabled: true
    property real arStartTime: 0
    property bool capChanged: false
    // The air-pressure controller this card holds a poll of, or null.
    property var polledAirPressure: null
    readonly property string resultText: arResult === "STABLE" ? qsTranslate("TessaroSensorView", "T_STABLE", "STABLE")
                                        : arResult === "HOLD" ? qsTranslate("TessaroSensorView", "T_HOLD", "HOLD")
                                        : arResult === "TIMEOUT" ? qsTranslate("TessaroSensorView", "T_TIMEOUT", "TIMEOUT") : ""

    color: connectedMode && sensor ? sensor.sensorColorTheme : AppStyle.noSensorColor
    border.color: color
    radius: 4
    clip: true

    function log(message) { if (typeof _qmlLog !== "undefined" && _qmlLog) _qmlLog.info("AutoRead", message) }
    function warn(message) { if (typeof _qmlLog !== "undefined" && _qmlLog) _qmlLog.warning("AutoRead", message) }
    function now() { return freeMeasurement ? freeMeasurement.monotonicTimestampMs() : Date.now() }
    function mine(uuid) { return connectedMode && sensor && uuid === sensor.sensorUuid }

    function readUnit() {
        if (!sensor) { shownUnit = ""; return }
        shownUnit = displayMode !== "" ? sensor.unitForMode(displayMode) : sensor.sensorUnit
    }
    function liveValue() {
        if (!sensor) return NaN
        const live = sensor.sensorValue
        let value = displayMode !== "" ? sensor.valueForMode(displayMode) : live
        if (isCondCalibrationScreen && condCalibration)
            value = condCalibration.calculateManualConductanceValue(sensor.sensorValueConductance, sensor.sensorTemperature,
                                                                    condCalibration.current_cell_constant)
        return value
    }
    readonly property string valueText: {
        if (!sensor || !connectedMode) return ""
        const value = liveValue()
        void sensor.sensorValue
        const check = typeof sensorSettingCtrl !== "undefined" && sensorSettingCtrl
                      ? sensorSettingCtrl.checkMeasurementValueAndResolution(sensorType, shownMode, shownUnit, value)
                      : ({ isOverflow: false, resolution: 2 })
        // A value that is no number is no reading, not one out of range.
        if (isNaN(value)) return "--"
        if (check.isOverflow) return qsTranslate("TessaroSensorView", "T_Overflow", "OFL")
        return Number(value).toFixed(shownMode === "pH" ? phValuePrecision : (check.resolution ?? 2))
    }
    readonly property string modeLabel: {
        const shortForm = typeof sensorSettingCtrl !== "undefined" && sensorSettingCtrl
                          ? sensorSettingCtrl.convertVexModeToModeShortForm(shownMode) : shownMode
        // A mode named as its unit ("pH", "NTU") is said once, on the unit's line.
        if (shortForm === shownUnit) return ""
        return sensorType === "Ralvix_Oxygen" ? "DO " + shortForm : shortForm
    }
    property string temperatureText: ""
    function readTemperature() {
        if (!sensor || !connectedMode) { temperatureText = ""; return }
        const celsius = sensor.sensorTemperature
        const value = temperatureUtil ? temperatureUtil.temperatureValue(celsius) : celsius
        const unit = temperatureUtil ? temperatureUtil.temperatureUnit : "\u00B0C"
        temperatureText = Number(value).toFixed(1) + " " + unit
                          + (sensor.isManualTemperatureComp ? " " + AppStyle.manualTempCompensationIndicator : "")
    }
    readonly property string message: {
        switch (sensorViewMode) {
        case SensorViewMode.NoSensorConnectedMode:
            if (sensor && sensor.sensorUnknown) return qsTranslate("TessaroSensorView", "T_Unsupported_sensor", "msgmeasure#Unsupported sensor")
            if (sensor && sensor.sensorInitializing) return qsTranslate("TessaroSensorView", "T_Sensor_initializing", "Sensor initializing")
            return qsTranslate("TessaroSensorView", "T_No_electrode_connected", "msgmeasure#No electrode connected")
        case SensorViewMode.InValidCalibrationMode:
            return qsTranslate("TessaroSensorView", "T_No_valid_calibration", "msgmeasure#No valid calibration")
        case SensorViewMode.ExternalCalibrationMode:
            return qsTranslate("TessaroSensorView", "T_Extern_Cal", "msgmeasure#The calibration was carried out externally.\n The sensor must be recalibrated.")
        case SensorViewMode.ExpiredCalibrationMode:
            return qsTranslate("TessaroSensorView", "T_The_calibration_interval_has_expired_The_sensor_must_be_calibrated_",
                               "msgmeasure#The calibration interval has expired.\n The sensor must be calibrated.")
        case SensorViewMode.UnsupportedSensorMode:
            return qsTranslate("TessaroSensorView", "T_Unsupported_sensor", "msgmeasure#Unsupported sensor")
        case SensorViewMode.InitializingSensorMode:
            return qsTranslate("TessaroSensorView", "T_Initializing_new_sensor", "Initializing new sensor")
        }
        return ""
    }

    // Start-up of a connected card outside calibration screens, and after a settings change.
    function setUp(fromSettings) {
        readUnit()
        readTemperature()
        if (!sensor || !connectedMode || isCalibrationScreen) return
        const ctrl = typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
        const parameter = typeof sensorSettingParameter !== "undefined" ? sensorSettingParameter : null
        if (ctrl && parameter) {
            const mode = (fromSettings || isSettingReseted) ? ctrl.measurementMode : sensor.measurementMode
            parameter.type = sensorType
            parameter.measurementMode = ctrl.convertVexModeToModeShortFormSelectionText(mode)
            const name = ctrl.getCurrentSensorModeName(parameter)
            if (name !== "" && displayMode === "") sensor.currentSensorMode = name
        }
        if (ctrl && sensorType === "pH") ctrl.fetchCurrentSensorPhDecimalPlaces(sensorUuid)
        if (sensorType === "Conductivity") readConductivityLine()
        readUnit()
    }
    // The line fills in once the sensor's settings come (condSensorSettingsMapRead).
    function readConductivityLine() {
        if (!condCalibration || !sensor || !sensor.calibrationIsValid) { conductivityLine = ""; return }
        condCalibration.fetchCondSensorSettingsMap(sensorUuid)
    }
    function showConductivityLine(map) {
        if (!sensor || !sensor.calibrationIsValid || sensorType !== "Conductivity" || !map.read) {
            conductivityLine = ""
            return
        }
        const comp = map.tempCompensation === "None" ? qsTranslate("TessaroSensorView", "T_off", "off")
                     : map.tempCompensation === "Linear" ? "Lin" : "nLF"
        conductivityLine = "[Tr" + map.referenceTemp + "] [" + comp + "] [" + Number(map.currentCellConstant).toFixed(3) + " cm\u207B\u00B9]"
    }
    Connections {
        target: root.condCalibration
        ignoreUnknownSignals: true
        function onCondSensorSettingsMapRead(uuid, map) { if (uuid === root.sensorUuid) root.showConductivityLine(map) }
    }
    // Follows the sensor, its type and the controller, which may land after the card is built.
    function updateAirPressurePoll() {
        const wanted = oxygen && sensor !== null ? airPressure : null
        if (wanted === polledAirPressure) return
        if (polledAirPressure) AirPressurePoll.release(polledAirPressure)
        polledAirPressure = wanted
        if (wanted) AirPressurePoll.acquire(wanted)
    }

    // The start-or-stop operation behind the button, requests and cap changes.
    function startReading() {
        arRunning = true
        sensor.autoReadDone = false
        sensor.autoReadStarted = true
        arImage = AppStyle.genericAutoReadButtonStopImage
        arStartTime = now()
        timeoutTimer.start()
    }
    function handleARStartStop() {
        if (!freeMeasurement || !sensor) return false
        const accepted = freeMeasurement.startAutoReadExecutor(sensorUuid, sensor.currentSensorMode)
        if (accepted) {
            startReading()
            log("START sensor=" + sensorUuid + " mode=" + sensor.currentSensorMode)
            capChanged = false
        }
        return accepted
    }
    function applyButtonColour(remembered) {
        arColor = sensorCapRemoved ? AppStyle.genericAutoReadButtonColorInactiv : remembered
    }

    onSensorChanged: { setUp(false); updateAirPressurePoll() }
    onConnectedModeChanged: setUp(false)
    onDisplayModeChanged: readUnit()
    onOxygenChanged: updateAirPressurePoll()
    onAirPressureChanged: updateAirPressurePoll()
    Component.onCompleted: updateAirPressurePoll()
    Component.onDestruction: if (polledAirPressure) AirPressurePoll.release(polledAirPressure)

    QmlTimer {
        id: timeoutTimer
        interval: 1000
        repeat: true
        onTriggered: {
            if (!root.sensor || !root.freeMeasurement) return
            if (root.now() - root.arStartTime >= root.timeOut * 1000 && root.sensor.autoReadStarted && root.arResult === "") {
                root.warn("Timeout reached for sensor=" + root.sensorUuid)
                root.freeMeasurement.timeoutAutoRead(root.sensorUuid, root.sensor.currentSensorMode)
            }
        }
    }

    Connections {
        target: root.sensor
        ignoreUnknownSignals: true
        function onSensorValueChanged() { root.readUnit() }
        function onSensorUnitChanged() { root.readUnit() }
        function onSensorTemperatureChanged() { root.readTemperature() }
        function onIsManualTemperatureCompChanged() { root.readTemperature() }
        function onAutoReadStartedChanged() {
            if (!root.sensor.autoReadStarted) return
            root.log("autoReadStarted=true sensor=" + root.sensorUuid)
            if (_vexAutoReadStateHandler) _vexAutoReadStateHandler.onAutoReadStatus(root.sensorUuid, true)
        }
        function onAutoReadDoneChanged() {
            if (!root.sensor.autoReadDone) return
            root.log("autoReadDone=true sensor=" + root.sensorUuid)
            if (_vexAutoReadStateHandler) _vexAutoReadStateHandler.onAutoReadStatus(root.sensorUuid, false)
        }
        function onCapSerialChanged() {
            root.capChanged = true
            if (root.arRunning || root.arResult === "STABLE") root.handleARStartStop()
            root.applyButtonColour(root.arResult === "TIMEOUT" ? AppStyle.genericAutoReadButtonColorTimeout
                                                               : AppStyle.genericAutoReadButtonColorActiv)
        }
    }
    onArRunningChanged: if (arRunning && sensor && _vexAutoReadStateHandler) _vexAutoReadStateHandler.onAutoReadStatus(sensorUuid, true)

    Connections {
        target: root.temperatureUtil
        ignoreUnknownSignals: true
        function onTemperatureUnitChanged() { root.readTemperature() }
    }
    Connections {
        target: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
        ignoreUnknownSignals: true
        function onSensorSettingsChanged() {
            if (root.sensor && sensorSettingCtrl.currentSensorId === root.sensorUuid && !root.isCalibrationScreen) root.setUp(true)
        }
        // The stored places replace the default once the read answers.
        function onPhDecimalPlacesRead(uuid, places) {
            if (uuid === root.sensorUuid && root.sensorType === "pH") root.phValuePrecision = places
        }
    }
    Connections {
        target: root.connectedMode ? root.freeMeasurement : null
        ignoreUnknownSignals: true
        function onAutoReadStatusUpdate(uuid, finished) {
            if (!root.mine(uuid)) return
            if (finished) {
                root.log("STABLE sensor=" + uuid)
                root.arRunning = false
                root.sensor.autoReadDone = true
                root.arImage = AppStyle.genericAutoReadButtonPlayImage
                root.arResult = "STABLE"
                timeoutTimer.stop()
            } else {
                root.arRunning = true
                root.sensor.autoReadDone = false
                root.arImage = AppStyle.genericAutoReadButtonStopImage
                root.applyButtonColour(AppStyle.genericAutoReadButtonColorActiv)
                root.arResult = ""
                if (!timeoutTimer.running) { root.arStartTime = root.now(); timeoutTimer.start() }
            }
        }
        function onAllAutoReadDoneChanged() {
            if (!root.sensor || !root.sensor.autoReadStarted || root.arResult === "TIMEOUT") return
            root.log("ALL DONE \u2192 HOLD sensor=" + root.sensorUuid)
            root.arResult = "HOLD"
            root.sensor.autoReadStarted = false
        }
        function onClearAllARHoldText() {
            if (!root.sensor) return
            root.sensor.autoReadDone = false
            root.arRunning = false
            root.arResult = ""
            root.arImage = AppStyle.genericAutoReadButtonPlayImage
            root.applyButtonColour(AppStyle.genericAutoReadButtonColorActiv)
        }
        function onAutoReadStoped(uuid) {
            if (!root.mine(uuid) || root.arResult === "TIMEOUT") return
            root.log("STOPPED sensor=" + uuid)
            root.applyButtonColour(AppStyle.genericAutoReadButtonColorActiv)
            root.arResult = ""
            root.arImage = AppStyle.genericAutoReadButtonPlayImage
            root.sensor.autoReadDone = true
            root.sensor.autoReadStarted = false
            root.arRunning = false
            timeoutTimer.stop()
        }
        function onAutoReadFailStoped(uuid) {
            if (!root.mine(uuid) || root.arResult === "TIMEOUT") return
            root.warn("FAIL-STOP (restart) sensor=" + uuid)
            root.startReading()
        }
        function onAutoReadStartFailed(uuid) {
            if (!root.mine(uuid)) return
            root.warn("START FAILED sensor=" + uuid)
            popup.openPopupWithMsg(qsTranslate("TessaroSensorView", "T_AutoRead_could_not_be_started_",
                                               "msgpopup#AutoRead could not be started."))
        }
        function onAutoReadRepeatStart() {
            if (!root.sensor || root.arResult === "" || !root.sensor.autoReadDone) return
            root.log("REPEAT START sensor=" + (root.sensor ? root.sensorUuid : "unknown"))
            root.arEnabled = false
            root.arResult = ""
            root.applyButtonColour(AppStyle.genericAutoReadButtonColorActiv)
            root.startReading()
        }
        function onAutoReadTimeout(uuid) {
            if (!root.mine(uuid)) return
            root.warn("TIMEOUT sensor=" + uuid)
            root.arImage = AppStyle.genericAutoReadButtonPlayImage
            root.applyButtonColour(AppStyle.genericAutoReadButtonColorTimeout)
            root.sensor.autoReadDone = true
            root.sensor.autoReadStarted = false
            root.arRunning = false
            root.arResult = "TIMEOUT"
            timeoutTimer.stop()
        }
        function onAutoReadRepeatFinish() { root.arEnabled = true }
    }
    Connections {
        target: root.connectedMode && typeof _vexAutoReadStateHandler !== "undefined" ? _vexAutoReadStateHandler : null
        ignoreUnknownSignals: true
        function onStartAutoRead(uuid) {
            if (!root.mine(uuid) || _vexAutoReadStateHandler.wirelessScreenActive
                    || _vexAutoReadStateHandler.measurementHistoryViewActive) return
            root.log("VEX auto-read request received sensor=" + uuid)
            if (root.arRunning || root.sensor.autoReadStarted) {
                root.log("VEX request while already running, acknowledging sensor=" + uuid)
                _vexAutoReadStateHandler.onAutoReadRequestAccepted(uuid)
            } else if (root.sensor.autoReadDone && root.arResult !== "") {
                root.log("VEX request while holding result, rejecting stale echo sensor=" + uuid)
                _vexAutoReadStateHandler.rejectAutoReadRequest(uuid)
            } else if (root.handleARStartStop()) {
                _vexAutoReadStateHandler.onAutoReadRequestAccepted(uuid)
            }
        }
    }

    signal settingsRequested()
    signal enlargeRequested()

    // Messages of cards that show no value.
    Text {
        objectName: "cardMessage"
        visible: !root.connectedMode
        anchors.centerIn: parent
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 4
        text: root.message
        font.family: AppStyle.componentFontFamily
        font.pixelSize: text.length > 25 ? AppStyle.componentPixelSizeSmall : AppStyle.componentPixelSizeStd
        color: root.sensorViewMode === SensorViewMode.InitializingSensorMode ? AppStyle.componentTextColor
               : root.sensorViewMode === SensorViewMode.NoSensorConnectedMode ? AppStyle.noSensorTextColor
               : AppStyle.componentErrorColor
    }
    Image {
        objectName: "greyMenu"
        visible: root.sensorViewMode === SensorViewMode.NoSensorConnectedMode
                 || root.sensorViewMode === SensorViewMode.UnsupportedSensorMode
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        width: 40
        height: 40
        source: "qrc:/core/assets/images/MeasurementScreen/hamburger_grey.svg"
    }

    // Top row: channel, AutoRead button, conductivity line or air pressure, menu.
    Item {
        id: topRow
        visible: !root.isCalibrationScreen && root.sensorViewMode !== SensorViewMode.NoSensorConnectedMode
                 && root.sensorViewMode !== SensorViewMode.UnsupportedSensorMode
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 8
        height: 56
        ChannelInfoControl {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            currentSelectedChannel: root.sensor ? root.sensor.sensorSlot : ""
        }
        GenericAutoReadButton {
            id: arButton
            objectName: "autoReadButton"
            visible: root.connectedMode && !root.readOnlyMode
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            buttonColor: root.arColor
            imageSource: root.arImage
            statusText: root.resultText
            holdTextVisible: root.sensor ? root.sensor.autoReadDone : false
            arRunning: root.arRunning
            enabled: root.arEnabled && !root.sensorCapRemoved
            onClicked: root.handleARStartStop()
        }
        Text {
            objectName: "extraInfo"
            anchors.left: arButton.visible ? arButton.right : badge.right
            anchors.leftMargin: 10
            anchors.right: menuButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            font.family: AppStyle.componentFontFamily
            font.pixelSize: root.oxygen && root.width <= 600 ? 16 : AppStyle.componentPixelSize
            color: AppStyle.componentTextColor
            // The air pressure comes from the sensor manager as the card's values do: greyed with them.
            opacity: root.oxygen && root.stale ? AppStyle.notCurrentValueOpacity : 1
            text: root.oxygen && root.airPressure
                  ? "[" + Number(root.airPressure.pressureValue).toFixed(1) + " " + root.airPressure.pressureUnit + "]"
                  : (root.width > 600 && root.sensorType === "Conductivity" ? root.conductivityLine : "")
        }
        Image {
            id: menuButton
            objectName: "menuButton"
            visible: !root.readOnlyMode && !root.isCalibrationActive
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            source: "qrc:/core/assets/images/MeasurementScreen/hamburger.svg"
            readonly property bool idle: root.freeMeasurement ? !root.freeMeasurement.autoReadRunning && !root.freeMeasurement.autoReadRepeat : true
            opacity: enabled ? 1 : 0.4
            enabled: root.connectedMode ? idle && !root.sensorCapRemoved
                                        : idle && root.sensor && !root.sensor.sensorUnknown && !root.sensor.sensorInitializing
            MouseArea {
                anchors.fill: parent
                enabled: parent.enabled
                onClicked: root.openSettings()
            }
        }
    }
    function openSettings() {
        if (!sensor || typeof sensorSettingCtrl === "undefined" || !sensorSettingCtrl) return
        sensorSettingCtrl.sensorType = sensorType
        sensorSettingCtrl.currentSensorId = sensorUuid
        if (["pH", "LYR_Oxygen", "Conductivity", "ORP", "Turbidity", "Ralvix_Oxygen"].indexOf(sensorType) < 0) {
            popup.openPopupWithMsg(qsTranslate("TessaroSensorView", "T_Not_implemented_", "msgpopup#Not implemented !"))
            return
        }
        if (typeof sensorSettingParameter !== "undefined" && sensorSettingParameter) {
            sensorSettingParameter.uuid = sensorUuid
            sensorSettingParameter.type = sensorType
            sensorSettingCtrl.getSensorCurrentPersistedSetting(sensorSettingParameter)
        }
        settingsRequested()
    }

    // Value, mode, unit and temperature of a connected card.
    Item {
        id: valueArea
        visible: root.connectedMode && !root.sensorCapRemoved
        anchors.top: topRow.visible ? topRow.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomRow.top
        anchors.margins: 8
        anchors.rightMargin: 44
        Text {
            id: valueLabel
            objectName: "valueText"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: root.readOnlyLayout ? parent.width * 0.56 : implicitWidth
            fontSizeMode: root.readOnlyLayout ? Text.Fit : Text.FixedSize
            font.family: AppStyle.componentFontFamily
            font.pixelSize: root.readOnlyLayout ? parent.height * 0.9 : (root.width > 600 ? 120 : 72)
            color: AppStyle.componentTextColor
            opacity: root.stale ? AppStyle.notCurrentValueOpacity : 1
            text: root.valueText
        }
        Column {
            anchors.left: valueLabel.right
            anchors.leftMargin: 12
            anchors.verticalCenter: valueLabel.verticalCenter
            Text {
                objectName: "modeText"
                text: root.modeLabel
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            Text {
                objectName: "unitText"
                text: root.shownUnit
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            Text {
                objectName: "staleMark"
                visible: root.stale
                text: qsTranslate("TessaroSensorView", "T_Not_live", "Not live")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSize
                font.bold: true
                color: AppStyle.componentErrorColor
            }
        }
        Text {
            objectName: "temperatureText"
            anchors.right: parent.right
            anchors.baseline: root.readOnlyLayout ? valueLabel.baseline : undefined
            anchors.bottom: root.readOnlyLayout ? undefined : parent.bottom
            text: root.temperatureText
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
            opacity: root.stale ? AppStyle.notCurrentValueOpacity : 1
        }
        Text {
            objectName: "calibrationFigure"
            visible: root.isO2CalibrationScreen || root.isCondCalibrationScreen
            anchors.top: valueLabel.bottom
            anchors.left: valueLabel.left
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
            text: !root.sensor ? "" : root.isO2CalibrationScreen ? Number(root.sensor.lyrSlope).toFixed(2)
                  : root.condCalibration ? Number(root.condCalibration.current_cell_constant).toFixed(3) + " cm\u207B\u00B9" : ""
        }
    }
    Column {
        objectName: "noCap"
        visible: root.connectedMode && root.sensorCapRemoved
        anchors.centerIn: parent
        spacing: 8
        Image { anchors.horizontalCenter: parent.horizontalCenter; width: 48; height: 48; source: AppStyle.iconPath.iconError }
        Text {
            text: qsTranslate("TessaroSensorView", "T_No_cap", "No cap")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentErrorColor
        }
    }

    // pH range bar and quality.
    Item {
        id: bottomRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        height: root.connectedMode ? 52 : 0
        PXRControl {
            objectName: "pxrControl"
            visible: root.connectedMode && root.sensorType === "pH" && root.width > 600 && root.sensor
                     && root.sensor.calibrationIsValid && root.sensor.currentSensorMode === "pH"
                     && root.sensor.calibrationBuffers.length > 0 && !root.readOnlyMode
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            buffers: root.sensor ? root.sensor.calibrationBuffers : []
            pHValue: root.sensor && visible ? root.sensor.sensorValue : 7
        }
    }
    SensorQualityControl {
        objectName: "qualityControl"
        visible: root.connectedMode && !root.isCalibrationScreen && !root.isCalibrationActive && !root.sensorCapRemoved
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.top: topRow.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: 28
        isHmk: root.sensor ? root.sensor.qualityMode === SensorQualityModeType.HmkMode : false
        hmkQuality: root.sensor ? root.sensor.hmkQualityValue : 0
        stdQuality: root.sensor ? root.sensor.stdQualityValue : 0
    }

    MouseArea {
        anchors.top: topRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        enabled: root.connectedMode && !root.isCalibrationScreen && !root.readOnlyMode && !root.isCalibrationActive
        onClicked: root.enlargeRequested()
    }

    ConfirmationPopup {
        id: popup
        objectName: "cardPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        onOkClicked: close()
    }
}
