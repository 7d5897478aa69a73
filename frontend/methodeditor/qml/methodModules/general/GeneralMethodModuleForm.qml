import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Method/methodModules"

// The general settings of a method: name, sample id mode and prefix, comment, provenance.
ParameterListFormView {
    id: form
    objectName: "generalMethodModuleForm"
    property var moduleConfig: ({})
    property var moduleController: null
    property var methodEditorView: null
    property string moduleName: ""
    readonly property bool hasController: moduleController !== null
    property bool moduleFormDirty: false
    property bool wasModelDirtyOnOpen: false
    readonly property var editor: methodEditorView ? methodEditorView.controller : null
    readonly property var validator: hasController ? moduleController.methodNameValidator : null

    titleText: editor && editor.methodName !== "" ? editor.methodName : qsTr("T_Method_Editor", "Method Editor")
    parameterSections: [{ name: qsTr("T_General_Settings", "General Settings"), target: nameField }]
    formHasUnsavedChanges: moduleFormDirty
    customApplyButton.enabled: moduleFormDirty && !nameField.hasValidationError && !(validator && validator.hasError)

    Connections {
        target: form.moduleController
        function onConfigurationChanged() { form.moduleFormDirty = true }
        function onMethodDisplayNameChanged() { nameField.contentText = form.moduleController.methodDisplayName }
        function onSampleIdValueChanged() {
            prefixField.contentText = form.moduleController.sampleIdValue !== "" ? form.moduleController.sampleIdValue : "Sample"
        }
        function onCommentChanged() { commentField.contentText = form.moduleController.comment }
    }
    Component.onCompleted: {
        if (!hasController) {
            nameField.contentText = moduleConfig.methodName || ""
            return
        }
        moduleController.backupConfiguration()
        wasModelDirtyOnOpen = methodEditorView && methodEditorView.configuredModulesModel
                              ? methodEditorView.configuredModulesModel.dirty : false
        moduleController.fetchAllMethodNames()
        nameField.contentText = moduleController.methodDisplayName
    }
    onFormApplyClicked: {
        console.log("GeneralModuleForm - Apply clicked")
        leave()
    }
    onDiscardConfirmed: {
        console.log("GeneralModuleForm - Cancel confirmed")
        if (hasController) moduleController.restoreConfiguration()
        if (methodEditorView && methodEditorView.configuredModulesModel)
            methodEditorView.configuredModulesModel.setDirty(wasModelDirtyOnOpen)
        leave()
    }

    GenericFormInputTextField {
        id: nameField
        objectName: "methodNameField"
        contentWidth: form.formWidth
        title: qsTr("T_Method_Name", "Method Name")
        viewName: qsTr("T_General_Settings", "General Settings")
        titleView: qsTr("T_Enter_Method_Name", "Enter Method Name")
        maxLength: 50
        validator: form.validator
        onApplyBtnClicked: {
            if (form.hasController) form.moduleController.methodDisplayName = getText()
            else form.moduleConfig.methodName = getText()
        }
        Connections {
            target: nameField.textEditPopup
            function onClosed() { if (form.hasController) form.moduleController.validateMethodName(nameField.getText()) }
        }
    }
    ModuleSelectionControl {
        id: modeBox
        objectName: "sampleIdModeBox"
        width: form.formWidth
        titleText: qsTr("T_Select_Sample_ID_Mode", "Select Sample ID Mode")
        captionText: qsTr("T_Sample_ID", "Sample ID")
        listModel: form.hasController ? form.moduleController.sampleIdModeModel : null
        currentId: form.hasController ? form.moduleController.sampleIdMode : ""
        onIdSelected: if (form.hasController) form.moduleController.sampleIdMode = id
    }
    GenericFormInputTextField {
        id: prefixField
        objectName: "prefixField"
        contentWidth: form.formWidth
        visible: form.hasController && form.moduleController.sampleIdMode === "automatically"
        height: visible ? implicitHeight : 0
        title: qsTr("T_Prefix", "Prefix")
        viewName: qsTr("T_General_Settings", "General Settings")
        titleView: qsTr("T_Enter_Prefix", "Enter Prefix")
        maxLength: 30
        contentText: form.hasController && form.moduleController.sampleIdValue !== "" ? form.moduleController.sampleIdValue : "Sample"
        onApplyBtnClicked: if (form.hasController) form.moduleController.sampleIdValue = getText()
    }
    GenericFormInputTextField {
        id: commentField
        objectName: "commentField"
        contentWidth: form.formWidth
        title: qsTr("T_Comment", "Comment")
        viewName: qsTr("T_General_Settings", "General Settings")
        titleView: qsTr("T_Enter_Comment", "Enter Comment")
        maxLength: 500
        contentText: form.hasController ? form.moduleController.comment : ""
        onApplyBtnClicked: if (form.hasController) form.moduleController.comment = getText()
    }
    GenericTextReadOnlyControl {
        objectName: "creatorText"
        contentWidth: form.formWidth
        title: qsTr("T_Creator", "Creator")
        contentText: form.hasController ? form.moduleController.creator : "-"
    }
    GenericTextReadOnlyControl {
        objectName: "lastEditorText"
        contentWidth: form.formWidth
        title: qsTr("T_Last_Editor", "Last Editor")
        contentText: form.hasController ? form.moduleController.lastEditor : "-"
    }
    GenericTextReadOnlyControl_multiLine {
        objectName: "versionText"
        contentWidth: form.formWidth
        title: qsTr("T_Version", "Version")
        contentText: form.hasController ? form.moduleController.version : "-"
    }
}
