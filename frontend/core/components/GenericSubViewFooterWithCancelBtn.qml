import QtQuick 2.15

// Ready-made footer with Cancel.
Row {
    signal cancelClicked()
    GenericSubViewFooterHighlightableButton {
        text: qsTr("T_Cancel", "btnbar#Cancel")
        onClicked: parent.cancelClicked()
    }
}
