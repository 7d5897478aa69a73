import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "../support"

// The buffer and buffer-set lists and editors and the pH settings page over the real controller
// and an in-memory pH calibration service.
PhBufferTestBed {
    id: bed

    TestCase {
        name: "PhBufferPages"
        when: windowShown

        function init() { bed.reset() }
        function cleanup() {
            tryCompare(bed.stack, "busy", false)
            bed.uninstall()
        }
        function child(parent, name) {
            const item = findChild(parent, name)
            verify(item, name)
            return item
        }
        function editorOf(list) {
            tryCompare(list.stack, "depth", 2)
            tryCompare(list.stack, "busy", false)
            return list.stack.currentItem
        }
        // Taps a row's button once the list shows alone.
        function tapRow(list, name) {
            tryCompare(list.stack, "depth", 1)
            tryCompare(list.stack, "busy", false)
            mouseClick(child(list, name))
        }
        function toggle(switchItem) { mouseClick(switchItem, switchItem.width - 40, switchItem.height / 2) }

        // Predefined buffers first, then own ones; each row's pH; delete asks first and a buffer
        // of an active set is refused with its popup.
        function test_bufferListSortsAndDeletes() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            compare(list.objectName, "phCalibrationBufferListView")
            const names = bed.column(list.sortedBuffers, "name")
            compare(names.length, 8)
            compare(bed.column(list.sortedBuffers, "isSys").map(String), ["true", "true", "true", "false", "false", "false", "false", "false"])
            compare(names.slice(0, 3), ["pH 10.01", "pH 4.01", "pH 7.00"])
            verify(names.indexOf("Nine") < names.indexOf("Zeta 12"))
            compare(list.listWindow.header.text, "Create / edit own buffer")
            verify(!child(list, "deleteBuffer_pH 4.01").visible)

            mouseClick(child(list, "deleteBuffer_Nine"))
            verify(list.deletePopup.opened)
            compare(list.deletePopup.message, "Do you really want to delete buffer Nine?")
            list.deletePopup.cancelClicked()
            compare(_phBackend.calls("DeletePhBuffer"), 0)

            mouseClick(child(list, "deleteBuffer_Own 5"))
            list.deletePopup.okClicked()
            compare(_phBackend.calls("DeletePhBuffer"), 0)
            verify(list.errorPopup.opened)
            compare(list.errorPopup.message, "This buffer is still referenced in at least one bufferset!")
            list.errorPopup.close()
            tryCompare(list.errorPopup, "visible", false)

            mouseClick(child(list, "deleteBuffer_Spare 8"))
            list.deletePopup.okClicked()
            compare(_phBackend.lastDeleted(), "spare")
            compare(list.sortedBuffers.count, 7)
        }

        // Create: 25 °C chosen, the rows sent, "Buffer created!" and the new row highlighted.
        function test_bufferEditorCreates() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            mouseClick(list.listWindow.header.addButton)
            const page = editorOf(list)
            compare(page.objectName, "phCalibrationCreateEditBuffer")
            compare(page.header.text, "Create buffer")
            compare(page.refTempSelection.selectedItemIndex, 1)
            verify(page.header.addButton.visible)
            page.nameField.contentText = "E2E 4.00"
            child(page, "phBufferTemp_0").contentText = "20"
            child(page, "phBufferValue_0").contentText = "4.00"
            child(page, "phBufferTemp_1").contentText = "25"
            child(page, "phBufferValue_1").contentText = "4.01"
            child(page, "phBufferTemp_2").contentText = "30"
            child(page, "phBufferValue_2").contentText = "4.02"
            mouseClick(child(page, "phBufferApply"))
            compare(_phBackend.lastBuffer().name, "E2E 4.00")
            compare(_phBackend.lastBuffer().reference, 1)
            verify(page.messagePopup.opened)
            compare(page.messagePopup.message, "Buffer created!")
            page.messagePopup.close()
            tryCompare(list.stack, "depth", 1)
            const row = bed.column(list.sortedBuffers, "name").indexOf("E2E 4.00")
            verify(row > 0)
            compare(list.listWindow.contentArea.currentIndex, row)
        }

        // An empty name, or one that another buffer has in any letter case, is refused before
        // anything is sent.
        function test_bufferEditorNameClash() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            mouseClick(list.listWindow.header.addButton)
            const page = editorOf(list)
            page.nameField.contentText = "nine"
            mouseClick(child(page, "phBufferApply"))
            compare(_phBackend.calls("CreatePhBuffer"), 0)
            compare(page.nameField.validationErrorMessage, "Name already exists")
            verify(page.nameField.errorShown)
            // An empty name is marked, with every empty field, and shown at the top.
            page.nameField.contentText = ""
            mouseClick(child(page, "phBufferApply"))
            compare(page.nameField.validationErrorMessage, "Input is empty")
            verify(page.nameField.errorShown)
            verify(child(page, "phBufferValue_0").errorShown)
            verify(page.contentArea.atYBeginning)
            mouseClick(child(page, "phBufferCancel"))
            tryCompare(list.stack, "depth", 1)
        }

        // Two rows at one temperature text: both are marked, nothing is sent.
        function test_bufferEditorMarksEveryDuplicate() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            mouseClick(list.listWindow.header.addButton)
            const page = editorOf(list)
            page.nameField.contentText = "Twice 25"
            const rows = [["20", "4.00"], ["25", "4.01"], ["25.0", "4.02"]]
            for (let i = 0; i < rows.length; ++i) {
                child(page, "phBufferTemp_" + i).contentText = rows[i][0]
                child(page, "phBufferValue_" + i).contentText = rows[i][1]
            }
            mouseClick(child(page, "phBufferApply"))
            compare(_phBackend.calls("CreatePhBuffer"), 0)
            compare(page.messagePopup.message, "There is a duplicate temperature value!")
            compare(child(page, "phBufferTemp_0").validationErrorMessage, "")
            verify(!child(page, "phBufferTemp_0").errorShown)
            for (let row = 1; row < 3; ++row) {
                compare(child(page, "phBufferTemp_" + row).validationErrorMessage, "Duplicate temperature!")
                verify(child(page, "phBufferTemp_" + row).errorShown)
            }
            page.messagePopup.close()
            mouseClick(child(page, "phBufferCancel"))
            tryCompare(list.stack, "depth", 1)
        }

        // The page's answer to each state of the editor.
        function test_bufferEditorStates_data() {
            return [
                { tag: "created", state: 0, text: "Buffer created!", closes: true },
                { tag: "reference", state: 1, text: "One buffer point need to be at 25 °C!" },
                { tag: "temperature", state: 2, text: "Invalid temperature value for one or more buffer points!" },
                { tag: "pH", state: 3, text: "Invalid pH value for one or more buffer points!" },
                { tag: "name", state: 4, text: "Invalid name set for buffer!" },
                { tag: "create failed", state: 5, text: "Create buffer failed!" },
                { tag: "updated", state: 6, text: "Buffer updated!", closes: true },
                { tag: "update failed", state: 7, text: "Update buffer failed!" },
                { tag: "duplicate", state: 8, text: "There is a duplicate temperature value!" },
                { tag: "exists", state: 9, text: "Create buffer failed, buffer already exists!" },
                { tag: "white space", state: 12, text: "No white space at start or end and more than one in a row" },
                { tag: "no changes", state: 13, text: "", closes: true },
                { tag: "deleted", state: 10, text: "" }
            ]
        }
        function test_bufferEditorStates(data) {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            mouseClick(list.listWindow.header.addButton)
            const page = editorOf(list)
            page.onState(data.state, 0)
            compare(page.messagePopup.opened, data.text !== "")
            if (data.text !== "")
                compare(page.messagePopup.message, data.text)
            page.messagePopup.close()
            tryCompare(list.stack, "depth", data.closes ? 1 : 2)
        }

        // A predefined buffer: read-only rows by temperature, its version, only Back.
        function test_bufferInfoIsReadOnly() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            mouseClick(child(list, "openBuffer_pH 4.01"))
            const page = editorOf(list)
            compare(page.header.text, "Buffer information")
            verify(!page.header.addButton.visible)
            verify(!child(page, "phBufferApply").visible)
            compare(child(page, "phBufferCancel").text, "Back")
            verify(!page.nameField.enabled)
            compare(page.nameField.contentText, "pH 4.01")
            compare(child(page, "phBufferTemp_0").contentText, "20")
            verify(!child(page, "phBufferTemp_0").enabled)
            compare(child(page, "phBufferVersion").contentText, "V1")
            compare(page.refTempSelection.selectedItemIndex, 1)
            verify(!child(page, "phBufferRemove_0").visible)
            mouseClick(child(page, "phBufferCancel"))
            tryCompare(list.stack, "depth", 1)
        }

        // An own buffer saved unchanged closes without a request; a change is sent as an update.
        function test_bufferEditSavesOrCloses() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            tapRow(list, "openBuffer_Own 5")
            let page = editorOf(list)
            compare(page.header.text, "Edit buffer")
            compare(child(page, "phBufferApply").text, "Save")
            mouseClick(child(page, "phBufferApply"))
            tryCompare(list.stack, "depth", 1)
            compare(_phBackend.calls("UpdatePhBuffer"), 0)
            // Create after it starts empty.
            tryCompare(list.stack, "busy", false)
            mouseClick(list.listWindow.header.addButton)
            page = editorOf(list)
            compare(page.header.text, "Create buffer")
            compare(page.nameField.contentText, "")
            compare(child(page, "phBufferValue_0").contentText, "")
            mouseClick(child(page, "phBufferCancel"))

            tapRow(list, "openBuffer_Own 5")
            page = editorOf(list)
            child(page, "phBufferValue_0").contentText = "5.05"
            mouseClick(child(page, "phBufferApply"))
            compare(_phBackend.calls("UpdatePhBuffer"), 1)
            compare(_phBackend.lastBuffer().uuid, "own5")
            compare(page.messagePopup.message, "Buffer updated!")
        }

        // A buffer stored under a name longer than the name field takes keeps it whole through an
        // edit of one of its points.
        function test_bufferEditKeepsALongStoredName() {
            const longName = "N".repeat(2500)
            bed.controller = _phBackend.reset(longName)
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            tapRow(list, "openBuffer_" + longName)
            const page = editorOf(list)
            verify(page.nameField.contentText.length < longName.length)
            child(page, "phBufferValue_0").contentText = "9.05"
            mouseClick(child(page, "phBufferApply"))
            compare(_phBackend.calls("UpdatePhBuffer"), 1)
            compare(_phBackend.lastBuffer().uuid, "own9")
            compare(_phBackend.lastBuffer().name.length, longName.length)
            compare(_phBackend.lastBuffer().name, longName)
            compare(page.messagePopup.message, "Buffer updated!")
        }

        // Predefined sets first; four members by pH, then "...", nothing for the sixth; deleting
        // the set of the pH setting is refused with its popup.
        function test_buffersetListSortsAndDeletes() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBuffersetListView.qml")
            compare(list.objectName, "phCalibrationBuffersetListView")
            compare(bed.column(list.sortedSets, "name"), ["DIN", "TEC", "A-own", "b-own"])
            compare(list.listWindow.header.text, "Create / edit own bufferset")
            const members = child(list, "buffersetMembers_A-own")
            const shown = []
            for (let i = 0; i < members.children.length; ++i)
                if (members.children[i].visible && members.children[i].text !== undefined)
                    shown.push(members.children[i].text)
            compare(shown, ["pH 2.000", "pH 4.010", "pH 5.000", "pH 7.000", "..."])
            verify(!child(list, "deleteBufferset_TEC").visible)

            mouseClick(child(list, "deleteBufferset_b-own"))
            compare(list.deletePopup.message, "Do you really want to delete buffer set b-own?")
            list.deletePopup.okClicked()
            compare(_phBackend.calls("DeletePhBufferset"), 0)
            verify(list.errorPopup.opened)
            compare(list.errorPopup.message,
                    "This bufferset is still being referenced with the current calibration settings!")
            list.errorPopup.close()
            tryCompare(list.errorPopup, "visible", false)

            mouseClick(child(list, "deleteBufferset_A-own"))
            list.deletePopup.okClicked()
            compare(_phBackend.lastDeleted(), "aown")
            compare(bed.column(list.sortedSets, "name"), ["DIN", "TEC", "b-own"])
        }

        // Create lists every buffer and sends the ticked ones; Edit starts with the members ticked
        // and closes unchanged; Info lists only the members, greyed.
        function test_buffersetEditorModes() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBuffersetListView.qml")
            mouseClick(list.listWindow.header.addButton)
            let page = editorOf(list)
            compare(page.header.text, "Create bufferset")
            verify(page.nameField.enabled)
            compare(page.contentArea.count, 8)
            page.nameField.contentText = "Mine"
            mouseClick(child(page, "phBuffersetMember_pH 4.01"))
            mouseClick(child(page, "phBuffersetMember_pH 7.00"))
            mouseClick(child(page, "phBuffersetApply"))
            compare(_phBackend.lastBufferset().name, "Mine")
            compare(_phBackend.lastBufferset().members, ["sys4-v1", "sys7-v1"])
            compare(page.messagePopup.message, "Bufferset created!")
            page.messagePopup.close()
            tryCompare(list.stack, "depth", 1)
            compare(list.listWindow.contentArea.currentIndex, bed.column(list.sortedSets, "name").indexOf("Mine"))

            tapRow(list, "openBufferset_b-own")
            page = editorOf(list)
            compare(page.header.text, "Edit bufferset")
            verify(!page.nameField.enabled)
            compare(child(page, "phBuffersetVersion").contentText, "V1")
            verify(child(page, "phBuffersetMember_Own 5").checked)
            verify(!child(page, "phBuffersetMember_pH 4.01").checked)
            mouseClick(child(page, "phBuffersetApply"))
            tryCompare(list.stack, "depth", 1)
            compare(_phBackend.calls("UpdatePhBufferset"), 0)
            // Create after it starts empty.
            tryCompare(list.stack, "busy", false)
            mouseClick(list.listWindow.header.addButton)
            page = editorOf(list)
            compare(page.header.text, "Create bufferset")
            compare(page.nameField.contentText, "")
            verify(!child(page, "phBuffersetMember_Own 5").checked)
            mouseClick(child(page, "phBuffersetCancel"))
            tryCompare(list.stack, "depth", 1)

            tapRow(list, "openBufferset_TEC")
            page = editorOf(list)
            compare(page.header.text, "Bufferset information")
            compare(page.contentArea.count, 3)
            verify(!child(page, "phBuffersetApply").visible)
            verify(!child(page, "phBuffersetMember_pH 7.00").enabled)
            verify(child(page, "phBuffersetMember_pH 7.00").checked)
            mouseClick(child(page, "phBuffersetCancel"))
            tryCompare(list.stack, "depth", 1)
        }

        // A name another set has is refused; too few buffers opens its popup.
        function test_buffersetEditorRefusals() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBuffersetListView.qml")
            mouseClick(list.listWindow.header.addButton)
            const page = editorOf(list)
            page.nameField.contentText = "tec"
            mouseClick(child(page, "phBuffersetApply"))
            compare(page.nameField.validationErrorMessage, "Name already exists")
            verify(page.nameField.errorShown)
            tryVerify(function() { return page.contentArea.atYBeginning })
            page.nameField.contentText = "Other"
            mouseClick(child(page, "phBuffersetMember_Nine"))
            mouseClick(child(page, "phBuffersetApply"))
            compare(page.messagePopup.message, "Please select at least 2 buffers and max 7 buffers!")
            compare(_phBackend.calls("CreatePhBufferset"), 0)
            page.messagePopup.close()
            page.onState(12)
            compare(page.messagePopup.message, "Create bufferset failed!")
            page.messagePopup.close()
            // A set of that name the list did not show yet, which the backend holds in force.
            page.nameField.contentText = "Late"
            page.onState(9)
            compare(page.messagePopup.message, "Create bufferset failed, bufferset already exists!")
            compare(page.nameField.validationErrorMessage, "Name already exists")
        }

        // The stored setting shown; Apply stores it and closes; too many points are refused.
        function test_settingsPageApplies() {
            const page = bed.open("PhCalibrationSettingsListView.qml", { "sensorTypeIndex": "pH" })
            compare(page.header.text, "Calibration settings")
            verify(!page.autoSwitch.state)
            verify(page.autoSwitch.enabled)
            compare(page.buffersetSelection.selectionBoxText, "b-own")
            compare(page.buffersetSelection.selectedItemIndex, 3)
            verify(!page.pointSelection.visible)
            mouseClick(child(page, "phSettingsApply"))
            compare(_phBackend.lastSettingUpdate().version, "bown-v1")
            compare(_phBackend.lastSettingUpdate().points, "2")
            tryCompare(bed.stack, "depth", 1)

            tryCompare(bed.stack, "busy", false)
            const again = bed.open("PhCalibrationSettingsListView.qml", { "sensorTypeIndex": "pH" })
            waitForRendering(again)
            toggle(again.autoSwitch)
            verify(again.autoSwitch.state)
            // Switched on with the fourth set chosen: the choices move to the third set and 2 points.
            compare(again.buffersetSelection.selectedItemIndex, 2)
            compare(again.pointSelection.selectedItemIndex, 0)
            verify(again.pointSelection.visible)
            compare(again.sortedSets.count, 2)  // only predefined sets while on
            again.buffersetSelection.selectedItemIndex = 0
            again.pointSelection.selectedItemIndex = 3
            mouseClick(child(again, "phSettingsApply"))
            verify(again.errorPopup.opened)
            compare(again.errorPopup.message,
                    "Number of buffer points should be less or equal to the buffers in bufferset!")
            compare(_phBackend.calls("UpdatePhCalibrationSetting"), 1)
            again.errorPopup.close()
            mouseClick(child(again, "phSettingsCancel"))
            tryCompare(bed.stack, "depth", 1)
        }

        // Stored with automatic calibration on, switched off on the page: the choice then offers
        // the own sets as well, and the chosen one is stored with its buffers as points.
        function test_settingsPageSwitchedOffOffersOwnSets() {
            verify(bed.controller.applyCalibrationSettingPH(true, "TEC", 2))
            const page = bed.open("PhCalibrationSettingsListView.qml", { "sensorTypeIndex": "pH" })
            waitForRendering(page)
            verify(page.autoSwitch.state)
            compare(page.buffersetSelection.dataModel, ["DIN", "TEC"])
            toggle(page.autoSwitch)
            verify(!page.autoSwitch.state)
            compare(page.sortedSets.count, 4)
            mouseClick(child(page.buffersetSelection, "selectionBox"))
            compare(page.buffersetSelection.selectionPopup.modelForSelectionItems, ["DIN", "TEC", "A-own", "b-own"])
            page.buffersetSelection.selectionPopup.close()
            page.buffersetSelection.selectedItemIndex = 3
            compare(page.buffersetSelection.selectionBoxText, "b-own")
            mouseClick(child(page, "phSettingsApply"))
            compare(_phBackend.lastSettingUpdate().version, "bown-v1")
            compare(_phBackend.lastSettingUpdate().autoCal, false)
            compare(_phBackend.lastSettingUpdate().points, "2")
            tryCompare(bed.stack, "depth", 1)
        }

        function test_settingsPageHmkMode() {
            const page = bed.open("PhCalibrationSettingsListView.qml", { "sensorTypeIndex": "pH_HMK" })
            verify(page.autoSwitch.state)
            verify(!page.autoSwitch.enabled)
            compare(page.buffersetSelection.selectionBoxText, "HMK-Kit")
            verify(!page.buffersetSelection.enabled)
            compare(page.pointSelection.selectedItemIndex, 1)
            verify(!child(page, "phSettingsApply").visible)
            compare(child(page, "phSettingsCancel").text, "Back")
            mouseClick(child(page, "phSettingsCancel"))
            tryCompare(bed.stack, "depth", 1)
            compare(_phBackend.calls("UpdatePhCalibrationSetting"), 0)
        }
    }
}
