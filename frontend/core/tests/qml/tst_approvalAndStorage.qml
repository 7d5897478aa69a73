import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import Korvane.Core 1.0
import "qrc:/core/components"

// The two-level approval and the multiple storage choice over fake controllers.
Item {
    id: window
    width: 1024
    height: 600

    QtObject {
        id: fakeApproval
        property int currentLevel: 2
        property string operationName: ""
        property string username: ""
        property string password: ""
        property bool isProcessing: false
        property string errorMessage: ""
        property int resets: 0
        signal approvalValidated(string approverUuid, string approverName, int approvalLevel, string username, string password)
        function submitApproval() { approvalValidated("u-1", "Ann", currentLevel, username, password) }
        function reset() { resets++ }
    }

    // Refuses like the real controller: the reason shown, the typed password cleared.
    QtObject {
        id: refusingApproval
        property int currentLevel: 1
        property string username: ""
        property string password: ""
        property bool isProcessing: false
        property string errorMessage: ""
        signal approvalFailed(string errorMessage)
        function submitApproval() {
            password = ""
            errorMessage = "This user is locked and cannot approve."
            approvalFailed(errorMessage)
        }
        function reset() {}
    }

    QtObject {
        id: fakePicker
        property bool multiSelect: false
        property string persistenceKey: ""
        property string filePattern: ""
        property bool folderOnly: true
        property bool navigationAllowed: true
        property bool isFileSelected: false
        property bool busy: false
        property string currentPath: ""
        property var locations: null
        property var selectionModel: GenericMultiSelectListModel {}
        property int saves: 0
        property var included: []
        function includeRemovableStorageLocations(on) { included = included.concat(["usb:" + on]) }
        function includeNetworkStorageLocations(on) { included = included.concat(["network:" + on]) }
        function includeMtpStorageLocations(on) { included = included.concat(["mtp:" + on]) }
        function refresh() { selectionModel.setItemList(["USB", "NAS"]); selectionModel.setItemSelected(1, false) }
        function getSelectedMountPaths() {
            const paths = []
            if (selectionModel.getChecked(0)) paths.push("/media/usb0")
            if (selectionModel.getChecked(1)) paths.push("/mnt/nas")
            return paths
        }
        function saveSelectionsToSettings() { saves++ }
        function cancel() {}
    }

    Component {
        id: approvalComponent
        ApproveCriticalOperation { width: 1000; height: 500; controller: fakeApproval }
    }
    Component {
        id: refusingComponent
        ApproveCriticalOperation { width: 1000; height: 500; controller: refusingApproval }
    }
    Component {
        id: storageComponent
        StorageLocationSelector { mode: StorageLocationSelector.MultiSelect; persistenceKey: "export"; includeMtp: false }
    }

    Component {
        id: stickTargets
        StorageLocationSelector {
            width: 900
            mode: StorageLocationSelector.MultiSelect
            persistenceKey: "stickTargets"
            includeNetwork: false
            includeMtp: false
        }
    }

    Component {
        id: fileSource
        StorageLocationSelector {
            width: 900
            folderOnly: false
            filePattern: "report_[0-9]\\.json"
            includeNetwork: false
            includeMtp: false
        }
    }

    SignalSpy { id: validatedSpy; signalName: "approvalValidated" }

    TestCase {
        name: "ApprovalAndStorage"
        when: windowShown

        function cleanup() { CoreControllers.locationPicker = null }

        function test_approvalNeedsBothFields() {
            const view = createTemporaryObject(approvalComponent, window)
            validatedSpy.target = view
            verify(!view.approveButton.enabled)
            view.userNameField.contentText = "ann"
            verify(!view.approveButton.enabled)
            view.passwordField.contentText = "secret"
            verify(view.approveButton.enabled)
            fakeApproval.isProcessing = true
            verify(!view.approveButton.enabled)
            fakeApproval.isProcessing = false
            fakeApproval.username = "ann"
            fakeApproval.password = "secret"
            mouseClick(view.approveButton)
            compare(validatedSpy.count, 1)
            compare(validatedSpy.signalArguments[0][2], 2)
            compare(validatedSpy.signalArguments[0][4], "secret")
            compare(view.passwordField.getText(), "", "the view keeps no password")
        }

        // The prompt, its level and the buttons in German; back in English with the language.
        function test_approvalInGerman() {
            fakeApproval.operationName = "Import Systemdatenbank"
            const view = createTemporaryObject(approvalComponent, window)
            const prompt = findChild(view, "approvalPrompt")
            verify(_catalogue.use("de_DE"))
            compare(prompt.text, "Anmeldedaten eingeben, um den Vorgang \u201EImport Systemdatenbank\u201C in der zweiten Stufe freizugeben")
            compare(view.approveButton.text, "Freigeben")
            compare(view.header.text, "Freigabe 2. Stufe")
            fakeApproval.currentLevel = 1
            compare(prompt.text, "Anmeldedaten eingeben, um den Vorgang \u201EImport Systemdatenbank\u201C in der ersten Stufe freizugeben")
            verify(_catalogue.use("en_US"))
            compare(prompt.text, "Enter credentials to approve Import Systemdatenbank in first level")
            fakeApproval.currentLevel = 2
            fakeApproval.operationName = ""
        }

        // The fields are typed through their popup, which replaces their bindings: after a refusal
        // the cleared password shows and typing it again enables Approve.
        function test_aRefusalLeavesThePageUsable() {
            const view = createTemporaryObject(refusingComponent, window)
            view.userNameField.textInputBox.text = "locked"
            view.passwordField.textInputBox.text = "secret"
            compare(refusingApproval.password, "secret")
            verify(view.approveButton.enabled)
            mouseClick(view.approveButton)
            const error = findChild(view, "approvalError")
            verify(error.visible)
            compare(error.text, "This user is locked and cannot approve.")
            compare(view.passwordField.getText(), "")
            verify(!view.approveButton.enabled)
            view.userNameField.textInputBox.text = "other"
            view.passwordField.textInputBox.text = "secret"
            compare(refusingApproval.username, "other")
            compare(refusingApproval.password, "secret")
            verify(view.approveButton.enabled)
        }

        function test_cancelResetsTheController() {
            const view = createTemporaryObject(approvalComponent, window)
            const before = fakeApproval.resets
            mouseClick(view.cancelButton)
            compare(fakeApproval.resets, before + 1)
        }

        function test_multipleChoiceReadsAndSavesTheSelection() {
            CoreControllers.locationPicker = fakePicker
            const selector = createTemporaryObject(storageComponent, window)
            compare(fakePicker.multiSelect, true)
            compare(fakePicker.folderOnly, true)
            compare(fakePicker.navigationAllowed, false)
            compare(fakePicker.persistenceKey, "export")
            verify(fakePicker.included.indexOf("mtp:false") >= 0)
            compare(selector.selectedPaths, ["/media/usb0"])
            selector.check(1, true)
            compare(selector.selectedPaths, ["/media/usb0", "/mnt/nas"])
            compare(fakePicker.saves, 1)
        }

        // Picking a file with the real picker: the tapped row is highlighted, also the file once the
        // listing has found it, and the highlight goes when a new listing replaces the rows.
        function test_tappedRowIsHighlighted() {
            const stick = _stickSources.driveWithFiles(["report_1.json", "report_2.json"])
            _stickSources.setDrives([["STICK", stick]])
            CoreControllers.locationPicker = _stickPicker
            const selector = createTemporaryObject(fileSource, window)
            mouseClick(findChild(selector, "storageSelectionBox"))
            const popup = selector.selectionPopup
            tryCompare(popup, "opened", true)
            const row = function(i) { return popup.listView.itemAtIndex(i) }
            tryVerify(function() { return row(0) !== null })
            mouseClick(row(0))
            tryCompare(_stickPicker, "currentPath", stick)
            tryVerify(function() { return popup.listView.count === 2 && row(1) !== null })
            verify(!row(0).highlighted && !row(1).highlighted, "a new listing has no chosen row")
            mouseClick(row(1))
            tryCompare(_stickPicker, "isFileSelected", true)
            verify(row(1).highlighted)
            verify(!row(0).highlighted)
            verify(popup.applyButton.enabled)
            popup.close()
        }

        // The real picker over two drives: each row and the box name the drive, a tap on the only
        // chosen drive keeps it, and it can be left once another is chosen; the choice comes back.
        function test_drivesNamedAndTheChosenOneStays() {
            _stickSources.setDrives([["USBSTICK", "/media/u/USBSTICK"], ["STICK2", "/media/u/STICK2"]])
            CoreControllers.locationPicker = _stickPicker
            let selector = createTemporaryObject(stickTargets, window)
            _stickPicker.deselectAll()
            selector.readSelection()
            const box = findChild(selector, "storageSelectionBox")
            mouseClick(box)
            const popup = selector.selectionPopup
            tryCompare(popup, "opened", true)
            const row = function(i) { return popup.listView.itemAtIndex(i) }
            compare([row(0).text, row(1).text], ["USBSTICK", "STICK2"])

            mouseClick(row(0).indicator)
            compare(selector.selectedNames, ["USBSTICK"])
            compare(box.text, "USBSTICK")
            for (let tap = 0; tap < 2; ++tap) {
                mouseClick(row(0).indicator)
                compare(selector.selectedPaths, ["/media/u/USBSTICK"])
                verify(row(0).indicator.checked, "the shown box follows the choice")
            }
            mouseClick(row(1).indicator)
            mouseClick(row(0).indicator)
            compare(selector.selectedPaths, ["/media/u/STICK2"])
            compare(box.text, "STICK2")
            verify(!row(0).indicator.checked)
            popup.close()

            selector.destroy()
            selector = createTemporaryObject(stickTargets, window)
            compare(selector.selectedNames, ["STICK2"])
            compare(findChild(selector, "storageSelectionBox").text, "STICK2")
        }
    }
}
