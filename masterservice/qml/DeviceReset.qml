import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Korvane.MasterService 1.0
import "qrc:/core/components"

// The confirmation and busy popups of the device reset.
Item {
    id: root
    readonly property var controller: MasterServiceControllers.deviceReset

    ConfirmationPopup {
        id: confirmationPopup
        objectName: "deviceResetConfirmation"
        message: "Device Factory reset is about to start.\nPlease do not switch off the device during the process.\nDo you want to continue?"
        okButton.text: "Agree"
        cancelButton.text: "Cancel"
        onOkClicked: {
            root.controller.confirmedDeviceReset(true)
            close()
        }
        onCancelClicked: {
            root.controller.confirmedDeviceReset(false)
            close()
        }
    }

    ConfirmationPopup {
        id: busyPopup
        objectName: "deviceResetBusy"
        hideCancelButton: true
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
        function onConfirmDeviceReset() { confirmationPopup.open() }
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
        function onResetFinished(result) {
            busyPopup.message = result ? "Device Reset succeeded." : "Device Reset failed."
        }
    }
}
