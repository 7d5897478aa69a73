import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Drop-down that opens a list of dropDownItemName entries and shows the one picked.
Item {
    id: root
    property string subtitleText: ""
    property alias listViewModel: list.model
    property alias itemText: list.itemText
    signal clicked()
    implicitWidth: 500
    implicitHeight: 90
    Column {
        SingleLineText { fullText: root.subtitleText; font.pixelSize: AppStyle.componentPixelSizeSmall }
        Rectangle {
            width: root.width
            height: 57
            border.color: AppStyle.componentActiveColor
            SingleLineText { anchors.fill: parent; anchors.margins: 10; fullText: root.itemText + "  \u25BE"; verticalAlignment: Text.AlignVCenter }
            MouseArea { anchors.fill: parent; onClicked: { root.clicked(); drop.open() } }
        }
    }
    Popup {
        id: drop
        y: root.height
        width: root.width
        height: 400
        GenericDropDownListMenu {
            id: list
            anchors.fill: parent
            onClicked: drop.close()
        }
    }
}
