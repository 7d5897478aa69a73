import QtQuick 2.15
import QtQml.Models 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The system backup: an export at once or on a schedule, or the system import with its
// confirmation and, while the audit trail is on, two approvals.
GenericSubViewAreaWindow {
    id: root
    objectName: "systemBackupImportExportView"

    readonly property var controller: CoreControllers.dataTransfer
    readonly property var handler: controller ? controller.systemImportExport : null
    readonly property var session: CoreControllers.sessionManager
    readonly property var approvalController: CoreControllers.approveCriticalOperation
    readonly property var actions: handler ? handler.dataActionModel : null
    readonly property var intervals: handler ? handler.dataIntervalModel : null
    property int actionIndex: actions ? actions.selectedIndex : 0
    property int intervalIndex: intervals ? intervals.selectedIndex : -1
    readonly property bool isImport: actionIndex === 0
    readonly property string importPermission: "Data Im/Export System Import"
    readonly property string importWarning: qsTr("T_System_Database_Import_Starting_Warning",
        "System Database Import operation will halt the current application. Please do not switch off the device during the import process. Do you want to continue?")
    readonly property bool sourceChosen: source.selectedPath !== "" && source.selectedPath !== source.placeholder
    readonly property bool targetChosen: target.selectedPath !== "" && target.selectedPathName !== ""
    property string approverUuid: ""
    property string approverName: ""
    property alias confirmation: confirmPopup
    property alias permissionPopup: permissionInfo
    property alias popups: transferPopups

    header.text: qsTr("T_System_Backup", "hd#System Backup")
    footerApplyButton.text: qsTr("T_Apply", "btn#Apply")
    footerApplyButton.enabled: isImport ? sourceChosen : targetChosen
    footerCancelButton.text: qsTr("T_Cancel", "btn#Cancel")
    onFooterApplyClicked: apply()
    onFooterCancelClicked: leave()

    function entriesOf(model) {
        const entries = []
        for (let i = 0; model && i < model.rowCount(); ++i)
            entries.push(model.data(model.index(i, 0)))
        return entries
    }
    function leave() {
        if (mainStackView)
            mainStackView.clear()
    }
    function apply() {
        if (!handler)
            return
        if (intervals && intervalIndex >= 0)
            intervals.setSelectedIndex(intervalIndex)
        if (isImport) {
            handler.datalocation = source.selectedPath
            if (session && !session.checkPermission(importPermission)) {
                permissionInfo.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError,
                    qsTr("T_You_do_not_have_access_permission_Missing_permission_Data_Im_Export_System_Import",
                         "You do not have access permission.\nMissing permission: Data Im/Export System Import"))
                return
            }
            confirmPopup.openPopup(AppStyle.iconPath.iconError, importWarning)
        } else {
            // The scheduler finds the target by its location name ("USB" for any drive).
            handler.datalocation = target.selectedLocationName
            if (controller.saveConfig(handler))
                transferPopups.showInfo(controller.scheduledMessage(handler))
            else
                transferPopups.showError(qsTr("T_System_backup_config_scheduled_failed", "System Backup schedule failed"))
        }
    }
    function startBackup() {
        if (!handler || !controller)
            return
        handler.datalocation = target.selectedPath
        controller.exportData(handler)
    }
    function currentUserUuid() {
        const users = CoreControllers.userManagement
        return users && users.currentUserUuid ? users.currentUserUuid : ""
    }
    function startImport() {
        const trail = CoreControllers.auditTrail
        if (trail && trail.enabled && approvalController)
            requestApproval(1)
        else
            controller.importData(handler, false)
    }
    function requestApproval(level) {
        const restricted = []
        if (currentUserUuid() !== "")
            restricted.push(currentUserUuid())
        if (level === 2 && approverUuid !== "")
            restricted.push(approverUuid)
        approvalController.configure(qsTr("T_System_Database_Import", "btnbar#System database import"), importWarning, level,
                                     restricted, [importPermission])
        if (mainStackView)
            mainStackView.push(approvalPage, { "controller": approvalController, "parentStackView": mainStackView })
    }
    function forgetApprover() {
        approverUuid = ""
        approverName = ""
    }
    function onApproved(uuid, name, level) {
        if (level === 1) {
            approverUuid = uuid
            approverName = name
            // The approval page closes itself once it has told its approval.
            secondLevel.start()
        } else {
            const approvers = [approverUuid, uuid]
            forgetApprover()
            controller.importData(handler, false, approvers)
        }
    }
    function onApprovalCancelled() {
        forgetApprover()
        if (approvalController)
            approvalController.reset()
    }

    Timer {
        id: secondLevel
        interval: 100
        onTriggered: root.requestApproval(2)
    }

    Component {
        id: approvalPage
        ApproveCriticalOperation {
            objectName: "systemImportApproval"
            onApprovalValidated: root.onApproved(approverUuid, approverName, approvalLevel)
            onApprovalCancelled: root.onApprovalCancelled()
        }
    }

    contentArea.model: ObjectModel {
        GenericSelectionControl {
            id: action
            objectName: "backupAction"
            x: 20
            width: root.width - 40
            titleText: qsTr("T_Action", "drodoti#Action")
            captionText: titleText
            dataModel: root.entriesOf(root.actions)
            selectedItemIndex: root.actionIndex
            selectionBoxText: dataModel[root.actionIndex] ? String(dataModel[root.actionIndex].value) : ""
            selectionPopup.fnGetterForToListRoleFromModel: function(entry) { return entry && entry.value !== undefined ? String(entry.value) : "" }
            onSelectionBoxClicked: dataModel = root.entriesOf(root.actions)
            onSelectedItemIndexChanged: {
                if (root.actions && selectedItemIndex >= 0 && selectedItemIndex !== root.actions.selectedIndex)
                    root.actions.setSelectedIndex(selectedItemIndex)
                root.actionIndex = root.actions ? root.actions.selectedIndex : selectedItemIndex
            }
        }
        GenericSelectionControl {
            id: interval
            objectName: "backupInterval"
            x: 20
            width: root.width - 40
            visible: !root.isImport
            height: visible ? implicitHeight : 0
            titleText: qsTr("T_Interval", "drodoti#Interval")
            captionText: titleText
            dataModel: root.entriesOf(root.intervals)
            selectedItemIndex: root.intervalIndex
            selectionBoxText: dataModel[root.intervalIndex] ? String(dataModel[root.intervalIndex].value)
                                                            : qsTr("T_Select_Interval", "Select Interval")
            selectionPopup.fnGetterForToListRoleFromModel: function(entry) { return entry && entry.value !== undefined ? String(entry.value) : "" }
            onSelectionBoxClicked: dataModel = root.entriesOf(root.intervals)
            onSelectedItemIndexChanged: if (selectedItemIndex >= 0) root.intervalIndex = selectedItemIndex
        }
        StorageLocationSelector {
            id: source
            objectName: "backupSource"
            readonly property string placeholder: qsTr("T_Select_Source", "Select Source")
            x: 20
            width: root.width - 40
            visible: root.isImport
            height: visible ? implicitHeight : 0
            folderOnly: false
            filePattern: "^System_Data_\\d{8}_\\d{6}\\.json$"
            captionText: qsTr("T_Source", "drodoti#Source")
            selectionBoxText: selectedPath !== "" ? selectedPathName : placeholder
        }
        StorageLocationSelector {
            id: target
            objectName: "backupTarget"
            x: 20
            width: root.width - 40
            visible: !root.isImport
            height: visible ? implicitHeight : 0
            folderOnly: true
            includeMtp: false
            captionText: qsTr("T_Target", "drodoti#Target")
            selectionBoxText: selectedPathName !== "" ? selectedPathName : qsTr("T_Select_Target", "Select Target")
        }
    }

    GenericSubViewFooterHighlightableButton {
        id: startBackupButton
        objectName: "startBackup"
        visible: !root.isImport
        enabled: root.targetChosen
        anchors.right: root.footer.left
        anchors.rightMargin: 20
        anchors.verticalCenter: root.footer.verticalCenter
        text: qsTr("T_Start_Backup", "btnbar#Start Backup")
        onClicked: root.startBackup()
    }

    ConfirmationPopup {
        id: confirmPopup
        objectName: "importConfirmation"
        onOkClicked: root.startImport()
    }
    ConfirmationPopup {
        id: permissionInfo
        objectName: "importPermissionInfo"
        hideCancelButton: true
    }
    TransferPopups {
        id: transferPopups
        controller: root.controller
        silentImportSuccess: true
    }

    Component.onCompleted: {
        if (handler)
            handler.loadData()
        actionIndex = actions ? Math.max(actions.selectedIndex, 0) : 0
        intervalIndex = intervals ? intervals.selectedIndex : -1
    }
}
