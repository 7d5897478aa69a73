import QtQuick 2.15
import "qrc:/tessaro/qml/Measurement/ChartView"

// A 2400-point measurement chart beside a bare canvas that strokes the same polyline.
Item {
    id: root
    width: 1024
    height: 600
    property bool useChart: true

    function appendChart(value) { chart.appendSample(value); chart.lineChart.requestPaint() }
    function appendBare(value) { bare.points.push(value); bare.requestPaint() }
    function planAhead() { chart.xAxisMaxValue = 60; chart.lineChart.requestPaint() }

    LineChart {
        id: chart
        visible: root.useChart
        anchors.fill: parent
        resultGraph: true
        pointRadius: 0
        sensorType: "LYR_Oxygen"
        labelStepSeconds: 1
        Component.onCompleted: {
            const values = []
            for (let i = 0; i < 2400; ++i) values.push(8 + Math.sin(i / 50))
            chartValues = values
        }
    }
    Canvas {
        id: bare
        visible: !root.useChart
        anchors.fill: parent
        property var points: []
        Component.onCompleted: { for (let i = 0; i < 2400; ++i) points.push(8 + Math.sin(i / 50)) }
        onPaint: {
            const ctx = getContext("2d")
            ctx.clearRect(0, 0, width, height)
            ctx.strokeStyle = "#1FC0F2"
            ctx.beginPath()
            for (let i = 0; i < points.length; ++i) {
                const x = i * width / points.length
                const y = height - points[i] * height / 10
                if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y)
            }
            ctx.stroke()
        }
    }
}
