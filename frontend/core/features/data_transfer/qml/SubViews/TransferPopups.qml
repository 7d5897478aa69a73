import QtQuick 2.15
import korvane.standard.style 1.0
import DataImportExportResult.enum 1.0
import "qrc:/core/components"

// The busy popup and the result popups of a transfer page, following the controller's signals.
Item {
    id: root
    property var controller: null
    // A successful system import restarts the interface: nothing to show.
    property bool silentImportSuccess: false
    property alias busy: busyPopup
    property alias info: infoPopup
    property alias error: errorPopup

    function showInfo(message) { infoPopup.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError, message) }
    function showError(message) { errorPopup.openPopup(AppStyle.iconPath.iconError, message) }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onShowBusyIndicator(message) { busyPopup.openPopupWithMsg(message) }
        function onCloseBusyIndicator() { busyPopup.close() }
        function onImportExportFinished(result) {
            if (result === DataImportExportResult.ImportSuccessful && root.silentImportSuccess)
                return
            if (result === DataImportExportResult.NoError || result === DataImportExportResult.ExportSuccessul
                    || result === DataImportExportResult.ImportSuccessful)
                root.showInfo(root.controller.getErrorMessage(result))
            else
                root.showError(root.controller.finishedMessage(result))  // with the backend's reason
        }
    }

    ConfirmationPopup {
        id: busyPopup
        objectName: "transferBusy"
        hideImage: true
        hideOkButton: false
        hideCancelButton: true
        hideBusyIndicator: false
    }
    ConfirmationPopup {
        id: infoPopup
        objectName: "transferInfo"
        hideCancelButton: true
    }
    // The result's text and the backend's reason below it: as many lines as fit above the Ok.
    ConfirmationPopup {
        id: errorPopup
        objectName: "transferError"
        hideCancelButton: true
        messageMaximumLineCount: 7
    }
}
