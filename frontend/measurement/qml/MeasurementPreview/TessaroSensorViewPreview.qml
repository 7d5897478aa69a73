import QtQuick 2.15
import QtCustom 1.0
import SensorViewMode.enum 1.0
import korvane.standard.style 1.0

// A preview tile of one sensor: unit, value and temperature while connected, otherwise the text of
// its mode; an oxygen sensor without cap shows "No cap".
Rectangle {
    id: root
    objectName: "tessaroSensorViewPreview"

    property SensorAdapter sensor: null
    property bool isSettingReseted: false
    property int currentSensorViewMode: SensorViewMode.NoSensorConnectedMode
    property bool fillsWidth: false
    property int phDecimals: 2
    readonly property bool connectedMode: currentSensorViewMode === SensorViewMode.SensorConnectedMode && sensor !== null
    readonly property bool capMissing: connectedMode && sensor.sensorType === "LYR_Oxygen" && sensor.capSerial === ""
    readonly property var settingsCtrl: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
    readonly property var temperatureUtil: typeof _temperatureUtil !== "undefined" ? _temperatureUtil : null
    // The value is not a current reading: shown greyed.
    readonly property bool stale: connectedMode && !sensor.valueCurrent

    color: connectedMode ? sensor.sensorColorTheme : AppStyle.noSensorColor
    border.color: connectedMode ? sensor.sensorColorTheme : AppStyle.noSensorColor
    radius: 4
    clip: true

    function setUp() {
        if (!connectedMode) return
        const parameter = typeof sensorSettingParameter !== "undefined" ? sensorSettingParameter : null
        if (settingsCtrl && parameter) {
            const mode = isSettingReseted ? settingsCtrl.measurementMode : sensor.measurementMode
            parameter.type = sensor.sensorType
            parameter.measurementMode = settingsCtrl.convertVexModeToModeShortFormSelectionText(mode)
            const name = settingsCtrl.getCurrentSensorModeName(parameter)
            if (name !== "") sensor.currentSensorMode = name
        }
        if (settingsCtrl && sensor.sensorType === "pH") settingsCtrl.fetchCurrentSensorPhDecimalPlaces(sensor.sensorUuid)
    }
    Connections {
        target: root.settingsCtrl
        ignoreUnknownSignals: true
        function onPhDecimalPlacesRead(uuid, places) {
            if (root.sensor && uuid === root.sensor.sensorUuid && root.sensor.sensorType === "pH") root.phDecimals = places
        }
    }
    Component.onCompleted: setUp()
    onConnectedModeChanged: setUp()

    // The mode's symbol and, where it differs, the unit of the value ("\u03F0 \u00B5S/cm", "pH").
    readonly property string unitText: {
        if (!connectedMode) return ""
        void valueText
        const symbol = settingsCtrl ? settingsCtrl.convertVexModeToModeShortForm(sensor.currentSensorMode)
                                    : sensor.currentSensorMode
        const unit = sensor.sensorUnit ?? ""
        return unit === "" || unit === symbol ? symbol : symbol + " " + unit
    }
    readonly property string valueText: {
        if (!connectedMode) return ""
        const value = sensor.sensorValue
        const check = settingsCtrl ? settingsCtrl.checkMeasurementValueAndResolution(sensor.sensorType, sensor.currentSensorMode,
                                                                                   sensor.sensorUnit, value)
                                   : ({ "isOverflow": false, "resolution": 2 })
        if (check.isOverflow) return qsTr("T_Overflow", "OFL")
        return Number(value).toFixed(sensor.currentSensorMode === "pH" ? phDecimals : (check.resolution ?? 2))
    }
    readonly property string temperatureText: {
        if (!connectedMode) return ""
        void (temperatureUtil ? temperatureUtil.temperatureUnit : "")
        const celsius = sensor.sensorTemperature
        const value = temperatureUtil ? temperatureUtil.temperatureValue(celsius) : celsius
        const unit = temperatureUtil ? temperatureUtil.temperatureUnit : "\u00B0C"
        return Number(value).toFixed(1) + " " + unit + (sensor.isManualTemperatureComp ? " " + AppStyle.manualTempCompensationIndicator : "")
    }
    readonly property var modeText: {
        switch (currentSensorViewMode) {
        case SensorViewMode.NoSensorConnectedMode:
            return { "text": qsTr("T_No_electrode_connected", "msgpreview#No electrode connected"), "color": AppStyle.noSensorTextColor }
        case SensorViewMode.InValidCalibrationMode:
            return { "text": qsTr("T_No_valid_calibration", "msgpreview#No valid calibration"), "color": AppStyle.componentErrorColor }
        case SensorViewMode.ExternalCalibrationMode:
            return { "text": qsTr("T_Ext_cal", "msgpreview#External calibration"), "color": AppStyle.componentErrorColor }
        case SensorViewMode.ExpiredCalibrationMode:
            return { "text": qsTr("T_Calibration_expired", "msgpreview#Calibration expired"), "color": AppStyle.componentErrorColor }
        case SensorViewMode.UnsupportedSensorMode:
            return { "text": qsTr("T_Unsupported_sensor", "msgpreview#Unsupported sensor"), "color": AppStyle.componentErrorColor }
        case SensorViewMode.InitializingSensorMode:
            return { "text": qsTr("T_Initializing_new_sensor", "Initializing new sensor"), "color": AppStyle.componentTextColor }
        }
        return { "text": "", "color": AppStyle.componentTextColor }
    }

    Text {
        objectName: "previewUnit"
        visible: root.connectedMode && !root.capMissing
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        // Right-aligned within the tile; a long mode name wraps and shrinks.
        width: parent.width - 16
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: AppStyle.componentPixelSizeSmall - 8
        text: root.unitText
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSize
        color: AppStyle.componentTextColor
    }
    Text {
        objectName: "previewValue"
        visible: root.connectedMode && !root.capMissing
        anchors.centerIn: parent
        // Within the tile's margins: a long value shrinks rather than passing the tile's edges.
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: AppStyle.componentPixelSizeSmall - 8
        text: root.valueText
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeBig * (root.fillsWidth ? 2.4 : 1)
        color: AppStyle.componentTextColor
        opacity: root.stale ? AppStyle.notCurrentValueOpacity : 1
    }
    Text {
        objectName: "previewTemperature"
        visible: root.connectedMode && !root.capMissing
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 8
        text: root.temperatureText
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSize
        color: AppStyle.componentTextColor
        opacity: root.stale ? AppStyle.notCurrentValueOpacity : 1
    }
    Column {
        objectName: "previewNoCap"
        visible: root.capMissing
        anchors.centerIn: parent
        spacing: 6
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 40
            sourceSize: Qt.size(40, 40)
            source: AppStyle.iconPath.iconError
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("T_No_cap", "No cap")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentErrorColor
        }
    }
    Text {
        objectName: "previewMessage"
        visible: !root.connectedMode
        anchors.fill: parent
        anchors.margins: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: root.modeText.text
        color: root.modeText.color
        font.family: AppStyle.componentFontFamily
        font.pixelSize: Math.min(AppStyle.componentPixelSizeSmall, Math.max(14, Math.floor(root.width / 7)))
    }
}
