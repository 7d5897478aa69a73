import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import SensorViewMode.enum 1.0
import Korvane.RidUridMethod.Types 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Measurement"
import "qrc:/tessaro/qml/Measurement/ChartView"

// One OUR/SOUR test on one oxygen sensor. The screen owns the clock: it waits until a current DO
// reaches the beginning minimum, samples every 15 s of accumulated clock time, ends on the ending
// DO once the minimum time is reached or at the maximum time, and stores the run once. A sample
// due while the sensor's values are not current is not taken, and the screen says so.
BaseView {
    id: root
    objectName: "ourAndSourMethod"

    property SensorAdapter sensor: null
    readonly property var measurement: typeof _RidUridMeasurementController !== "undefined" ? _RidUridMeasurementController : null
    readonly property var settings: typeof _RidUridMethodSettingController !== "undefined" ? _RidUridMethodSettingController : null
    readonly property var temperatureUtil: typeof _temperatureUtil !== "undefined" ? _temperatureUtil : null
    readonly property bool running: (measurement ? measurement.measurementRunning : false) ?? false
    readonly property int interval: (measurement ? measurement.measureInterval : 15000) ?? 15000
    readonly property int minimumSeconds: ((settings ? settings.minimum_time : 1) ?? 1) * 60
    readonly property int maximumSeconds: ((settings ? settings.maximum_time : 15) ?? 15) * 60
    readonly property bool connectedMode: sensorView.currentSensorViewMode === SensorViewMode.SensorConnectedMode
    readonly property bool minimumReached: minimumSeconds <= elapsedSeconds

    property bool takingSamples: false
    property int elapsedSeconds: 0
    property real displayedMs: 0
    property real accumulatedMs: 0
    property bool closing: false
    // The stop popup asked whether to stop and store (the minimum time was reached when it
    // opened), rather than telling that it cannot.
    property bool stopAsked: false

    readonly property string clockText: {
        const seconds = Math.floor(displayedMs / 1000)
        const pad = function(n) { return n < 10 ? "0" + n : String(n) }
        return pad(Math.floor(seconds / 60)) + ":" + pad(seconds % 60) + " min"
    }
    readonly property string statusText: qsTr("T_Status_", "Status: ")
        + (!takingSamples ? qsTr("T_Running_and_not_Measuring_DO_too_low", "Running and not Measuring.\nDO too low")
           : !minimumReached ? qsTr("T_Running_and_Measuring_Min_Time_not_reached", "Running and Measuring.\nMin Time not reached")
           : qsTr("T_Running_and_Measuring", "Running and Measuring"))

    function setDragArea(enabled) {
        if (typeof dashboard !== "undefined" && dashboard && dashboard.enableDragArea) dashboard.enableDragArea(enabled)
    }
    // The DO value of the sample taken, or NaN when the sensor's values were not current.
    function sample() {
        if (!measurement || !sensor) return NaN
        const value = measurement.takeSample(sensor.sensorUuid)
        if (isNaN(value)) return value
        chart.appendSample(value)
        chart.lineChart.animateToNewData()
        return value
    }
    // Sampling begins once a current DO reaches the beginning minimum; the first sample is taken
    // at once.
    function startCheck() {
        if (takingSamples || !sensor || !settings || !sensor.valueCurrent) return
        if (settings.min_beginning_do <= sensor.sensorValue && !isNaN(sample())) takingSamples = true
    }
    function clockTick() {
        if (!measurement || !running || !connectedMode) return
        // Time spent waiting for the DO is not counted.
        const passed = measurement.restartElapsedTimer()
        if (!takingSamples) {
            startCheck()
            return
        }
        displayedMs += passed
        accumulatedMs += passed
        if (accumulatedMs < interval) return
        accumulatedMs -= interval
        elapsedSeconds += interval / 1000
        const value = sample()
        if (!isNaN(value) && value < settings.min_ending_do && minimumReached)
            stopAndStore("")
        else if (maximumSeconds <= elapsedSeconds)
            stopAndStore(qsTr("T_Tmax_was_reached", "Tmax was reached"))
    }
    function lastOf(values) { return values && values.length > 0 ? values[values.length - 1] : 0 }
    // The run ends with its last sample: the values shown now may not be current.
    function resultRows() {
        const isSour = settings && settings.method_type === RidUridMethod.METHOD_SOUR
        const celsius = lastOf(measurement.temperatureValues)
        const temperature = temperatureUtil ? temperatureUtil.temperatureValue(celsius) : celsius
        const unit = temperatureUtil ? temperatureUtil.temperatureUnit : "\u00B0C"
        return [
            isSour ? { "name": qsTr("T_SOUR_value", "SOUR value"), "value": Number(measurement.sourValue).toFixed(2) + " mg/g/h" }
                   : { "name": qsTr("T_OUR_value", "OUR value"), "value": Number(measurement.ourValue).toFixed(2) + " mg/l/h" },
            { "name": qsTr("T_Current_DO_Value", "Current DO Value"), "value": Number(lastOf(measurement.chartValues)).toFixed(2) + " mg/l" },
            { "name": qsTr("T_Current_Temperature", "Current Temperature"), "value": Number(temperature).toFixed(1) + " " + unit },
            { "name": qsTr("T_Reference_Time_seconds_", "Elapsed Test Time (seconds)"), "value": referenceSeconds() },
            { "name": qsTr("T_Total_Test_Time_seconds_", "Configured Max Time (seconds)"), "value": String(maximumSeconds) }
        ]
    }
    // The span the rate is reckoned over, from the first to the last sample taken: shorter than
    // the run where its last samples were refused.
    function referenceSeconds() {
        const span = measurement ? measurement.rateSpanSeconds : undefined
        return span !== undefined && span !== "" ? String(span) : String(elapsedSeconds)
    }
    // A run is stored at most once: the clock and the hand stop may both ask.
    function stopAndStore(comment) {
        if (!measurement || !measurement.measurementRunning) return
        elapsedSeconds = Math.min(elapsedSeconds, maximumSeconds)
        const rows = resultRows()
        rows.push({ "name": qsTr("T_Comment", "Comment"), "value": comment === "" ? "-" : comment })
        const values = measurement.chartValues
        const times = measurement.sampleSeconds ?? []
        const stored = measurement.stopMeasurement(sensor ? sensor.sensorUuid : "", referenceSeconds(), String(maximumSeconds), comment)
        if (navigationCompRef)
            navigationCompRef.push("qrc:/tessaro/qml/Measurement/RidUridResultScreenView.qml", {
                "parentViewRef": root, "parentStackView": navigationCompRef, "subTitle": "OUR",
                "sensorUuid": sensor ? sensor.sensorUuid : "", "chartValues": values, "sampleSeconds": times,
                "xAxisMaxValue": settings ? settings.maximum_time : 0, "dataModel": rows, "storeFailed": stored !== true,
                "refusedMessage": measurement.refusedSamplesMessage })
        resetClock()
        measurement.resetController()
        if (navigationCompRef) navigationCompRef.anchors.margins = 0
    }
    function resetClock() {
        elapsedSeconds = 0
        displayedMs = 0
        accumulatedMs = 0
        takingSamples = false
    }
    function requestStop() {
        stopAsked = minimumReached
        if (!stopAsked) {
            stopPopup.hideCancelButton = true
            stopPopup.openPopupWithMsg(qsTr("T_Cannot_store_and_stop_measurement_Reason_minimum_time_not_reached",
                                            "Cannot store and stop measurement.\nReason: minimum time not reached"))
        } else {
            stopPopup.hideCancelButton = false
            stopPopup.openPopupWithMsg(qsTr("T_Are_you_sure_Stop_and_Store_the_measurement_", "Are you sure\nStop and Store the measurement?"))
        }
    }
    function close(notify) {
        if (closing) return
        closing = true
        if (measurement) measurement.cancelMeasurement()
        if (notify && parentViewRef && parentViewRef[notify]) parentViewRef[notify]()
        if (navigationCompRef) {
            if (notify && navigationCompRef.depth > 1) navigationCompRef.pop()
            else navigationCompRef.clear()
        }
    }

    Component.onCompleted: {
        if (!sensor) return
        if (measurement) measurement.startMeasurement(sensor.sensorUuid)
        setDragArea(false)
        const modes = sensor.sensorModes || []
        for (let i = 0; i < modes.length; ++i) {
            if (String(modes[i]).toLowerCase().indexOf("concentration") >= 0) {
                sensor.currentSensorMode = modes[i]
                break
            }
        }
        startCheck()
    }
    Component.onDestruction: {
        if (sensor && sensor.sensorConnected && !(sensor.sensorType === "LYR_Oxygen" && sensor.capSerial === "")) {
            if (typeof mainApplicationWindow !== "undefined") mainApplicationWindow.isMeasurmentScreenOpen = false
            if (measurement) measurement.cancelMeasurement()
            setDragArea(true)
        }
    }
    onRunningChanged: {
        if (running) {
            resetClock()
            pages.currentIndex = 0
        } else {
            chart.chartValues = []
            chart.rebuildPoints()
        }
    }
    onConnectedModeChanged: {
        if (!connectedMode && sensor && !sensor.sensorConnected) close("onSensorDisconnected")
    }
    Connections {
        target: root.sensor
        ignoreUnknownSignals: true
        function onCapSerialChanged() {
            if (root.sensor.sensorType === "LYR_Oxygen" && root.sensor.capSerial === "") root.close("onSensorCapRemoved")
        }
    }

    Timer {
        id: clock
        objectName: "clock"
        interval: 1000
        repeat: true
        running: root.running && root.connectedMode
        onRunningChanged: if (running && root.measurement) root.measurement.restartElapsedTimer()
        onTriggered: root.clockTick()
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    Item {
        id: topRow
        width: parent.width
        height: 60
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: root.sensor ? root.sensor.sensorSlot : ""
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        Text {
            anchors.centerIn: parent
            text: qsTr("T_OUR_and_SOUR", "OUR and SOUR")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 30
            Rectangle {
                objectName: "stopButton"
                visible: root.connectedMode
                width: 36; height: 36
                color: "#0085AD"
                MouseArea { anchors.fill: parent; onClicked: root.requestStop() }
            }
            Text {
                objectName: "closeButton"
                text: "X"
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeBig
                color: "#0085AD"
                MouseArea { anchors.fill: parent; anchors.margins: -10; onClicked: root.close("") }
            }
        }
    }

    SwipeView {
        id: pages
        objectName: "methodPages"
        y: topRow.height + 8
        x: 8
        width: root.width - 16
        height: root.height - topRow.height - bottomRow.height - 16
        interactive: root.connectedMode
        clip: true
        SensorView {
            id: sensorView
            isRidUridMethod: true
            sensor: root.sensor
        }
        LineChart {
            id: chart
            objectName: "methodChart"
            sensor: root.sensor
            xAxisMaxValue: (root.settings ? root.settings.maximum_time : 15) ?? 15
            labelStepSeconds: root.interval / 1000
        }
    }

    // Samples not taken because the sensor's values were not current: said until the next run.
    Rectangle {
        id: refusedBanner
        objectName: "refusedBanner"
        readonly property string message: (root.measurement ? root.measurement.refusedSamplesMessage : "") ?? ""
        visible: message !== ""
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomRow.top
        anchors.margins: 8
        height: refusedText.implicitHeight + 24
        radius: 4
        color: AppStyle.componentBackgroundColor
        border.color: AppStyle.componentErrorColor
        border.width: 3
        Text {
            id: refusedText
            objectName: "refusedText"
            anchors.fill: parent
            anchors.margins: 12
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            text: refusedBanner.message
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentErrorColor
        }
    }

    Item {
        id: bottomRow
        visible: root.connectedMode
        y: root.height - height
        width: root.width
        height: 80
        Text {
            objectName: "clockText"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: root.clockText
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        SwipeIndicatorDots {
            anchors.centerIn: parent
            swipeView: pages
        }
        Text {
            objectName: "statusText"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: root.statusText
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentTextColor
        }
    }

    ConfirmationPopup {
        id: stopPopup
        objectName: "stopPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        onOkClicked: if (root.stopAsked) root.stopAndStore("")
        onCancelClicked: close()
        onClosed: root.stopAsked = false
    }
}
