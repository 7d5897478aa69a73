import QtQuick 2.15
import korvane.standard.style 1.0

// Circular progress gauge: the arc covers the value's share of the range, from the top.
Canvas {
    id: root
    property real minimumValue: 0
    property real maximumValue: 100
    property real currentValue: 50
    property color primaryColor: AppStyle.componentActiveColor
    property color secondaryColor: "#D5D8DE"
    property string text: Math.round(currentValue) + "%"

    implicitWidth: 160
    implicitHeight: 160
    onCurrentValueChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        const r = Math.min(width, height) / 2 - 8
        const share = Math.max(0, Math.min(1, (currentValue - minimumValue) / (maximumValue - minimumValue)))
        ctx.reset()
        ctx.lineWidth = 12
        ctx.strokeStyle = secondaryColor
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
        ctx.stroke()
        ctx.strokeStyle = primaryColor
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + share * 2 * Math.PI)
        ctx.stroke()
    }
    Text {
        anchors.centerIn: parent
        text: root.text
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
}
