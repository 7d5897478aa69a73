import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Tessaro 1.0

// The screens that open the method editor: the Methods tab's add button and a generic method's
// settings button, a read-only look, and the additional functions' copy, each in its own mode
// for the view and the real controller.
Item {
    id: top
    width: 1024
    height: 600

    StackView { id: stack; anchors.fill: parent }

    TestCase {
        name: "MethodEditorOpeners"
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
        function methodsTab() {
            const view = stack.push("qrc:/tessaro/qml/Method/MeasurementMethods.qml",
                                    { "parentStackView": stack, "mainStackView": stack })
            waitForRendering(view)
            return view
        }
        function openedEditor() {
            tryCompare(stack, "depth", 2)
            const view = stack.currentItem
            compare(view.objectName, "methodEditorView")
            waitForRendering(view)
            return view
        }
        function init() {
            _editorFixture.reset()
            editor.clearSaveStatus()
        }
        function cleanup() {
            stack.clear()
        }

        function test_addButtonOpensANewMethod() {
            // Left in another mode by an earlier look at a stored method.
            editor.editorMode = MethodEditorController.ViewOnly
            const methods = methodsTab()
            mouseClick(find(methods, "methodsHeader").addButton)
            const view = openedEditor()
            compare(view.editorMode, MethodEditorController.Add)
            compare(editor.editorMode, MethodEditorController.Add)
            tryCompare(view, "selectedModulesCount", 2)
            verify(find(view, "methodEditorPalette").visible)
            verify(find(view, "applyButton").visible)
        }

        function test_storedMethodOpensForEditingOrReadOnly_data() {
            return [
                { tag: "settings button", readOnly: false, mode: MethodEditorController.Edit },
                { tag: "read-only look", readOnly: true, mode: MethodEditorController.ViewOnly }
            ]
        }
        function test_storedMethodOpensForEditingOrReadOnly(data) {
            const id = _editorFixture.storeMethod("Stored", ["general-settings", "measurement"], "3")
            editor.editorMode = MethodEditorController.Add
            const methods = methodsTab()
            if (data.readOnly) methods.openEditor(id, "Stored", true)
            else methods.showInformation("GENERIC", id)
            const view = openedEditor()
            compare(view.editorMode, data.mode)
            compare(editor.editorMode, data.mode)
            compare(view.readOnlyMode, data.readOnly)
            tryCompare(find(view, "editorHeaderText"), "text", "Stored v3")
            compare(find(view, "methodEditorPalette").visible, !data.readOnly)
            compare(find(view, "applyButton").visible, !data.readOnly)
        }

        function test_copyOpensANewMethodFromTheStoredOne() {
            const id = _editorFixture.storeMethod("Stored", ["general-settings", "measurement"], "3")
            editor.editorMode = MethodEditorController.Edit
            methodsTab()
            const functions = stack.push("qrc:/tessaro/qml/Method/AdditionalFunctionsMethod.qml", {
                "parentStackView": stack, "mainStackView": stack, "methodUUID": id, "methodName": "Stored",
                "isGenericMethod": true })
            waitForRendering(functions)
            functions.selectedIndex = 0
            functions.apply()
            const view = openedEditor()
            compare(view.editorMode, MethodEditorController.Add)
            compare(editor.editorMode, MethodEditorController.Add)
            tryCompare(editor, "methodName", "Stored (Copy)")
            compare(view.selectedModulesCount, 2)
        }
    }
}
