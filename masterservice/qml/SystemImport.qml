import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Korvane.MasterService 1.0
import "qrc:/core/components"

// The confirmation and busy popups of the system database import.
Item {
    id: root
    readonly property var controller: MasterServiceControllers.systemImport

    // The failure, with its reason where one is known.
    function failedWith(reason) {
        return reason ? "System Database Restore failed.\n" + reason : "System Database Restore failed."
    }
    // The failure of the restore just run, with the reason where it was refused before anything was replaced.
    function failedText() {
        return failedWith(controller && controller.refusal ? controller.refusal() : "")
    }

    // The success, with what the restore left out where it left out anything.
    function succeededText() {
        const notice = controller && controller.notice ? controller.notice() : ""
        return notice ? "System Database Restore succeeded.\n" + notice : "System Database Restore succeeded."
    }

    ConfirmationPopup {
        id: confirmationPopup
        objectName: "systemImportConfirmation"
        message: "System Database import is about to start.\nPlease do not switch off the device during the import process.\nDo you want to continue?"
        okButton.text: "Agree"
        cancelButton.text: "Cancel"
        onOkClicked: {
            root.controller.confirmedSystemImport(true)
            close()
        }
        onCancelClicked: {
            root.controller.confirmedSystemImport(false)
            close()
        }
    }

    ConfirmationPopup {
        id: busyPopup
        objectName: "systemImportBusy"
        hideCancelButton: true
        messageMaximumLineCount: 7
        okButton.text: "Ok"
        cancelButton.text: "Cancel"
        onOkClicked: {
            close()
            root.controller.userNotified()
        }
        onCancelClicked: {
            close()
            root.controller.userNotified()
        }
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onConfirmSystemImport() { confirmationPopup.open() }
        function onShowBusyIndicator(message) {
            busyPopup.hideBusyIndicator = false
            busyPopup.hideImage = true
            busyPopup.hideOkButton = false
            busyPopup.open()
            busyPopup.message = message
        }
        function onCloseBusyIndicator() {
            busyPopup.hideBusyIndicator = true
            busyPopup.hideOkButton = true
        }
        function onImportFinished(result) {
            busyPopup.message = result ? root.succeededText() : root.failedText()
        }
        // At a start after a restore a kill cut short: the import was not done.
        function onImportNotDone(reason) {
            busyPopup.hideBusyIndicator = true
            busyPopup.hideImage = true
            busyPopup.hideOkButton = true
            busyPopup.message = root.failedWith(reason)
            busyPopup.open()
        }
    }
}
