import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import Korvane.Tessaro 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Method/MethodEditor"

// The method editor: palette of addable modules, the method's modules as cards, the actions on
// the selected card, Apply with its save feedback and a guard against leaving unsaved changes.
BaseView {
    id: root
    objectName: "methodEditorView"
    property var parentStackView: null
    property var mainStackView: null
    property int editorMode: MethodEditorController.Add
    property string methodTitleHint: ""
    property string methodIdToLoad: ""
    property string methodIdToCopy: ""

    readonly property var controller: typeof TessaroControllers !== "undefined" && TessaroControllers
                                      ? TessaroControllers.methodEditor : null
    readonly property bool readOnlyMode: editorMode === MethodEditorController.ViewOnly
    readonly property var availableModulesModel: controller ? controller.availableModulesModel : null
    readonly property var configuredModulesModel: controller ? controller.configuredModulesModel : null
    readonly property int selectedModulesCount: configuredModulesModel ? configuredModulesModel.count : 0

    property int selectedModuleIndex: -1
    property bool manualModuleSelection: false
    property int pendingSelectionIndex: -1
    property int newlyAddedModuleIndex: -1
    property var pendingNavigationAction: null
    readonly property var unsavedChangesPopup: unsavedPopup
    readonly property var saveStatusPopup: statusPopup

    readonly property int saveIdle: 0
    readonly property int saveInProgress: 1
    readonly property int saveSuccess: 2
    readonly property int saveError: 3

    readonly property string headerText: {
        const name = controller ? controller.methodName : ""
        if (name !== "")
            return controller.methodVersion !== "" ? name + " v" + controller.methodVersion : name
        return methodTitleHint !== "" ? methodTitleHint : qsTr("T_Method_Editor", "Method Editor")
    }

    function selectModule(index, manual) {
        const valid = index >= 0 && index < selectedModulesCount
        selectedModuleIndex = valid ? index : -1
        manualModuleSelection = valid && manual
    }
    function leave() {
        if (!parentStackView) return
        if (parentStackView.depth > 1) parentStackView.pop()
        else parentStackView.clear()
    }
    function requestNavigateAway(action) {
        if (!readOnlyMode && configuredModulesModel && configuredModulesModel.dirty) {
            pendingNavigationAction = action
            unsavedPopup.open()
            return
        }
        action()
    }
    function runPendingNavigation() {
        const action = pendingNavigationAction
        pendingNavigationAction = null
        if (action) action()
        return action !== null
    }
    function openModuleForm(index) {
        const module = controller ? controller.moduleControllerAt(index) : null
        if (!module || !module.formComponentSource || !parentStackView) return
        parentStackView.push(module.formComponentSource, {
            "moduleController": module, "parentStackView": parentStackView, "methodEditorView": root,
            "moduleName": module.moduleDisplayName ?? "" })
    }
    function updateSaveStatusTimer() {
        if (controller && controller.saveStatusVisible
                && (controller.saveStatusState === saveSuccess || controller.saveStatusState === saveError))
            saveStatusTimer.restart()
        else
            saveStatusTimer.stop()
    }

    Component.onCompleted: {
        if (!controller) return
        controller.editorMode = editorMode
        if (methodIdToCopy !== "") {
            controller.loadMethodForCopy(methodIdToCopy)
        } else if (methodIdToLoad !== "") {
            controller.loadMethodFromBackend(methodIdToLoad)
        } else if (editorMode === MethodEditorController.Add && selectedModulesCount === 0) {
            Qt.callLater(function() {
                controller.ensureDefaultModules()
                configuredModulesModel.setDirty(false)
            })
        }
        updateSaveStatusTimer()
    }
    Component.onDestruction: if (configuredModulesModel) configuredModulesModel.setDirty(false)

    Timer {
        id: saveStatusTimer
        interval: 4000
        onTriggered: if (root.controller) root.controller.clearSaveStatus()
    }
    Timer {
        id: highlightTimer
        interval: 1000
        onTriggered: root.newlyAddedModuleIndex = -1
    }
    Timer {
        id: scrollTimer
        property int row: -1
        onTriggered: flow.scrollToModule(row)
    }

    Connections {
        target: root.configuredModulesModel
        function onModelReset() {
            root.selectModule(-1, false)
            root.pendingSelectionIndex = -1
            root.newlyAddedModuleIndex = -1
        }
        function onRowsInserted(parent, first, last) {
            if (first !== root.pendingSelectionIndex) return
            root.pendingSelectionIndex = -1
            const barWasShown = root.manualModuleSelection
            root.selectModule(-1, false)
            root.newlyAddedModuleIndex = last
            highlightTimer.restart()
            scrollTimer.row = last
            scrollTimer.interval = barWasShown ? 300 : 100
            scrollTimer.restart()
        }
        function onRowsRemoved(parent, first, last) {
            if (root.selectedModuleIndex >= root.selectedModulesCount) root.selectModule(root.selectedModulesCount - 1, false)
            if (root.newlyAddedModuleIndex >= first && root.newlyAddedModuleIndex <= last) {
                highlightTimer.stop()
                root.newlyAddedModuleIndex = -1
            }
        }
    }
    Connections {
        target: root.controller
        function onSaveStatusStateChanged() {
            root.updateSaveStatusTimer()
            if (root.controller.saveStatusState === root.saveSuccess) {
                statusPopup.success = true
                statusPopup.message = root.controller.saveStatusMessage !== "" ? root.controller.saveStatusMessage
                                      : qsTr("T_Method_saved_successfully", "Method saved successfully")
                statusPopup.open()
            } else if (root.controller.saveStatusState === root.saveError) {
                statusPopup.success = false
                statusPopup.message = root.controller.saveStatusMessage !== "" ? root.controller.saveStatusMessage
                                      : qsTr("T_Save_failed", "Save failed")
                statusPopup.open()
            }
        }
        function onSaveStatusVisibleChanged() { root.updateSaveStatusTimer() }
        function onSaveStatusMessageChanged() { root.updateSaveStatusTimer() }
        function onSaveMethodCompleted(success) { if (success) root.runPendingNavigation() }
    }

    Rectangle { anchors.fill: parent; color: "white" }

    Rectangle {
        id: header
        objectName: "editorHeader"
        anchors.top: parent.top
        width: parent.width
        height: 70
        color: AppStyle.componentHighlightColor
        StoredText {
            objectName: "editorHeaderText"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 20
            storedText: root.headerText
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            font.bold: true
            color: AppStyle.componentTextColor
        }
    }

    Row {
        id: panels
        anchors.top: header.bottom
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 5
        spacing: 10
        MethodEditorPalette {
            id: palette
            objectName: "methodEditorPalette"
            visible: !root.readOnlyMode
            width: visible ? panels.width / 3 : 0
            height: panels.height
            paletteModel: root.availableModulesModel
            controller: root.controller
            configuredCount: root.selectedModulesCount
            onAddRequested: {
                root.pendingSelectionIndex = root.selectedModulesCount
                root.controller.addModule(typeId)
            }
        }
        Rectangle {
            objectName: "panelSeparator"
            visible: !root.readOnlyMode
            width: visible ? 2 : 0
            // Ends above the action bar while it is shown.
            height: actionBar.visible ? Math.min(panels.height, actionBar.y - panels.y) : panels.height
            color: AppStyle.componentBorderColor
        }
        MethodEditorFlow {
            id: flow
            objectName: "methodEditorFlow"
            width: root.readOnlyMode ? panels.width : panels.width / 2
            height: panels.height
            flowModel: root.configuredModulesModel
            controller: root.controller
            readOnlyMode: root.readOnlyMode
            selectedIndex: root.selectedModuleIndex
            highlightedIndex: root.newlyAddedModuleIndex
            onModuleClicked: root.selectModule(index, true)
        }
    }

    MethodEditorActionBar {
        id: actionBar
        objectName: "methodEditorActionBar"
        anchors.bottom: footer.top
        width: parent.width
        visible: !root.readOnlyMode && root.manualModuleSelection && root.selectedModuleIndex >= 0
        controller: root.controller
        selectedIndex: root.selectedModuleIndex
        moduleCount: root.selectedModulesCount
        onMoveUpRequested: {
            const row = root.selectedModuleIndex
            root.controller.moveModule(row, row - 1)
            root.selectModule(row - 1, true)
        }
        onMoveDownRequested: {
            const row = root.selectedModuleIndex
            root.controller.moveModule(row, row + 1)
            root.selectModule(row + 1, true)
        }
        onDeleteRequested: {
            root.controller.removeModule(root.selectedModuleIndex)
            root.selectModule(-1, false)
        }
        onEditRequested: {
            const row = root.selectedModuleIndex
            root.selectModule(-1, false)
            root.openModuleForm(row)
        }
        onCloseRequested: root.selectModule(-1, false)
    }

    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 10
        height: AppStyle.genericButtonHeight + 10
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "cancelButton"
            visible: !root.readOnlyMode
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.requestNavigateAway(function() { root.leave() })
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "applyButton"
            visible: !root.readOnlyMode
            isHighLighted: true
            text: root.controller && root.controller.saving ? qsTr("T_Saving", "Saving…") : qsTr("T_Apply", "btnbar#Apply")
            enabled: root.controller !== null && root.configuredModulesModel.dirty
                     && !root.controller.hasAnyValidationErrors() && !root.controller.saving
            onClicked: root.controller.saveMethod()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "backButton"
            visible: root.readOnlyMode
            isHighLighted: true
            text: qsTr("T_Back", "btnbar#Back")
            onClicked: root.leave()
        }
    }

    GenericBusyPopup {
        id: busyPopup
        objectName: "savingPopup"
        cancelBusyButtonVisible: false
        message: qsTr("T_Saving_method", "Saving method...")
        visible: root.controller !== null && root.controller.busy
    }

    ConfirmationPopup {
        id: unsavedPopup
        objectName: "unsavedChangesPopup"
        height: 260
        hideImage: true
        message: qsTr("T_Unsaved_Changes_Message", "Do you want to save the changes to the method?")
        okButton.objectName: "unsavedApply"
        okButton.text: qsTr("T_Apply", "btnbar#Apply")
        cancelButton.objectName: "unsavedCancel"
        cancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
        onOkClicked: root.controller.saveMethod()
        onCancelClicked: root.runPendingNavigation()
    }

    ConfirmationPopup {
        id: statusPopup
        objectName: "saveStatusPopup"
        property bool success: false
        height: 320
        hideCancelButton: true
        imageSource: success ? AppStyle.iconPath.iconInfoSameSizeAsError : AppStyle.iconPath.iconError
        okButton.objectName: "saveStatusOk"
        okButton.text: qsTr("T_OK", "btnbar#OK")
        onOkClicked: if (success && root.pendingNavigationAction === null) root.leave()
    }
}
