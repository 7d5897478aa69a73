import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import DataImportExportResult.enum 1.0
import "../support"

// The buffer-set import/export page over the real handler and a stand-in data-transfer
// controller in "_dataImportExport".
PhBufferTestBed {
    id: bed

    // Records the calls and answers each transfer with `result`.
    QtObject {
        id: transfer
        property var calls: []
        signal showBusyIndicator(string message)
        signal closeBusyIndicator()
        signal importExportFinished(int result)
        function importData(handler, overwrite) {
            calls = calls.concat([["import", handler.datalocation, overwrite === true]])
        }
        function exportData(handler) { calls = calls.concat([["export", handler.datalocation]]) }
        function getErrorMessage(result) { return "result " + result }
        function finishedMessage(result) { return getErrorMessage(result) + (result === 4 ? "\nwhy" : "") }
    }

    TestCase {
        name: "BuffersetImportExport"
        when: windowShown

        function init() {
            bed.reset()
            transfer.calls = []
            _context.set("_dataImportExport", transfer)
        }
        function cleanup() {
            tryCompare(bed.stack, "busy", false)
            bed.uninstall()
            _context.set("_dataImportExport", null)
        }
        function openPage() {
            bed.stack.push(Qt.createComponent("qrc:/tessaro/qml/DataTransfer/SubViews/BuffersetImportExportView.qml"),
                           { "mainStackView": bed.stack }, StackView.Immediate)
            return bed.stack.currentItem
        }

        function test_theExtensionListNamesThePage() {
            const extensions = Qt.createComponent("qrc:/tessaro/qml/Extensions/DataTransferExtensions.qml").createObject(bed)
            compare(extensions.count, 1)
            compare(extensions.get(0).controlName, "Bufferset Im/Export")
            compare(extensions.get(0).componentFileName, "qrc:/tessaro/qml/DataTransfer/SubViews/BuffersetImportExportView.qml")
            compare(extensions.get(0).objectName, "")
            extensions.destroy()
        }

        // Import needs a chosen file; Export a folder and a ticked set.
        function test_applyRules() {
            const page = openPage()
            compare(page.objectName, "buffersetImportExportView")
            compare(page.actionSelection.selectionBoxText, "Import")
            verify(page.isImport)
            verify(!page.footerApplyButton.enabled)
            page.sourceSelector.selectedPath = "/media/usb/Bufferset_Data_20261220_010203.json"
            page.sourceSelector.selectedPathName = "Bufferset_Data_20261220_010203.json"
            verify(page.footerApplyButton.enabled)
            mouseClick(page.footerApplyButton)
            compare(transfer.calls, [["import", "/media/usb/Bufferset_Data_20261220_010203.json", false]])

            page.actionSelection.selectedItemIndex = 1
            verify(!page.isImport)
            verify(!page.footerApplyButton.enabled)
            page.targetSelector.selectedPath = "/media/usb"
            page.targetSelector.selectedPathName = "usb"
            compare(page.exports.rowCount(), 2)  // the own sets A-own and b-own
            verify(!page.footerApplyButton.enabled)
            page.exports.setItemSelected(1, true)
            compare(page.tickedCount, 1)
            verify(page.footerApplyButton.enabled)
            mouseClick(page.footerApplyButton)
            compare(transfer.calls[1], ["export", "/media/usb"])
            compare(_bufferImportExport.dataExports.getSelectedItems(), ["b-own"])
        }

        // A duplicate asks; Agree imports the same file again with overwrite.
        function test_duplicateAgreeOverwrites() {
            const page = openPage()
            page.sourceSelector.selectedPath = "/media/usb/Bufferset_Data_20261220_010203.json"
            mouseClick(page.footerApplyButton)
            transfer.importExportFinished(DataImportExportResult.DuplicateRecord)
            verify(page.overwritePopup.opened)
            compare(page.overwritePopup.okButton.text, "Agree")
            verify(page.overwritePopup.message.indexOf("Do you want to overwrite the existing Buffer/Bufferset(s)?") > 0)
            page.overwritePopup.okClicked()
            compare(transfer.calls[1], ["import", "/media/usb/Bufferset_Data_20261220_010203.json", true])
            compare(_phBackend.calls("GetAllPhBuffers"), 0)
        }

        // Only a successful import reads the pH lists again; every result is shown with its text and
        // the reason the controller gives for it.
        function test_resultsAndReloads_data() {
            return [
                { tag: "imported", result: DataImportExportResult.ImportSuccessful, info: true, reloads: 1 },
                { tag: "exported", result: DataImportExportResult.ExportSuccessul, info: true, reloads: 0 },
                { tag: "no error", result: DataImportExportResult.NoError, info: true, reloads: 0 },
                { tag: "tampered", result: DataImportExportResult.FileTampered, info: false, reloads: 0 },
                { tag: "refused with a reason", result: DataImportExportResult.InvalidFileContent, info: false,
                  reloads: 0, message: "result 4\nwhy" }
            ]
        }
        function test_resultsAndReloads(data) {
            const page = openPage()
            transfer.showBusyIndicator("Please wait")
            verify(page.busyPopup.opened)
            transfer.closeBusyIndicator()
            transfer.importExportFinished(data.result)
            compare(_phBackend.calls("GetAllPhBuffers"), data.reloads)
            compare(_phBackend.calls("GetAllPhBuffersets"), data.reloads)
            const popup = data.info ? page.infoPopup : page.errorPopup
            verify(popup.opened)
            compare(popup.message, data.message !== undefined ? data.message : "result " + data.result)
            popup.close()
        }

        function test_cancelLeaves() {
            const page = openPage()
            mouseClick(page.footerCancelButton)
            tryCompare(bed.stack, "depth", 0)
        }
    }
}
