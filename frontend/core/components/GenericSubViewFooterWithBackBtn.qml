import QtQuick 2.15

// Ready-made footer with Back.
Row {
    signal backClicked()
    GenericSubViewFooterHighlightableButton {
        text: qsTr("T_Back", "btnbar#Back")
        onClicked: parent.backClicked()
    }
}
