import QtQuick 2.15
import QtTest 1.15
import "qrc:/core/components/ChartView"

// A line chart draws its line.
Item {
    id: window
    width: 400
    height: 300

    Rectangle { anchors.fill: parent; color: "#ffffff" }

    Chart {
        id: chart
        anchors.fill: parent
        chartType: "line"
        chartData: ({
            labels: ["0", "1"],
            datasets: [{ data: [0, 10], borderColor: "#ff0000", borderWidth: 6, fill: false, pointRadius: 0,
                         lineTension: 0 }]
        })
        chartOptions: ({
            legend: { display: false },
            scales: { xAxes: [{ display: false }], yAxes: [{ display: false, ticks: { min: 0, max: 10 } }] },
            layout: { padding: 0 }
        })
    }

    TestCase {
        name: "Chart"
        when: windowShown

        function isRed(color) { return color.r > 0.8 && color.g < 0.3 && color.b < 0.3 }

        function test_drawsALine() {
            waitForRendering(chart)
            tryVerify(function() { return chart.chart !== null })
            const image = grabImage(chart)
            image.save(_artifactsDir + "/chart.png")
            let red = 0
            for (let x = 20; x < 380; x += 40) {
                const y = Math.round(300 - x * 300 / 400)
                for (let dy = -6; dy <= 6; ++dy) {
                    if (y + dy >= 0 && y + dy < 300 && isRed(image.pixel(x, y + dy))) {
                        ++red
                        break
                    }
                }
            }
            verify(red >= 8, "line found at " + red + " of 9 places")
            verify(!isRed(image.pixel(380, 280)), "nothing below the line")
        }
    }
}
