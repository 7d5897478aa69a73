import QtQuick 2.15
import korvane.standard.style 1.0

// The pH range bar of a pH card: the scale 0 to 14, one mark per calibration buffer, the ranges
// beyond the calibrated span shaded, and a slider at the current pH (red when out of range).
Item {
    id: root
    objectName: "pxrControl"
    width: 396
    height: 48.5

    readonly property real minValue: 0.0
    readonly property real maxValue: 14.0
    property var buffers: []
    property real pHValue: 7.0
    property real firstNonDocRegionEnd: 0.0
    property real secondNonDocRegionStart: 14.0
    property bool isValueOverflow: false
    property color valueBarBorderColor: AppStyle.pxrValueBarBorderColor
    property color markingLineColor: AppStyle.pxrMarkingLineColor
    property string sliderImage: AppStyle.pxrTriangleBlackImage
    readonly property alias markCount: marks.count
    readonly property real sliderPosition: Math.min(maxValue, Math.max(minValue, pHValue))

    function applyBuffers() {
        const sorted = Array.prototype.slice.call(buffers || []).map(Number).sort(function(a, b) { return a - b })
        firstNonDocRegionEnd = sorted.length > 0 && sorted[0] - 2 > minValue ? sorted[0] - 2 : minValue
        secondNonDocRegionStart = sorted.length > 0 && sorted[sorted.length - 1] + 2 < maxValue
                                  ? sorted[sorted.length - 1] + 2 : maxValue
        marks.model = sorted
    }
    function applyValue() {
        isValueOverflow = pHValue < minValue || pHValue > maxValue
        valueBarBorderColor = isValueOverflow ? AppStyle.pxrOutOfRangeValueColor : AppStyle.pxrValueBarBorderColor
        markingLineColor = isValueOverflow ? AppStyle.pxrOutOfRangeValueColor : AppStyle.pxrMarkingLineColor
        sliderImage = isValueOverflow ? AppStyle.pxrTriangleRedImage : AppStyle.pxrTriangleBlackImage
    }
    onBuffersChanged: applyBuffers()
    onPHValueChanged: applyValue()
    Component.onCompleted: { applyBuffers(); applyValue() }

    Text {
        id: lowLabel
        anchors.verticalCenter: bar.verticalCenter
        anchors.left: root.left
        text: "0"
        font.family: AppStyle.componentFontFamily
        font.pixelSize: 16
        color: AppStyle.componentTextColor
    }
    Text {
        id: highLabel
        anchors.verticalCenter: bar.verticalCenter
        anchors.right: root.right
        text: "14"
        font.family: AppStyle.componentFontFamily
        font.pixelSize: 16
        color: AppStyle.componentTextColor
    }
    Rectangle {
        id: bar
        objectName: "pxrBar"
        anchors.left: lowLabel.right
        anchors.right: highLabel.left
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.verticalCenter: root.verticalCenter
        height: 23
        radius: 4
        color: "transparent"
        border.color: root.valueBarBorderColor
        border.width: 1
        clip: true
        readonly property real unit: width / root.maxValue
        Rectangle {
            objectName: "lowerShade"
            x: 0
            width: root.firstNonDocRegionEnd * bar.unit
            height: parent.height
            radius: 4
            color: AppStyle.pxrNonDocRegionColor
        }
        Rectangle {
            objectName: "upperShade"
            x: root.secondNonDocRegionStart * bar.unit
            width: (root.maxValue - root.secondNonDocRegionStart) * bar.unit
            height: parent.height
            radius: 4
            color: AppStyle.pxrNonDocRegionColor
        }
        Repeater {
            id: marks
            Rectangle {
                objectName: "bufferMark"
                x: bar.unit * modelData - 1
                width: 2
                height: bar.height
                color: root.markingLineColor
            }
        }
    }
    Image {
        objectName: "upperTriangle"
        source: root.sliderImage
        width: 17
        height: 17
        rotation: 180
        anchors.bottom: bar.top
        x: bar.x + root.sliderPosition * bar.unit - width / 2
    }
    Image {
        objectName: "lowerTriangle"
        source: root.sliderImage
        width: 17
        height: 17
        anchors.top: bar.bottom
        x: bar.x + root.sliderPosition * bar.unit - width / 2
    }
}
