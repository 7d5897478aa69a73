import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtCustom 1.0
import SensorViewMode.enum 1.0
import korvane.standard.style 1.0

// The card wrapper: decides the card's display mode from the sensor's connection and calibration
// state and loads the card for its context.
Item {
    id: root
    objectName: "sensorView"

    property SensorAdapter sensor: null
    property bool isPreview: false
    property bool isCalibration: false
    property bool isCalibrationActive: false
    property bool isSensorConnected: sensor ? sensor.sensorConnected : false
    property bool isSettingReseted: false
    property bool isRidUridMethod: false
    property bool readOnlyMode: false
    property bool compactLayout: false
    property string displayMode: ""
    property int currentSensorViewMode: SensorViewMode.NoSensorConnectedMode
    readonly property alias card: loader.item

    signal settingsRequested(var sensor)
    signal enlargeRequested(var sensor)

    Layout.preferredWidth: AppStyle.sensorViewPreferredWidth
    Layout.preferredHeight: AppStyle.sensorViewPreferredHeight
    Layout.minimumWidth: AppStyle.sensorViewMinWidth
    Layout.minimumHeight: AppStyle.sensorViewMinHeight
    Layout.maximumWidth: AppStyle.sensorViewMaxWidth
    Layout.maximumHeight: AppStyle.sensorViewMaxHeight
    Layout.fillWidth: true
    Layout.fillHeight: true

    function decideMode() {
        const s = sensor
        if (s && s.sensorConnected && !s.sensorUnknown) {
            if (isCalibration)
                return s.sensorInitializing ? SensorViewMode.InitializingSensorMode : SensorViewMode.SensorConnectedMode
            if (!s.calibrationIsValid) return SensorViewMode.InValidCalibrationMode
            if (!s.calibrationAcceptable) return SensorViewMode.ExternalCalibrationMode
            if (s.calibrationIsExpired && s.calibrationIntervalActiveStatus) return SensorViewMode.ExpiredCalibrationMode
            if (s.sensorInitializing) return SensorViewMode.InitializingSensorMode
            return SensorViewMode.SensorConnectedMode
        }
        return s && s.sensorUnknown ? SensorViewMode.UnsupportedSensorMode : SensorViewMode.NoSensorConnectedMode
    }
    function evaluate() { currentSensorViewMode = decideMode() }

    onSensorChanged: evaluate()
    Component.onCompleted: evaluate()

    Connections {
        target: root.sensor
        ignoreUnknownSignals: true
        function onSensorConnectedChanged() { root.evaluate() }
        function onCalibrationIsExpiredChanged() { root.evaluate() }
        function onCalibrationIsValidChanged() { root.evaluate() }
        function onCalibrationIntervalActiveStatusChanged() { root.evaluate() }
        function onCalibrationAcceptableChanged() { root.evaluate() }
        function onSensorUnknownChanged() { root.evaluate() }
        function onSensorInitializingChanged() { root.evaluate() }
    }
    Connections {
        target: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
        ignoreUnknownSignals: true
        function onSensorSettingsChanged() {
            if (!root.sensor || sensorSettingCtrl.currentSensorId !== root.sensor.sensorUuid) return
            root.isSettingReseted = true
            if (!root.isCalibration) root.evaluate()
        }
    }

    // The home screen's preview and the OUR/SOUR test bring their own faces; every other context
    // shows the measuring card.
    Loader {
        id: loader
        anchors.fill: parent
        source: root.isPreview ? "qrc:/tessaro/qml/Measurement/MeasurementPreview/TessaroSensorViewPreview.qml"
              : root.isRidUridMethod ? "qrc:/tessaro/qml/Measurement/RidUridSensorView.qml"
              : "qrc:/tessaro/qml/Measurement/SensorMeasurementView.qml"
        onLoaded: {
            item.sensor = Qt.binding(function() { return root.sensor })
            if (root.isPreview) {
                item.isSettingReseted = Qt.binding(function() { return root.isSettingReseted })
                item.currentSensorViewMode = Qt.binding(function() { return root.currentSensorViewMode })
                item.fillsWidth = Qt.binding(function() { return root.parent && root.width >= root.parent.width })
                return
            }
            if (root.isRidUridMethod) {
                item.sensorViewMode = Qt.binding(function() { return root.currentSensorViewMode })
                return
            }
            item.isCalibrationScreen = Qt.binding(function() { return root.isCalibration })
            item.isCalibrationActive = Qt.binding(function() { return root.isCalibrationActive })
            item.isSettingReseted = Qt.binding(function() { return root.isSettingReseted })
            item.sensorViewMode = Qt.binding(function() { return root.currentSensorViewMode })
            item.readOnlyMode = Qt.binding(function() { return root.readOnlyMode })
            item.compactLayout = Qt.binding(function() { return root.compactLayout })
            item.displayMode = Qt.binding(function() { return root.displayMode })
            item.setUp(false)
            item.settingsRequested.connect(function() { root.settingsRequested(root.sensor) })
            item.enlargeRequested.connect(function() { root.enlargeRequested(root.sensor) })
        }
    }
}
