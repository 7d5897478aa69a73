import QtQuick 2.15
import QtCustom 1.0
import SensorViewMode.enum 1.0
import SensorQualityModeType.enum 1.0
import Korvane.RidUridMethod.Types 1.0
import korvane.standard.style 1.0
import "qrc:/sensorfrontend/qml"
import "AirPressurePoll.js" as AirPressurePoll

// The sensor's face during an OUR/SOUR test: the rate the method shows, the DO value, the air
// pressure of an oxygen sensor and the temperature.
Rectangle {
    id: root
    objectName: "ridUridSensorView"

    property SensorAdapter sensor: null
    property int sensorViewMode: SensorViewMode.SensorConnectedMode
    readonly property var measurement: typeof _RidUridMeasurementController !== "undefined" ? _RidUridMeasurementController : null
    readonly property var settings: typeof _RidUridMethodSettingController !== "undefined" ? _RidUridMethodSettingController : null
    readonly property var settingsCtrl: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
    readonly property var temperatureUtil: typeof _temperatureUtil !== "undefined" ? _temperatureUtil : null
    readonly property var airPressure: typeof _airPressureUtil !== "undefined" ? _airPressureUtil : null
    readonly property bool isOur: ((settings ? settings.method_type : undefined) ?? RidUridMethod.METHOD_OUR) === RidUridMethod.METHOD_OUR
    readonly property bool isOxygen: sensor !== null && (sensor.sensorType === "LYR_Oxygen" || sensor.sensorType === "Ralvix_Oxygen")
    // The air-pressure controller this view holds a poll of, or null.
    property var polledAirPressure: null
    // The DO and temperature shown are not a current reading.
    readonly property bool stale: sensor !== null && !sensor.valueCurrent

    color: sensor ? sensor.sensorColorTheme : AppStyle.noSensorColor
    radius: 4

    readonly property string rateText: Number((isOur ? (measurement ? measurement.ourValue : 0)
                                                     : (measurement ? measurement.sourValue : 0)) ?? 0).toFixed(2)
    // OUR per litre, SOUR per gram of solids.
    readonly property string rateUnit: isOur ? "mg/l/h" : "mg/g/h"
    readonly property string doText: {
        if (!sensor) return ""
        const value = sensor.sensorValue
        const check = settingsCtrl ? settingsCtrl.checkMeasurementValueAndResolution(sensor.sensorType, sensor.currentSensorMode,
                                                                                   sensor.sensorUnit, value)
                                   : ({ "isOverflow": false, "resolution": 2 })
        if (isNaN(value)) return "--"
        if (check.isOverflow) return qsTr("T_Overflow", "OFL")
        return Number(value).toFixed(check.resolution ?? 2)
    }
    readonly property string temperatureText: {
        if (!sensor) return ""
        void (temperatureUtil ? temperatureUtil.temperatureUnit : "")
        const celsius = sensor.sensorTemperature
        const value = temperatureUtil ? temperatureUtil.temperatureValue(celsius) : celsius
        return Number(value).toFixed(1) + " " + (temperatureUtil ? temperatureUtil.temperatureUnit : "\u00B0C")
    }
    readonly property string pressureText: airPressure ? Number(airPressure.pressureValue ?? 0).toFixed(1) + " " + (airPressure.pressureUnit ?? "") : ""

    function updatePolling() {
        const wanted = isOxygen ? airPressure : null
        if (wanted === polledAirPressure) return
        if (polledAirPressure) AirPressurePoll.release(polledAirPressure)
        polledAirPressure = wanted
        if (wanted) AirPressurePoll.acquire(wanted)
    }
    Component.onCompleted: {
        updatePolling()
        const parameter = typeof sensorSettingParameter !== "undefined" ? sensorSettingParameter : null
        if (parameter && sensor) {
            parameter.type = sensor.sensorType
            parameter.measurementMode = sensor.measurementMode
        }
    }
    onIsOxygenChanged: updatePolling()
    onAirPressureChanged: updatePolling()
    Component.onDestruction: if (polledAirPressure) AirPressurePoll.release(polledAirPressure)

    ChannelInfoControl {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 8
        currentSelectedChannel: root.sensor ? root.sensor.sensorSlot : ""
    }
    SensorQualityControl {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: 28
        isHmk: root.sensor ? root.sensor.qualityMode === SensorQualityModeType.HmkMode : false
        hmkQuality: root.sensor ? root.sensor.hmkQualityValue : 0
        stdQuality: root.sensor ? root.sensor.stdQualityValue : 0
    }

    Column {
        anchors.centerIn: parent
        spacing: 10
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Text {
                objectName: "rateLabel"
                anchors.baseline: rate.baseline
                text: root.isOur ? "OUR" : "SOUR"
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            Text {
                id: rate
                objectName: "rateValue"
                text: root.rateText
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeExtraBig * 1.5
                color: AppStyle.componentTextColor
            }
            Text {
                objectName: "rateUnit"
                anchors.baseline: rate.baseline
                text: root.rateUnit
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Text {
                objectName: "doValue"
                text: root.doText
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeBig
                color: AppStyle.componentTextColor
                opacity: root.stale ? AppStyle.notCurrentValueOpacity : 1
            }
            Text {
                objectName: "doUnit"
                anchors.baseline: parent.children[0].baseline
                text: root.sensor ? root.sensor.sensorUnit : ""
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            Text {
                objectName: "staleMark"
                visible: root.stale
                anchors.baseline: parent.children[0].baseline
                text: qsTranslate("TessaroSensorView", "T_Not_live", "Not live")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSize
                font.bold: true
                color: AppStyle.componentErrorColor
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 40
            Text {
                objectName: "pressure"
                visible: root.isOxygen
                text: root.pressureText
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeSmall
                color: AppStyle.componentTextColor
                // From the sensor manager as the tile's values: greyed with them.
                opacity: root.stale ? AppStyle.notCurrentValueOpacity : 1
            }
            Text {
                objectName: "temperature"
                text: root.temperatureText
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeSmall
                color: AppStyle.componentTextColor
                opacity: root.stale ? AppStyle.notCurrentValueOpacity : 1
            }
        }
    }
}
