import QtQuick 2.15
import QtQml.Models 2.15
import Korvane.Core 1.0
import "qrc:/core/components"

// The export of the log files to a chosen folder.
GenericSubViewAreaWindow {
    id: root
    objectName: "logExportView"

    readonly property var controller: CoreControllers.dataTransfer
    readonly property var handler: controller ? controller.logExport : null
    readonly property var actions: handler ? handler.dataActionModel : null
    readonly property bool targetChosen: target.selectedPath !== ""
    // The log handler's one entry, Export; it cannot be changed.
    property string actionText: ""
    property alias popups: transferPopups

    header.text: qsTr("T_Log_Export", "hd#Log Export")
    footerApplyButton.text: qsTr("T_Apply", "btn#Apply")
    footerApplyButton.enabled: targetChosen
    footerCancelButton.text: qsTr("T_Cancel", "btn#Cancel")
    onFooterApplyClicked: {
        if (!handler)
            return
        handler.datalocation = target.selectedPath
        controller.exportData(handler)
    }
    onFooterCancelClicked: if (mainStackView) mainStackView.clear()

    contentArea.model: ObjectModel {
        GenericTextReadOnlyControl {
            objectName: "logAction"
            x: 20
            width: root.width - 40
            title: qsTr("T_Action", "drodoti#Action")
            contentText: root.actionText
        }
        StorageLocationSelector {
            id: target
            objectName: "logTarget"
            x: 20
            width: root.width - 40
            folderOnly: true
            includeMtp: false
            captionText: qsTr("T_Target", "drodoti#Target")
            selectionBoxText: selectedPathName !== "" ? selectedPathName : qsTr("T_Select_Target", "Select Target")
        }
    }

    TransferPopups {
        id: transferPopups
        controller: root.controller
    }

    Component.onCompleted: {
        if (!handler)
            return
        handler.loadData()
        const entry = actions && actions.rowCount() > 0 ? actions.data(actions.index(0, 0)) : null
        actionText = entry && entry.value !== undefined ? String(entry.value) : ""
    }
}
