import QtQuick 2.15
import korvane.standard.style 1.0

// The framed box of a selection row: its text and "»". The box has the standard width and grows
// where its text needs more, leaving `reserved` pixels of the row (its caption); a text still too
// long shrinks and wraps onto a second line before it is cut at its end.
Rectangle {
    id: root
    property string text: ""
    property string marker: "  \u00BB"
    property real rowWidth: 900
    property real reserved: 0
    property alias label: boxLabel
    signal clicked()

    width: Math.max(400, Math.min(metrics.advanceWidth + 24, rowWidth - reserved - 20))
    height: 57
    border.color: AppStyle.componentActiveColor

    TextMetrics {
        id: metrics
        font: boxLabel.font
        text: boxLabel.text
    }
    StoredText {
        id: boxLabel
        anchors.fill: parent
        anchors.margins: 10
        verticalAlignment: Text.AlignVCenter
        storedText: root.text + root.marker
        wrapMode: Text.Wrap
        fontSizeMode: Text.Fit
        minimumPixelSize: AppStyle.componentPixelSizeSmall - 8
        elide: Text.ElideRight
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
