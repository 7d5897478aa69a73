import QtQuick 2.15

// Ready-made footer with Apply and Cancel.
Row {
    signal applyClicked()
    signal cancelClicked()
    spacing: 20
    GenericSubViewFooterHighlightableButton {
        isHighLighted: true
        text: qsTr("T_Apply", "btnbar#Apply")
        onClicked: parent.applyClicked()
    }
    GenericSubViewFooterHighlightableButton {
        text: qsTr("T_Cancel", "btnbar#Cancel")
        onClicked: parent.cancelClicked()
    }
}
