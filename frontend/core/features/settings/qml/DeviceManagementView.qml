import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the view of its own feature until that lands.
BaseView {
    id: root
    property list<Component> extraItems
    property alias mainStackView: stack
    function pushToStack(url, parameters) { stack.push(url, parameters) }
    Grid { x: 40; y: 40; spacing: 20; columns: 4; Repeater { model: root.extraItems.length; delegate: Loader { sourceComponent: root.extraItems[index] } } }
    SubViewStack { id: stack; anchors.fill: parent }
}
