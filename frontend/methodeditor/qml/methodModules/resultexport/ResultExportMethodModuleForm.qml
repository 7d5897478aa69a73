import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/tessaro/qml/Method/methodModules"

// Whether and where a method's results are exported: file name, storage location, formats.
ParameterListFormView {
    id: form
    objectName: "resultExportMethodModuleForm"
    property var moduleController: null
    property var methodEditorView: null
    property string moduleName: ""
    property bool moduleFormDirty: false
    property bool wasModelDirtyOnOpen: false
    readonly property var editor: methodEditorView ? methodEditorView.controller : null

    titleText: editor && editor.methodName !== "" ? editor.methodName : qsTr("T_Method_Editor", "Method Editor")
    parameterSections: [{ name: qsTr("T_Result_Export", "Result export"), target: fileNameField }]
    formHasUnsavedChanges: moduleFormDirty
    customApplyButton.enabled: moduleFormDirty

    Connections {
        target: form.moduleController
        function onConfigurationChanged() { form.moduleFormDirty = true }
        function onFileNameChanged() { fileNameField.text = form.moduleController.fileName }
    }
    Component.onCompleted: {
        if (!moduleController) return
        moduleController.backupConfiguration()
        wasModelDirtyOnOpen = methodEditorView && methodEditorView.configuredModulesModel
                              ? methodEditorView.configuredModulesModel.dirty : false
        fileNameField.text = moduleController.fileName
    }
    onFormApplyClicked: {
        console.log("ResultExportModuleForm - Apply clicked")
        leave()
    }
    onDiscardConfirmed: {
        console.log("ResultExportModuleForm - Cancel confirmed")
        if (moduleController) moduleController.restoreConfiguration()
        if (methodEditorView && methodEditorView.configuredModulesModel)
            methodEditorView.configuredModulesModel.setDirty(wasModelDirtyOnOpen)
        leave()
    }

    FormField {
        id: fileNameField
        objectName: "fileNameField"
        width: form.formWidth
        caption: qsTr("T_File_Name", "File Name")
        maximumLength: 100
        onApplied: {
            if (!form.moduleController) return
            form.moduleController.fileName = value
            text = form.moduleController.fileName
        }
    }
    Column {
        width: form.formWidth
        spacing: 4
        Text {
            text: qsTr("T_Storage_Location", "Storage Location")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentTextColor
        }
        Text {
            objectName: "storageLocationText"
            text: form.moduleController && form.moduleController.storageLocation !== ""
                  ? form.moduleController.storageLocation : qsTr("T_Select_Storage_Location", "Select storage location")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: "#6b6b6b"
        }
    }
    Column {
        width: form.formWidth
        spacing: 4
        Text {
            text: qsTr("T_File_Format", "File Format") + ": " + (form.moduleController && form.moduleController.fileFormatsSummary !== ""
                  ? form.moduleController.fileFormatsSummary : qsTr("T_Select_File_Format", "Select file format"))
            objectName: "fileFormatText"
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentTextColor
        }
        Repeater {
            model: form.moduleController ? form.moduleController.availableFileFormatsModel : null
            CheckBox {
                objectName: "format_" + model.display.id
                height: 60
                text: model.display.value
                checked: form.moduleController.exportPdf !== undefined && form.moduleController.fileFormatsSummary !== undefined
                         && form.moduleController.isFileFormatSelected(model.display.id)
                onToggled: form.moduleController.setFileFormatSelected(model.display.id, checked)
            }
        }
    }
}
