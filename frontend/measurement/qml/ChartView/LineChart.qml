import QtQuick 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components/ChartView"

// The time chart of one measured series on a linear time axis: samples every labelStepSeconds,
// the axis at least the planned run. Chart.js draws the axes and the legend from the series'
// extent; the series itself is stroked by the chart's plugin hook, and an appended sample that
// leaves both scales as they are only adds its segment to the kept picture.
Item {
    id: root
    objectName: "lineChart"

    property var chartValues: []
    property real xAxisMaxValue: 0
    property int labelStepSeconds: 15
    property string datasetLabel: qsTr("T_Oxygen", "Oxygen")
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
    // The samples' own times in seconds, where given for every sample; else one per step.
    property var sampleSeconds: []
    function sampleTime(index) {
        if (sampleSeconds && sampleSeconds.length === chartValues.length && index < sampleSeconds.length)
            return Number(sampleSeconds[index])
        return (index + (firstSampleAfterInterval ? 1 : 0)) * step
    }

    // What the picture on the canvas holds: the points drawn and the size it was drawn at.
    property int drawnCount: 0
    property bool redrawNeeded: true
    property size drawnSize: Qt.size(0, 0)
    // Line and marker as Chart.js draws them: 3-pixel line, butt caps, mitred joins, 1-pixel
    // marker border.
    readonly property real lineWidth: 3
    readonly property int strokePiece: 128

    // The series' lowest and highest value, handed to Chart.js for its value axis.
    function extentOf(points) {
        let low = Infinity, high = -Infinity
        for (let i = 0; i < points.length; ++i) {
            const y = points[i].y
            if (!isFinite(y)) continue
            if (y < low) low = y
            if (y > high) high = y
        }
        return low <= high ? [{ x: 0, y: low }, { x: 0, y: high }] : []
    }

    function rebuildPoints() {
        const points = []
        for (let i = 0; i < chartValues.length; ++i) points.push({ x: sampleTime(i), y: Number(chartValues[i]) })
        plotPoints = points
        redrawNeeded = true
        chart.chartData = dataOf(points)
    }
    function rebuildAxis() {
        const planned = Math.round(xAxisMaxValue * 60)
        const last = chartValues.length > 0 ? sampleTime(chartValues.length - 1) : 0
        axisMaxSeconds = Math.max(axisEndFor(planned, last), step)
        redrawNeeded = true
        chart.chartOptions = optionsOf()
    }
    // The time axis ends at the planned run; a sample taken a little after a tick (less than half
    // a step past the end) stays within it, one later widens it to its whole second.
    function axisEndFor(planned, seconds) {
        return seconds <= planned + step / 2 ? planned : Math.ceil(seconds)
    }
    // Appends one sample in place; the caller asks for a repaint once the chart is visible. A
    // sample past the time axis or outside the values so far changes a scale and redraws all.
    // A sample with its own time (seconds) keeps the samples' times; without, it takes the next step.
    function appendSample(value, seconds) {
        const index = plotPoints.length
        chartValues.push(value)
        if (seconds !== undefined && isFinite(seconds) && sampleSeconds && sampleSeconds.length === index)
            sampleSeconds.push(Number(seconds))
        const point = { x: sampleTime(index), y: Number(value) }
        plotPoints.push(point)
        if (axisEndFor(axisMaxSeconds, point.x) > axisMaxSeconds) {
            axisMaxSeconds = axisEndFor(axisMaxSeconds, point.x)
            redrawNeeded = true
            if (chart.chart) chart.chart.options.scales.xAxes[0].ticks.max = axisMaxSeconds
        }
        const extent = chart.chartData.datasets.length > 0 ? chart.chartData.datasets[0].data : null
        if (extent && isFinite(point.y)) {
            if (extent.length === 0) {
                extent.push({ x: 0, y: point.y }, { x: 0, y: point.y })
                redrawNeeded = true
            } else if (point.y < extent[0].y || point.y > extent[1].y) {
                extent[0].y = Math.min(extent[0].y, point.y)
                extent[1].y = Math.max(extent[1].y, point.y)
                redrawNeeded = true
            }
        }
    }

    // A linear scale's value-to-pixel mapping from two of its own pixels, without a call into
    // the scale per point.
    function pixelMap(scale) {
        const low = scale.min, high = scale.max
        const start = scale.getPixelForValue(low)
        const factor = high !== low ? (scale.getPixelForValue(high) - start) / (high - low) : 0
        if (factor === 0) return function(value) { return scale.getPixelForValue(value) }
        return function(value) { return start + (value - low) * factor }
    }
    // Strokes the segments between the points first and last, clipped as Chart.js clips a line
    // whose time axis has fixed ends, then the markers from firstMarker on.
    function strokeSeries(c, first, last, firstMarker) {
        const ctx = c.ctx
        const area = c.chartArea
        const xScale = c.scales["x-axis-0"]
        const yScale = c.scales["y-axis-0"]
        if (!xScale || !yScale || last < 0) return
        const toX = pixelMap(xScale)
        const toY = pixelMap(yScale)
        ctx.save()
        ctx.beginPath()
        ctx.rect(area.left, area.top - lineWidth / 2, area.right - area.left, area.bottom - area.top + lineWidth)
        ctx.clip()
        ctx.lineCap = "butt"
        ctx.lineJoin = "miter"
        ctx.lineWidth = lineWidth
        ctx.strokeStyle = seriesColor
        // The raster engine strokes a wide line in time that grows faster than its length: the
        // series goes in pieces, each from the segment before its start so that joins stay mitred.
        ctx.beginPath()
        let open = false
        let segments = 0
        let lastX = 0, lastY = 0, beforeX = 0, beforeY = 0
        for (let i = first; i <= last; ++i) {
            const p = plotPoints[i]
            if (!isFinite(p.y)) { open = false; continue }
            const x = toX(p.x)
            const y = toY(p.y)
            if (!open) {
                ctx.moveTo(x, y)
                segments = 0
            } else if (++segments <= strokePiece) {
                ctx.lineTo(x, y)
            } else {
                ctx.stroke()
                ctx.beginPath()
                ctx.moveTo(beforeX, beforeY)
                ctx.lineTo(lastX, lastY)
                ctx.lineTo(x, y)
                segments = 2
            }
            open = true
            beforeX = lastX
            beforeY = lastY
            lastX = x
            lastY = y
        }
        ctx.stroke()
        ctx.restore()
        if (pointRadius <= 0) return
        ctx.save()
        ctx.fillStyle = seriesColor
        ctx.strokeStyle = seriesColor
        ctx.lineWidth = 1
        const epsilon = 1e-6
        for (let i = firstMarker; i <= last; ++i) {
            const p = plotPoints[i]
            if (!isFinite(p.y)) continue
            const x = toX(p.x)
            const y = toY(p.y)
            if (x < area.left - epsilon || x > area.right + epsilon || y < area.top - epsilon || y > area.bottom + epsilon)
                continue
            ctx.beginPath()
            ctx.arc(x, y, pointRadius, 0, 2 * Math.PI)
            ctx.closePath()
            ctx.fill()
            ctx.stroke()
        }
        ctx.restore()
    }
    // Chart.js' full redraw: the whole series over its fresh axes.
    readonly property var seriesPlugin: ({
        afterDatasetsDraw: function(c) {
            root.strokeSeries(c, 0, root.plotPoints.length - 1, 0)
            root.drawnCount = root.plotPoints.length
            root.drawnSize = Qt.size(chart.width, chart.height)
            root.redrawNeeded = false
        }
    })
    // A repaint after appended samples that left the scales alone: their segments (joined to the
    // last drawn one) and markers onto the kept picture. False asks for the full redraw.
    function paintAppended(context) {
        const c = chart.chart
        if (redrawNeeded || !c || c.ctx !== context || drawnCount === 0 || drawnCount >= plotPoints.length
                || drawnSize.width !== chart.width || drawnSize.height !== chart.height)
            return false
        strokeSeries(c, Math.max(drawnCount - 2, 0), plotPoints.length - 1, drawnCount - 1)
        drawnCount = plotPoints.length
        return true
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
                // The series is stroked by the plugin; Chart.js sees its extent only.
                showLine: false,
                pointRadius: 0,
                pointHitRadius: 0,
                data: extentOf(points)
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
                    scaleLabel: { display: true, labelString: qsTr("T_Time_seconds", "Time (seconds)"), fontFamily: fontFamily },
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
    onSampleSecondsChanged: { rebuildPoints(); rebuildAxis() }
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
        chartPlugins: [root.seriesPlugin]
        paintHook: root.paintAppended
        // Its own render thread, except on the software renderer, which cannot run one.
        renderStrategy: GraphicsInfo.api === GraphicsInfo.Software ? Canvas.Immediate : Canvas.Threaded
    }
}
