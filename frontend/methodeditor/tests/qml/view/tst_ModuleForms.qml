import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Tessaro 1.0

// The module forms' fields over the real module controllers: text typed through the keyboard
// popup, choices through the selection popup.
Item {
    id: top
    width: 1024
    height: 600

    StackView { id: stack; anchors.fill: parent }

    TestCase {
        name: "ModuleForms"
        when: windowShown

        readonly property var editor: TessaroControllers.methodEditor

        function find(item, name) {
            if (!item) return null
            if (item.objectName === name) return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = find(kids[i], name)
                if (found) return found
            }
            if (item.contentItem && item.contentItem !== item) return find(item.contentItem, name)
            return null
        }
        function openForm(row) {
            editor.editorMode = MethodEditorController.Add
            editor.resetEditorState()
            const view = stack.push("qrc:/tessaro/qml/Method/MethodEditorView.qml", {
                "parentStackView": stack, "editorMode": MethodEditorController.Add })
            waitForRendering(view)
            if (row === 2) editor.addModule("resultExport")
            view.openModuleForm(row)
            tryCompare(stack, "busy", false, 5000)
            waitForRendering(stack.currentItem)
            return stack.currentItem
        }
        // Taps the field, types the text into its keyboard popup and returns the popup.
        function type(field, text) {
            mouseClick(field.textInputBox)
            const popup = field.textEditPopup
            tryVerify(function() { return popup.opened })
            popup.textInputBox.text = text
            return popup
        }
        function choose(control, index) {
            mouseClick(find(control, "selectionBox"))
            const popup = control.selectionPopup
            tryVerify(function() { return popup.opened })
            waitForRendering(popup.listView)
            const item = popup.listView.itemAtIndex(index)
            verify(item)
            mouseClick(item)
            tryVerify(function() { return !popup.visible })
        }
        function init() { _editorFixture.reset() }
        function cleanup() {
            for (let i = 0; i < stack.depth; ++i) {
                const item = stack.get(i)
                if (item) closePopups(item)
            }
            stack.clear()
        }
        function closePopups(item) {
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                if (kids[i] && kids[i].close && kids[i].opened) kids[i].close()
                closePopups(kids[i])
            }
        }

        function test_generalNameIsTypedOnTheKeyboardAndChecked() {
            _editorFixture.storeMethod("Stored Method", ["general-settings", "measurement"], "1")
            const form = openForm(0)
            const module = editor.moduleControllerAt(0)
            const field = find(form, "methodNameField")
            compare(field.contentText, "Untitled Method")
            let popup = type(field, "Lake Method")
            compare(popup.currentContentTitle, "Enter Method Name")
            verify(!popup.hasValidationError)
            popup.applyTextEdit()
            compare(module.methodDisplayName, "Lake Method")
            compare(field.contentText, "Lake Method")
            verify(form.customApplyButton.enabled)

            // A stored name, case and blanks ignored, locks the popup's Apply and shows the message.
            popup = type(field, " stored method ")
            verify(popup.hasValidationError)
            compare(popup.validationErrorMessage, "Method name must be unique. 'stored method' already exists.")
            popup.cancelTextEdit()
            tryVerify(function() { return !popup.visible })
            compare(module.methodDisplayName, "Lake Method")
            verify(!module.methodNameValidator.hasError)
            verify(form.customApplyButton.enabled)
        }

        function test_generalNameWithoutAControllerKeepsItsOwnConfiguration() {
            const form = stack.push("qrc:/tessaro/qml/Method/methodModules/general/GeneralMethodModuleForm.qml",
                                    { "moduleConfig": { "methodName": "Loose Method" } })
            waitForRendering(form)
            const field = find(form, "methodNameField")
            compare(field.contentText, "Loose Method")
            type(field, "River Method").applyTextEdit()
            compare(form.moduleConfig.methodName, "River Method")
        }

        function test_sampleIdModeChoiceShowsThePrefix() {
            const form = openForm(0)
            const module = editor.moduleControllerAt(0)
            const prefix = find(form, "prefixField")
            verify(!prefix.visible)
            const modes = find(form, "sampleIdModeBox")
            compare(modes.selectionBoxText, "Manually")
            choose(modes, 1)
            compare(module.sampleIdMode, "automatically")
            compare(modes.selectionBoxText, "Automatically")
            verify(prefix.visible)
            compare(prefix.contentText, "Sample")
            type(prefix, "Lake").applyTextEdit()
            compare(module.sampleIdValue, "Lake")
            type(find(form, "commentField"), "north shore").applyTextEdit()
            compare(module.comment, "north shore")
            // Discard brings every value back into the fields.
            form.discardConfirmed()
            tryCompare(stack, "depth", 1)
            compare(module.sampleIdMode, "manually")
            compare(module.comment, "")
        }

        function test_resultExportFileNameAndFormats() {
            const form = openForm(2)
            const module = editor.moduleControllerAt(2)
            const field = find(form, "fileNameField")
            // The editor names the form after its module; the file name's keyboard carries it.
            compare(form.moduleName, module.moduleDisplayName)
            compare(field.viewName, module.moduleDisplayName)
            compare(field.contentText, "Result")
            type(field, "  E2E-Method ").applyTextEdit()
            compare(module.fileName, "E2E-Method")
            compare(field.contentText, "E2E-Method")
            type(field, "   ").applyTextEdit()
            compare(module.fileName, "Result")
            compare(field.contentText, "Result")

            const formats = find(form, "fileFormatChoice")
            compare(formats.selectionBoxText, "pdf, json, csv")
            mouseClick(find(formats, "selectionBox"))
            const popup = formats.selectionPopup
            tryVerify(function() { return popup.opened })
            waitForRendering(popup.listView)
            for (let i = 0; i < 3; ++i) {
                const check = find(popup.listView.itemAtIndex(i), "formatCheck_" + ["pdf", "json", "csv"][i])
                verify(check.checked)
                mouseClick(check)
            }
            compare(module.fileFormatsSummary, "")
            compare(formats.selectionBoxText, "Select file format")
            mouseClick(find(popup.listView.itemAtIndex(1), "formatCheck_json"))
            verify(module.exportJson)
            compare(formats.selectionBoxText, "json")
            popup.close()
            compare(find(form, "storageLocationSelector").selectionBoxText, "Select storage location")
        }
    }
}
