import QtQuick 2.15

// Page dots of a swipe view; a tap on a dot shows that page.
Row {
    id: root
    property var swipeView: null
    property int dotSize: 14
    property color activeColor: "#0085AD"
    property color inactiveColor: "#D5D8DE"
    spacing: dotSize
    Repeater {
        model: root.swipeView ? root.swipeView.count : 0
        Rectangle {
            width: root.dotSize
            height: root.dotSize
            radius: width / 2
            color: root.swipeView && index === root.swipeView.currentIndex ? root.activeColor : root.inactiveColor
            MouseArea { anchors.fill: parent; onClicked: root.swipeView.currentIndex = index }
        }
    }
}
