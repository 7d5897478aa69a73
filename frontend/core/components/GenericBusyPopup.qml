import QtQuick 2.15

// Busy popup: the busy indicator, "T_Please_wait" and a Cancel button that closes it.
ConfirmationPopup {
    id: root
    property bool cancelBusyButtonVisible: true
    signal busyPopupCancelled()

    hideImage: true
    hideBusyIndicator: false
    hideOkButton: false
    hideCancelButton: !cancelBusyButtonVisible
    message: qsTr("T_Please_wait", "Please wait")
    onCancelClicked: busyPopupCancelled()
}
