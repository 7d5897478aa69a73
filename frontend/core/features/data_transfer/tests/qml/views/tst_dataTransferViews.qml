import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import DataImportExportResult.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The data-transfer menu, the system backup page and the log export page over stand-in
// controllers in the registry.
Item {
    id: window
    width: 1024
    height: 600

    SubViewStack { id: stack; anchors.fill: parent }
    Component { id: menuPage; Item {} }

    FakeTransfer { id: fakeTransfer }
    FakeHandler { id: systemHandler }
    FakeHandler { id: logHandler }

    QtObject {
        id: fakeSession
        property var granted: ["Data Im/Export System Import"]
        function checkPermission(name) { return name === "" || granted.indexOf(name) >= 0 }
    }
    QtObject { id: fakeTrail; property bool enabled: false }
    QtObject { id: fakeUsers; property string currentUserUuid: "user-1" }
    QtObject {
        id: fakeApproval
        property var configured: []
        property int resets: 0
        property string operationName: ""
        property string operationDescription: ""
        property int currentLevel: 0
        property bool isProcessing: false
        property string errorMessage: ""
        property string username: ""
        property string password: ""
        signal approvalValidated(string approverUuid, string approverName, int approvalLevel, string username, string password)
        signal approvalFailed(string errorMessage)
        function configure(name, description, level, restricted, authorities) {
            operationName = name
            currentLevel = level
            configured = configured.concat([[name, level, restricted, authorities]])
        }
        function reset() { resets++ }
        function submitApproval() {}
    }
    ListModel {
        id: extensions
        ListElement { controlName: "Bufferset Im/Export"; componentFileName: "qrc:/nowhere/Buffers.qml"; objectName: "" }
    }

    TestCase {
        name: "DataTransferViews"
        when: windowShown

        function init() {
            systemHandler.dataActionModel = _testContext.listModel([{ "id": "IMPORT", "value": "Import" },
                                                                    { "id": "EXPORT", "value": "Export" }], 0)
            systemHandler.dataIntervalModel = _testContext.listModel(
                ["Daily", "Weekly", "Monthly", "Quaterly", "Yearly", "None"].map(function(v) { return { "id": v.toUpperCase(), "value": v } }), 4)
            systemHandler.datalocation = ""
            systemHandler.loads = 0
            logHandler.dataActionModel = _testContext.listModel([{ "id": "EXPORT", "value": "Export" }], 0)
            logHandler.datalocation = ""
            logHandler.loads = 0
            fakeTransfer.systemImportExport = systemHandler
            fakeTransfer.logExport = logHandler
            fakeTransfer.calls = []
            fakeTransfer.saveAnswer = true
            fakeSession.granted = ["Data Im/Export System Import"]
            fakeTrail.enabled = false
            fakeApproval.configured = []
            fakeApproval.resets = 0
            CoreControllers.dataTransfer = fakeTransfer
            CoreControllers.sessionManager = fakeSession
            CoreControllers.auditTrail = fakeTrail
            CoreControllers.userManagement = fakeUsers
            CoreControllers.approveCriticalOperation = fakeApproval
            stack.push(menuPage, {}, StackView.Immediate)
        }
        function cleanup() {
            stack.clear(StackView.Immediate)
            CoreControllers.dataTransfer = null
            CoreControllers.sessionManager = null
            CoreControllers.auditTrail = null
            CoreControllers.userManagement = null
            CoreControllers.approveCriticalOperation = null
            _testContext.setContextObject("_productDataTransferExtensions", null)
        }

        function push(file) {
            const view = stack.push("qrc:/core/features/data_transfer/qml/" + file,
                                    { "mainStackView": stack, "parentStackView": stack }, StackView.Immediate)
            verify(view, file)
            return view
        }
        function choose(view, name, path, listedName, locationName) {
            const selector = findChild(view, name)
            selector.selectedPath = path
            selector.selectedPathName = listedName
            selector.selectedLocationName = locationName || listedName
        }
        function selectAction(view, index) {
            systemHandler.dataActionModel.setSelectedIndex(index)
            view.actionIndex = index
        }

        function test_menuListsItsPagesThenTheProductsAndOpensTheBackup() {
            _testContext.setContextObject("_productDataTransferExtensions", extensions)
            const view = push("DataTransferMainView.qml")
            compare(view.subMenu, "Data import/export")
            const texts = ["System Backup", "Printout header", "Log Export", "Bufferset Im/Export"]
            compare(view.menuEntries.length, 4)
            for (let i = 0; i < 4; ++i)
                compare(view.menuEntries[i].controlName, texts[i])
            compare(view.menuEntries[3].permission, "")
            tryCompare(view.subMenuStackView, "status", Loader.Ready)
            compare(view.subMenuStackView.item.objectName, "systemBackupImportExportView")
            compare(systemHandler.loads, 1)
        }

        function test_importNeedsAFileAndThePermission() {
            const view = push("SubViews/SystemBackupImportExportView.qml")
            verify(findChild(view, "backupSource").visible)
            verify(!findChild(view, "backupTarget").visible)
            verify(!findChild(view, "backupInterval").visible)
            verify(!findChild(view, "startBackup").visible)
            verify(!view.footerApplyButton.enabled)
            choose(view, "backupSource", "/media/usb/stick1/System_Data_20261220_004500.json", "System_Data_20261220_004500.json")
            verify(view.footerApplyButton.enabled)

            fakeSession.granted = []
            view.apply()
            verify(view.permissionPopup.opened)
            compare(view.permissionPopup.message,
                    "You do not have access permission.\nMissing permission: Data Im/Export System Import")
            compare(String(view.permissionPopup.imageSource), String(AppStyle.iconPath.iconInfoSameSizeAsError))
            verify(!view.confirmation.opened)
            view.permissionPopup.close()

            fakeSession.granted = ["Data Im/Export System Import"]
            view.apply()
            verify(view.confirmation.opened)
            verify(view.confirmation.message.indexOf("System Database Import operation will halt") === 0)
            view.confirmation.cancelClicked()
            view.confirmation.close()
            compare(fakeTransfer.calls, [])
            view.apply()
            view.confirmation.okClicked()
            compare(fakeTransfer.calls, [["import", "/media/usb/stick1/System_Data_20261220_004500.json", false]])
        }

        function test_importWithTheTrailOnTakesTwoApprovals() {
            fakeTrail.enabled = true
            const view = push("SubViews/SystemBackupImportExportView.qml")
            choose(view, "backupSource", "/media/usb/stick1/System_Data_20261220_004500.json", "x")
            view.apply()
            view.confirmation.okClicked()
            compare(fakeApproval.configured.length, 1)
            compare(fakeApproval.configured[0][1], 1)
            compare(fakeApproval.configured[0][2], ["user-1"])
            compare(fakeApproval.configured[0][3], ["Data Im/Export System Import"])
            compare(stack.currentItem.objectName, "systemImportApproval")
            // Told as the controller tells it: the approval page closes itself, once.
            let firstApproval = stack.currentItem
            fakeApproval.approvalValidated("approver-1", "Ann", 1, "ann", "pw")
            tryVerify(function() { return fakeApproval.configured.length === 2 }, 5000)
            compare(fakeApproval.configured[1][1], 2)
            compare(fakeApproval.configured[1][2], ["user-1", "approver-1"])
            tryCompare(stack.currentItem, "objectName", "systemImportApproval")
            compare(stack.depth, 3)
            // As when the second approver types: the first page is gone by then.
            tryVerify(function() { return firstApproval.objectName === undefined }, 5000)
            compare(fakeTransfer.calls, [])
            fakeApproval.approvalValidated("approver-2", "Bob", 2, "bob", "pw")
            compare(fakeTransfer.calls, [["import", "/media/usb/stick1/System_Data_20261220_004500.json", false,
                                          ["approver-1", "approver-2"]]])
            compare(view.approverUuid, "")
            tryCompare(stack, "currentItem", view)
            compare(stack.depth, 2)
        }

        function test_cancelledApprovalSendsNothing() {
            fakeTrail.enabled = true
            const view = push("SubViews/SystemBackupImportExportView.qml")
            choose(view, "backupSource", "/media/usb/stick1/System_Data_20261220_004500.json", "x")
            view.apply()
            view.confirmation.okClicked()
            fakeApproval.approvalValidated("approver-1", "Ann", 1, "ann", "pw")
            tryVerify(function() { return fakeApproval.configured.length === 2 }, 5000)
            stack.currentItem.approvalCancelled()
            compare(fakeApproval.resets, 1)
            compare(view.approverUuid, "")
            compare(fakeTransfer.calls, [])
        }

        function test_exportSchedulesByNameAndStartsByPath() {
            const view = push("SubViews/SystemBackupImportExportView.qml")
            selectAction(view, 1)
            verify(findChild(view, "backupTarget").visible)
            verify(findChild(view, "backupInterval").visible)
            verify(findChild(view, "startBackup").visible)
            verify(!findChild(view, "startBackup").enabled)
            verify(!view.footerApplyButton.enabled)
            choose(view, "backupTarget", "/media/usb/stick1", "stick1", "USB")
            verify(view.footerApplyButton.enabled)
            view.intervalIndex = 1
            view.apply()
            compare(fakeTransfer.calls, [["save", "USB", 1]])
            verify(view.popups.info.opened)
            compare(view.popups.info.message, "scheduled 1")
            view.popups.info.close()
            fakeTransfer.saveAnswer = false
            view.apply()
            verify(view.popups.error.opened)
            compare(view.popups.error.message, "System Backup schedule failed")
            view.popups.error.close()

            fakeTransfer.calls = []
            findChild(view, "startBackup").clicked()
            compare(fakeTransfer.calls, [["export", "/media/usb/stick1"]])
        }

        function test_resultPopups_data() {
            return [
                { tag: "import successful", result: DataImportExportResult.ImportSuccessful, popup: "" },
                { tag: "export successful", result: DataImportExportResult.ExportSuccessul, popup: "info", text: "Export successful" },
                { tag: "invalid file", result: DataImportExportResult.InvalidFile, popup: "error", text: "Invalid file." },
                { tag: "tampered", result: DataImportExportResult.FileTampered, popup: "error", text: "File is tampered." },
                { tag: "with a reason", result: DataImportExportResult.InvalidFileContent, popup: "error",
                  text: "Unknown error occurred.\nwhy" },
            ]
        }
        function test_resultPopups(data) {
            const view = push("SubViews/SystemBackupImportExportView.qml")
            fakeTransfer.showBusyIndicator("Please wait. Import in progress")
            verify(view.popups.busy.opened)
            compare(view.popups.busy.message, "Please wait. Import in progress")
            fakeTransfer.closeBusyIndicator()
            verify(!view.popups.busy.opened)
            fakeTransfer.importExportFinished(data.result)
            compare(view.popups.info.opened, data.popup === "info")
            compare(view.popups.error.opened, data.popup === "error")
            if (data.popup !== "")
                compare((data.popup === "info" ? view.popups.info : view.popups.error).message, data.text)
        }

        function test_logExportShowsOnlyExportAndSendsThePath() {
            const view = push("SubViews/LogExportView.qml")
            compare(logHandler.loads, 1)
            compare(findChild(view, "logAction").contentText, "Export")
            verify(!view.footerApplyButton.enabled)
            choose(view, "logTarget", "/media/usb/stick1", "stick1")
            verify(view.footerApplyButton.enabled)
            view.footerApplyClicked()
            compare(fakeTransfer.calls, [["export", "/media/usb/stick1"]])
            fakeTransfer.importExportFinished(DataImportExportResult.ExportSuccessul)
            verify(view.popups.info.opened)
        }
    }
}
