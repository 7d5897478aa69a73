import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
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
    customApplyButton.enabled: moduleFormDirty && !(validator && validator.hasError)

    Connections {
        target: form.moduleController
        function onConfigurationChanged() { form.moduleFormDirty = true }
        function onMethodDisplayNameChanged() { nameField.text = form.moduleController.methodDisplayName }
    }
    Component.onCompleted: {
        if (!hasController) {
            nameField.text = moduleConfig.methodName || ""
            return
        }
        moduleController.backupConfiguration()
        wasModelDirtyOnOpen = methodEditorView && methodEditorView.configuredModulesModel
                              ? methodEditorView.configuredModulesModel.dirty : false
        moduleController.fetchAllMethodNames()
        nameField.text = moduleController.methodDisplayName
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

    FormField {
        id: nameField
        objectName: "methodNameField"
        width: form.formWidth
        caption: qsTr("T_Method_Name", "Method Name")
        maximumLength: 50
        errorText: form.validator && form.validator.hasError ? form.validator.errorMessage : ""
        onApplied: {
            if (!form.hasController) return
            form.moduleController.methodDisplayName = value
            form.moduleController.validateMethodName(value)
        }
    }
    Column {
        width: form.formWidth
        spacing: 4
        Text {
            text: qsTr("T_Sample_ID", "Sample ID")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentTextColor
        }
        ComboBox {
            id: modeBox
            objectName: "sampleIdModeBox"
            readonly property var ids: ["manually", "automatically", "none"]
            width: parent.width
            model: form.hasController ? form.moduleController.sampleIdModeModel : null
            textRole: "display"
            displayText: currentIndex >= 0 && currentIndex < modeTexts.count && modeTexts.itemAt(currentIndex) ? modeTexts.itemAt(currentIndex).text : ""
            delegate: ItemDelegate {
                width: modeBox.width
                text: model.display.value
            }
            currentIndex: form.hasController ? Math.max(0, ids.indexOf(form.moduleController.sampleIdMode)) : 0
            onActivated: if (form.hasController) form.moduleController.sampleIdMode = ids[index]
            Repeater {
                id: modeTexts
                model: modeBox.model
                Item { property string text: model.display.value }
            }
        }
    }
    FormField {
        objectName: "prefixField"
        width: form.formWidth
        visible: form.hasController && form.moduleController.sampleIdMode === "automatically"
        caption: qsTr("T_Prefix", "Prefix")
        maximumLength: 30
        text: form.hasController && form.moduleController.sampleIdValue !== "" ? form.moduleController.sampleIdValue : "Sample"
        onApplied: if (form.hasController) form.moduleController.sampleIdValue = value
    }
    FormField {
        objectName: "commentField"
        width: form.formWidth
        caption: qsTr("T_Comment", "Comment")
        maximumLength: 500
        text: form.hasController ? form.moduleController.comment : ""
        onApplied: if (form.hasController) form.moduleController.comment = value
    }
    Repeater {
        model: [
            { caption: qsTr("T_Creator", "Creator"), value: form.hasController ? form.moduleController.creator : "-" },
            { caption: qsTr("T_Last_Editor", "Last Editor"), value: form.hasController ? form.moduleController.lastEditor : "-" },
            { caption: qsTr("T_Version", "Version"), value: form.hasController ? form.moduleController.version : "-" }
        ]
        Text {
            width: form.formWidth
            wrapMode: Text.WordWrap
            text: modelData.caption + ": " + modelData.value
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentTextColor
        }
    }
}
