import QtQuick 2.15
import korvane.standard.style 1.0

// One wheel of texts. `index` is the picked row: set by the owner, or by the user's turn of the
// wheel (`picked`); the wheel follows it also when its texts change.
ListView {
    id: root
    property var texts: []
    property int index: 0
    readonly property int rowHeight: 73
    signal picked(int index)
    width: 110
    height: rowHeight * 3
    clip: true
    model: texts
    snapMode: ListView.SnapToItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    preferredHighlightBegin: rowHeight
    preferredHighlightEnd: rowHeight * 2
    highlightMoveDuration: 0
    // Places the wheel on `index` at once, without turning through the rows between.
    function show() {
        if (index < 0 || index >= count) return
        currentIndex = index
        positionViewAtIndex(index, ListView.Center)
    }
    onIndexChanged: show()
    onCountChanged: show()
    onMovementEnded: if (currentIndex >= 0 && currentIndex !== index) { index = currentIndex; picked(index) }
    Component.onCompleted: show()
    delegate: Text {
        width: root.width
        height: root.rowHeight
        text: modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: index === root.currentIndex ? 1.0 : 0.4
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeBig
        color: AppStyle.componentTextColor
        // A touch on a neighbouring row picks it.
        MouseArea {
            anchors.fill: parent
            onClicked: if (index !== root.index) { root.index = index; root.picked(index) }
        }
    }
    Rectangle { y: root.rowHeight; width: parent.width; height: 2; color: AppStyle.componentActiveColor }
    Rectangle { y: root.rowHeight * 2; width: parent.width; height: 2; color: AppStyle.componentActiveColor }
}
