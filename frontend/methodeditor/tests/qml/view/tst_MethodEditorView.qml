import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Tessaro 1.0

// The method editor screen over the real controller: defaults, palette, cards, action bar,
// Apply with its feedback, read-only mode and the module form frame's guard.
Item {
    id: top
    width: 1024
    height: 600

    StackView { id: stack; anchors.fill: parent }

    TestCase {
        name: "MethodEditorView"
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
        function open(mode, methodId) {
            if (mode === MethodEditorController.Add) {
                editor.editorMode = MethodEditorController.Add
                editor.resetEditorState()
            }
            const view = stack.push("qrc:/tessaro/qml/Method/MethodEditorView.qml", {
                "parentStackView": stack, "editorMode": mode, "methodIdToLoad": methodId || "" })
            waitForRendering(view)
            // A running transition takes no taps.
            tryCompare(stack, "busy", false)
            return view
        }
        function init() {
            _editorFixture.reset()
            editor.clearSaveStatus()
        }
        function cleanup() {
            stack.clear()
        }

        function test_newMethodShowsTheDefaultsAndAddsResultExport() {
            const view = open(MethodEditorController.Add)
            compare(view.selectedModulesCount, 2)
            const apply = find(view, "applyButton")
            verify(!apply.enabled)
            const row = find(view, "paletteRow_resultExport")
            verify(row)
            compare(row.addable, true)
            mouseClick(row)
            tryCompare(view, "selectedModulesCount", 3)
            tryVerify(function() { return !row.addable })
            compare(view.newlyAddedModuleIndex, 2)
            tryCompare(view, "newlyAddedModuleIndex", -1, 3000)
            verify(apply.enabled)
            compare(find(view, "editorHeaderText").text, "Untitled Method")
        }

        function test_actionBarFollowsTheLockedRows() {
            const view = open(MethodEditorController.Add)
            editor.addModule("resultExport")
            const bar = find(view, "methodEditorActionBar")
            const separator = find(view, "panelSeparator")
            const barTop = function() { return bar.mapToItem(view, 0, 0).y }
            const separatorBottom = function() { return separator.mapToItem(view, 0, separator.height).y }
            // The panels' separator runs down to the footer while no bar is shown ...
            verify(separatorBottom() > barTop() + bar.height / 2)
            view.selectModule(0, true)
            verify(bar.visible)
            // ... and ends where the bar begins while it is.
            tryVerify(function() { return Math.abs(separatorBottom() - barTop()) < 1 })
            verify(!bar.canMoveUp); verify(!bar.canMoveDown); verify(!bar.movable)
            view.selectModule(2, true)
            verify(bar.movable)
            verify(!bar.canMoveUp)
            verify(!bar.canMoveDown)
            bar.deleteRequested()
            compare(view.selectedModulesCount, 2)
            verify(!bar.visible)
        }

        function test_applyStoresAndShowsTheOutcome() {
            const view = open(MethodEditorController.Add)
            editor.addModule("resultExport")
            editor.methodName = "Qml Method"
            const apply = find(view, "applyButton")
            mouseClick(apply)
            tryVerify(function() { return editor.saveStatusState === MethodEditorController.Success }, 10000)
            compare(_editorFixture.storedCount(), 1)
            tryCompare(find(view, "editorHeaderText"), "text", "Qml Method v1")
            compare(editor.editorMode, MethodEditorController.Edit)
        }

        function test_aRefusedSaveKeepsTheEditorOpen() {
            const view = open(MethodEditorController.Add)
            editor.addModule("resultExport")
            _editorFixture.refuseWith("disk full")
            mouseClick(find(view, "applyButton"))
            tryVerify(function() { return editor.saveStatusState === MethodEditorController.Error }, 10000)
            compare(editor.error_message, "disk full")
            compare(stack.depth, 1)
        }

        function test_readOnlyShowsNoPaletteAndOnlyBack() {
            const id = _editorFixture.storeMethod("Stored", ["general-settings", "measurement"], "3")
            editor.editorMode = MethodEditorController.ViewOnly
            const view = open(MethodEditorController.ViewOnly, id)
            verify(!find(view, "methodEditorPalette").visible)
            verify(!find(view, "applyButton").visible)
            verify(find(view, "backButton").visible)
            compare(find(view, "editorHeaderText").text, "Stored v3")
            view.selectModule(1, true)
            verify(!find(view, "methodEditorActionBar").visible)
        }

        function test_cancelWithChangesAsksFirst() {
            const view = open(MethodEditorController.Add)
            editor.addModule("resultExport")
            mouseClick(find(view, "cancelButton"))
            const popup = view.unsavedChangesPopup
            tryVerify(function() { return popup.opened })
            compare(stack.depth, 1)
        }

        function test_unsavedChangesAnswers_data() {
            return [
                { tag: "Cancel leaves without saving", answer: "unsavedCancel", refuse: false, stored: 0, depth: 0 },
                { tag: "Apply saves and leaves", answer: "unsavedApply", refuse: false, stored: 1, depth: 0 },
                { tag: "Apply that fails stays", answer: "unsavedApply", refuse: true, stored: 0, depth: 1 }
            ]
        }
        function test_unsavedChangesAnswers(data) {
            const view = open(MethodEditorController.Add)
            editor.addModule("resultExport")
            editor.methodName = "Guarded " + data.answer + data.refuse
            if (data.refuse) _editorFixture.refuseWith("disk full")
            mouseClick(find(view, "cancelButton"))
            const popup = view.unsavedChangesPopup
            tryVerify(function() { return popup.opened })
            mouseClick(find(popup, data.answer))
            if (data.answer === "unsavedApply")
                tryVerify(function() { return editor.saveStatusState !== MethodEditorController.Idle
                                              && !editor.busy }, 10000)
            tryCompare(stack, "depth", data.depth, 5000)
            compare(_editorFixture.storedCount(), data.stored)
        }

        function test_resultExportFormDiscardRestores() {
            const view = open(MethodEditorController.Add)
            editor.addModule("resultExport")
            view.openModuleForm(2)
            const form = stack.currentItem
            waitForRendering(form)
            compare(form.objectName, "resultExportMethodModuleForm")
            const module = editor.moduleControllerAt(2)
            verify(!form.customApplyButton.enabled)
            module.fileName = "E2E-Method"
            verify(form.customApplyButton.enabled)
            form.requestCancelWithGuard()
            const popup = form.discardPopupRef
            tryVerify(function() { return popup.opened })
            form.discardConfirmed()
            tryCompare(stack, "depth", 1)
            compare(module.fileName, "Result")
        }
    }
}
