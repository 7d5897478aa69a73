import QtQuick 2.15
import "Chart.js" as ChartScript

// A Chart.js 2.9.3 chart on a QML canvas. The chart draws without animation and is drawn again
// at every paint its owner's paint hook does not take; with interactive false touches never
// reach it.
Canvas {
    id: root

    property string chartType: "line"
    property var chartData: ({ labels: [], datasets: [] })
    property var chartOptions: ({})
    property var chartPlugins: []
    property bool interactive: true
    property var chart: null
    // A paint its owner can make on the kept picture instead of the full redraw: a function of
    // the context that answers true when it drew.
    property var paintHook: null

    // Replaces the chart's data and draws it; the first paint builds the chart.
    function animateToNewData() {
        if (chart) chart.data = chartData
        requestPaint()
    }

    function fullOptions() {
        const options = Object.assign({}, chartOptions)
        options.responsive = false
        options.maintainAspectRatio = false
        options.devicePixelRatio = 1
        options.animation = Object.assign({}, options.animation, { duration: 0 })
        options.events = []
        return options
    }

    renderStrategy: Canvas.Immediate
    onChartDataChanged: animateToNewData()
    onChartOptionsChanged: if (chart) { chart.destroy(); chart = null; requestPaint() }
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    // Paint requests before the canvas is available are dropped: a canvas sized while it was
    // still being created would otherwise stay empty.
    onAvailableChanged: if (available) requestPaint()

    onPaint: {
        const context = getContext("2d")
        if (!chart) {
            chart = new ChartScript.Chart(context, {
                type: chartType,
                data: chartData,
                options: fullOptions(),
                plugins: chartPlugins
            })
        } else if (!(paintHook && paintHook(context))) {
            chart.width = width
            chart.height = height
            chart.update()
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !root.interactive
    }
}
