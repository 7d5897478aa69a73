import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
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
        function onFileNameChanged() { fileNameField.contentText = form.moduleController.fileName }
    }
    Component.onCompleted: {
        if (!moduleController) return
        moduleController.backupConfiguration()
        wasModelDirtyOnOpen = methodEditorView && methodEditorView.configuredModulesModel
                              ? methodEditorView.configuredModulesModel.dirty : false
        fileNameField.contentText = moduleController.fileName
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

    GenericFormInputTextField {
        id: fileNameField
        objectName: "fileNameField"
        contentWidth: form.formWidth
        title: qsTr("T_File_Name", "File Name")
        viewName: form.moduleName
        titleView: qsTr("T_Enter_File_Name", "Enter file name")
        maxLength: 100
        onApplyBtnClicked: {
            if (!form.moduleController) return
            form.moduleController.fileName = getText()
            contentText = form.moduleController.fileName
        }
    }
    StorageLocationSelector {
        id: storageSelector
        objectName: "storageLocationSelector"
        width: form.formWidth
        height: 94
        mode: StorageLocationSelector.SingleSelect
        folderOnly: true
        includeUsb: true
        includeNetwork: true
        includeMtp: true
        persistenceKey: "tessaro.resultExport.storageLocation"
        captionText: qsTr("T_Storage_Location", "Storage Location")
        selectionBoxText: form.moduleController && form.moduleController.storageLocation !== ""
                          ? form.moduleController.storageLocation : qsTr("T_Select_Storage_Location", "Select storage location")
        onSelectionChanged: {
            if (!form.moduleController) return
            form.moduleController.storageLocation = selectedPathName
            form.moduleController.storageLocationPath = selectedPath
        }
    }
    GenericSelectionControl {
        id: formatChoice
        objectName: "fileFormatChoice"
        width: form.formWidth
        captionText: qsTr("T_File_Format", "File Format")
        titleText: qsTr("T_Select_File_Format", "Select file format")
        dataModel: form.moduleController ? form.moduleController.availableFileFormatsModel : []
        selectionBoxText: form.moduleController && form.moduleController.fileFormatsSummary !== ""
                          ? form.moduleController.fileFormatsSummary : qsTr("T_Select_File_Format", "Select file format")
        dataDelegate: Item {
            objectName: "format_" + model.display.id
            width: ListView.view ? ListView.view.width : 0
            height: 60
            StoredText {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                storedText: model.display.value
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            GenericCheckBox {
                objectName: "formatCheck_" + model.display.id
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                checked: form.moduleController !== null && form.moduleController.fileFormatsSummary !== undefined
                         && form.moduleController.isFileFormatSelected(model.display.id)
                onToggled: {
                    form.moduleController.setFileFormatSelected(model.display.id, checked)
                    checked = Qt.binding(function() {
                        return form.moduleController !== null && form.moduleController.fileFormatsSummary !== undefined
                               && form.moduleController.isFileFormatSelected(model.display.id)
                    })
                }
            }
        }
    }
}
