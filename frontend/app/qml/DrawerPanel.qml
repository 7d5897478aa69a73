import QtQuick 2.15
import korvane.standard.style 1.0

// A drawer of the dashboard: a full-size panel that slides between its closed and open place.
Item {
    property real openValue: 0
    property real closedValue: 0
    property real position: closedValue
    property bool contentEnabled: false
    readonly property bool isOpen: position === openValue
    z: 2
    Rectangle {
        anchors.fill: parent
        color: AppStyle.componentBackgroundColor
        border.width: 1
        border.color: AppStyle.componentBackgroundColor
    }
}
