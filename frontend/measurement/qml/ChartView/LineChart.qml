import QtQuick 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components/ChartView"

// The time chart of one measured series on a linear time axis: samples every labelStepSeconds,
// the axis at least the planned run, appended samples drawn incrementally.
Item {
    id: root
    objectName: "lineChart"

    property var chartValues: []
    property real xAxisMaxValue: 0
    property int labelStepSeconds: 15
    property string datasetLabel: "Oxygen"
    property bool resultGraph: false
    property var sensor: null
    property string sensorType: sensor ? sensor.sensorType : ""
    readonly property string seriesColor: SensorTypeColors.line(sensorType)
    readonly property string fontFamily: Qt.fontFamilies().indexOf(AppStyle.componentFontFamily) >= 0
                                         ? AppStyle.componentFontFamily : "sans-serif"
    property int pointRadius: 3
    property bool firstSampleAfterInterval: false
    property var plotPoints: []
    property real axisMaxSeconds: 0
    property alias lineChart: chart
    property alias interactive: chart.interactive
    property alias animationDuration: chart.animationDuration

    readonly property int step: labelStepSeconds > 0 ? labelStepSeconds : 15
    function sampleTime(index) { return (index + (firstSampleAfterInterval ? 1 : 0)) * step }

    function rebuildPoints() {
        const points = []
        for (let i = 0; i < chartValues.length; ++i) points.push({ x: sampleTime(i), y: Number(chartValues[i]) })
        plotPoints = points
        chart.chartData = dataOf(points)
    }
    function rebuildAxis() {
        const planned = Math.round(xAxisMaxValue * 60)
        const last = chartValues.length > 0 ? sampleTime(chartValues.length - 1) : 0
        axisMaxSeconds = Math.max(planned, last, step)
        chart.chartOptions = optionsOf()
    }
    // Appends one sample in place; the caller asks for a repaint once the chart is visible.
    function appendSample(value) {
        const point = { x: sampleTime(plotPoints.length), y: Number(value) }
        plotPoints.push(point)
        chartValues.push(value)
        if (point.x > axisMaxSeconds) {
            axisMaxSeconds = point.x
            if (chart.chart) chart.chart.options.scales.xAxes[0].ticks.max = point.x
        }
    }
    function dataOf(points) {
        return {
            datasets: [{
                label: datasetLabel,
                fill: false,
                lineTension: 0,
                borderColor: seriesColor,
                backgroundColor: seriesColor,
                pointBackgroundColor: seriesColor,
                pointBorderColor: seriesColor,
                pointRadius: pointRadius,
                pointHitRadius: pointRadius > 0 ? 1 : 0,
                data: points
            }]
        }
    }
    function optionsOf() {
        return {
            maintainAspectRatio: false,
            responsive: true,
            // Straight segments without control points; markers only when asked for.
            elements: { line: { tension: 0, capBezierPoints: false }, point: { radius: pointRadius } },
            title: { display: false },
            legend: {
                display: true,
                labels: {
                    fontFamily: fontFamily,
                    generateLabels: function(c) {
                        const sets = c.data.datasets || []
                        if (sets.length === 0) return []
                        return [{ text: sets[0].label, fillStyle: seriesColor, strokeStyle: seriesColor, lineWidth: 1,
                                  hidden: !c.isDatasetVisible(0), datasetIndex: 0 }]
                    }
                }
            },
            tooltips: { mode: "index", intersect: false },
            hover: { mode: "nearest", intersect: true },
            scales: {
                xAxes: [{
                    type: "linear",
                    position: "bottom",
                    scaleLabel: { display: true, labelString: "Time (seconds)", fontFamily: fontFamily },
                    ticks: { min: 0, max: axisMaxSeconds, maxTicksLimit: 10, maxRotation: 0, minRotation: 0,
                             fontFamily: fontFamily }
                }],
                yAxes: [{ ticks: { beginAtZero: true, fontFamily: fontFamily } }]
            }
        }
    }

    onChartValuesChanged: { rebuildPoints(); rebuildAxis() }
    onLabelStepSecondsChanged: { rebuildPoints(); rebuildAxis() }
    onFirstSampleAfterIntervalChanged: { rebuildPoints(); rebuildAxis() }
    onXAxisMaxValueChanged: rebuildAxis()
    Component.onCompleted: { rebuildPoints(); rebuildAxis() }

    Chart {
        id: chart
        objectName: "chart"
        property int animationDuration: 0
        anchors.fill: parent
        anchors.topMargin: root.resultGraph ? 0 : 50
        anchors.bottomMargin: root.resultGraph ? 0 : 60
        chartType: "line"
        // Its own render thread, except on the software renderer, which cannot run one.
        renderStrategy: GraphicsInfo.api === GraphicsInfo.Software ? Canvas.Immediate : Canvas.Threaded
    }
}
