import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import QtCustom 1.0
import SensorViewMode.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Measurement"
import "qrc:/tessaro/qml/Measurement/ChartView"

// A running measurement log: the sensors of the measured values, two to a page, then the chart of
// measured value 1; one sample per interval while every sensor is connected, stopped and stored
// at the end of the total time or on request, cancelled when a sensor drops out; samples missing
// because the sensors' values were not current are said above the status row.
BaseView {
    id: root
    objectName: "measurementLogger"

    property var sensor: null
    readonly property var logger: typeof _measurementLoggerController !== "undefined" ? _measurementLoggerController : null
    readonly property var session: CoreControllers.sessionManager
    readonly property bool running: (logger ? logger.measurementRunning : false) ?? false
    readonly property var loggerSensors: {
        const list = logger ? (logger.measuredValueSensors || []) : []
        if (list.length === 0 && sensor) return [{ "sensor": sensor, "displayMode": "" }]
        return list
    }
    readonly property var sensorPages: {
        const pages = []
        for (let i = 0; i < loggerSensors.length; i += 2) pages.push(loggerSensors.slice(i, i + 2))
        return pages
    }
    readonly property int graphPageIndex: sensorPages.length
    property var sensorViewModes: ({})
    property bool allSensorsConnected: false
    property bool sensorDisconnected: false
    property bool chartDirty: false
    property int elapsedSeconds: 0
    property var chart: null
    readonly property bool sampling: running && allSensorsConnected

    readonly property string methodName: {
        const name = session && session.activeMethodDisplayName ? session.activeMethodDisplayName : ""
        return name !== "" ? name : qsTr("T_Measurement_Logger", "Measurement Logger")
    }
    readonly property string titleText: {
        const id = logger ? (logger.sampleId || "") : ""
        return id !== "" ? methodName + " \u2013 " + id : methodName
    }
    readonly property string clockText: {
        const pad = function(n) { return n < 10 ? "0" + n : String(n) }
        return pad(Math.floor(elapsedSeconds / 60)) + ":" + pad(elapsedSeconds % 60) + " min"
    }
    readonly property string statusText: running ? qsTr("T_Status_Logging", "Status: Logging")
                                         : sensorDisconnected ? qsTr("T_Status_Cancelled", "Status: Cancelled")
                                         : qsTr("T_Status_Stopped", "Status: Stopped")

    function setDragArea(enabled) {
        if (typeof dashboard !== "undefined" && dashboard && dashboard.enableDragArea) dashboard.enableDragArea(enabled)
    }
    function recomputeConnected() {
        if (loggerSensors.length === 0) { allSensorsConnected = false; return }
        for (let i = 0; i < loggerSensors.length; ++i) {
            const s = loggerSensors[i].sensor
            if (!s || sensorViewModes[s.sensorUuid] !== SensorViewMode.SensorConnectedMode) {
                allSensorsConnected = false
                return
            }
        }
        allSensorsConnected = true
    }
    // A card reports its view mode; the first report of a card never cancels.
    function reportViewMode(sensorUuid, mode, first) {
        const modes = Object.assign({}, sensorViewModes)
        modes[sensorUuid] = mode
        sensorViewModes = modes
        recomputeConnected()
        if (first || mode !== SensorViewMode.NoSensorConnectedMode || !running) return
        if (logger) logger.cancelMeasurement()
        sensorDisconnected = true
        for (let i = 0; i < loggerSensors.length; ++i)
            if (loggerSensors[i].sensor && loggerSensors[i].sensor.sensorUuid === sensorUuid) pages.currentIndex = Math.floor(i / 2)
        disconnectPopup.openPopupWithMsg(qsTr("T_A_sensor_was_disconnected_The_measurement_was_cancelled_",
                                              "A sensor was disconnected.\nThe measurement was cancelled."))
    }
    function redrawChart() {
        if (!chartDirty || !chart || pages.currentIndex !== graphPageIndex || pages.swiping) return
        chartDirty = false
        chart.lineChart.animateToNewData()
    }
    function takeSample() {
        if (!logger) return
        chartSample(logger.logSample())
    }
    // A sample stored at its tick, or a little after it when its reading came late.
    function chartSample(value) {
        if (chart && typeof value === "number" && !isNaN(value)) {
            chart.appendSample(value, logger ? logger.lastSampleSeconds : undefined)
            chartDirty = true
            redrawChart()
        }
    }
    function clockTick() {
        elapsedSeconds += 1
        if (logger && logger.maxDurationMinutes * 60 < elapsedSeconds) stopAndStore()
    }
    function reloadChart() {
        if (!chart) return
        chart.sampleSeconds = logger ? logger.chartSampleSeconds : []
        chart.chartValues = logger ? logger.chartValues : []
        chart.rebuildPoints()
        chart.lineChart.animateToNewData()
    }
    function stopAndStore() {
        if (!logger || !logger.measurementRunning) return
        logger.stopMeasurement(sensor ? sensor.sensorUuid : "", elapsedSeconds)
        elapsedSeconds = 0
        if (navigationCompRef)
            navigationCompRef.push("qrc:/tessaro/qml/Method/MeasurementLogger/MeasurementLoggerResult.qml",
                                   { "parentStackView": navigationCompRef })
    }
    function closeView() {
        if (logger) logger.cancelMeasurement()
        if (navigationCompRef) navigationCompRef.clear()
    }

    Component.onCompleted: {
        if (logger && sensor) logger.startMeasurement(sensor.sensorUuid)
        setDragArea(false)
    }
    Component.onDestruction: {
        if (typeof mainApplicationWindow !== "undefined" && mainApplicationWindow)
            mainApplicationWindow.isMeasurmentScreenOpen = false
        if (logger && logger.measurementRunning) logger.cancelMeasurement()
        setDragArea(true)
    }
    onLoggerSensorsChanged: recomputeConnected()
    // Pages made anew open on the first: the view keeps its current page when pages are put
    // before it, which would leave the chart in front.
    onSensorPagesChanged: Qt.callLater(function() { pages.currentIndex = 0 })
    Connections {
        target: root.logger
        ignoreUnknownSignals: true
        function onMeasurementRunningChanged() {
            if (root.logger.measurementRunning) {
                root.elapsedSeconds = 0
                pages.currentIndex = 0
            }
            root.reloadChart()
        }
        function onSampleLoggedLate(value) { root.chartSample(value) }
    }

    QmlTimer {
        id: sampleTimer
        objectName: "sampleTimer"
        interval: (root.logger ? root.logger.measureInterval : 15000) ?? 15000
        repeat: true
        running: root.sampling
        onTriggered: root.takeSample()
    }
    QmlTimer {
        id: clockTimer
        objectName: "clockTimer"
        interval: 1000
        repeat: true
        running: root.sampling
        onTriggered: root.clockTick()
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    Item {
        id: topRow
        width: parent.width
        height: 60
        Text {
            objectName: "channelBadge"
            visible: root.loggerSensors.length <= 1
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: root.sensor ? root.sensor.sensorSlot : ""
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        StoredText {
            objectName: "loggerTitle"
            anchors.centerIn: parent
            width: parent.width - 320
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            storedText: root.titleText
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
                visible: root.allSensorsConnected && !root.sensorDisconnected
                width: 36; height: 36
                color: "#0085AD"
                MouseArea {
                    anchors.fill: parent
                    onClicked: stopPopup.openPopupWithMsg(qsTr("T_Are_you_sure_Stop_and_Store_the_measurement_",
                                                               "Are you sure\nStop and Store the measurement?"))
                }
            }
            Text {
                objectName: "closeButton"
                text: "X"
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeBig
                color: "#0085AD"
                MouseArea { anchors.fill: parent; anchors.margins: -10; onClicked: root.closeView() }
            }
        }
    }

    SwipeView {
        id: pages
        objectName: "loggerPages"
        y: topRow.height + 8
        x: 8
        width: root.width - 16
        // Ends above the cut banner while it shows, so the banner covers no card.
        height: root.height - topRow.height - bottomRow.height - 16 - (cutBanner.visible ? cutBanner.height + 8 : 0)
        clip: true
        readonly property bool swiping: contentItem ? contentItem.moving === true : false
        onSwipingChanged: if (!swiping) root.redrawChart()
        onCurrentIndexChanged: Qt.callLater(root.redrawChart)
        Repeater {
            model: root.sensorPages.length + 1
            delegate: Loader {
                // Sized here too: a page the view lays out while it is still being replaced in
                // keeps the empty size it had then.
                width: pages.width
                height: pages.height
                readonly property bool chartPage: index === root.graphPageIndex
                readonly property var entries: chartPage ? [] : root.sensorPages[index]
                asynchronous: chartPage
                sourceComponent: chartPage ? chartComponent : sensorPageComponent
                onLoaded: {
                    if (chartPage) {
                        root.chart = item
                        root.reloadChart()
                    } else {
                        item.entries = Qt.binding(function() { return entries })
                    }
                }
            }
        }
    }

    Component {
        id: sensorPageComponent
        Row {
            id: sensorPage
            property var entries: []
            spacing: 8
            Repeater {
                model: sensorPage.entries
                delegate: SensorView {
                    id: card
                    objectName: "loggerSensorView"
                    width: sensorPage.entries.length > 1 ? (pages.width - 8) / 2 : pages.width
                    height: pages.height
                    sensor: modelData.sensor
                    displayMode: modelData.displayMode || ""
                    readOnlyMode: true
                    compactLayout: sensorPage.entries.length > 1
                    property bool reported: false
                    function report() {
                        if (!sensor) return
                        root.reportViewMode(sensor.sensorUuid, currentSensorViewMode, !reported)
                        reported = true
                    }
                    onCurrentSensorViewModeChanged: report()
                    Component.onCompleted: report()
                }
            }
        }
    }

    Component {
        id: chartComponent
        LineChart {
            objectName: "loggerChart"
            sensor: root.sensor
            interactive: false
            animationDuration: 0
            pointRadius: 0
            xAxisMaxValue: (root.logger ? root.logger.maxDurationMinutes : 60) ?? 60
            labelStepSeconds: ((root.logger ? root.logger.measureInterval : 15000) ?? 15000) / 1000
            firstSampleAfterInterval: true
            datasetLabel: {
                const type = root.logger ? (root.logger.desiredSensorType || "") : ""
                return type !== "" ? type : (root.sensor ? root.sensor.sensorType : "")
            }
        }
    }

    // Samples left out while the sensors' values were not current, or not taken by the backend:
    // said until the next run.
    Rectangle {
        id: cutBanner
        objectName: "runCutBanner"
        readonly property string message: (root.logger ? root.logger.runCutMessage : "") ?? ""
        visible: message !== ""
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomRow.top
        anchors.margins: 8
        height: cutText.implicitHeight + 24
        radius: 4
        color: AppStyle.componentBackgroundColor
        border.color: AppStyle.componentErrorColor
        border.width: 3
        Text {
            id: cutText
            objectName: "runCutText"
            anchors.fill: parent
            anchors.margins: 12
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            text: cutBanner.message
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentErrorColor
        }
    }

    Item {
        id: bottomRow
        y: root.height - height
        width: root.width
        height: 80
        Text {
            objectName: "clockText"
            visible: root.allSensorsConnected || root.sensorDisconnected
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: root.clockText
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        SwipeIndicatorDots {
            objectName: "pageDots"
            anchors.centerIn: parent
            swipeView: pages
        }
        Text {
            objectName: "statusText"
            visible: root.allSensorsConnected || root.sensorDisconnected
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
        onOkClicked: { close(); root.stopAndStore() }
        onCancelClicked: close()
    }
    ConfirmationPopup {
        id: disconnectPopup
        objectName: "disconnectPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
        onOkClicked: close()
    }
}
