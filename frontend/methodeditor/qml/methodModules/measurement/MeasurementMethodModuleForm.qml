import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Method/methodModules"

// What a method measures: its mode and up to four measured values.
ParameterListFormView {
    id: form
    objectName: "measurementMethodModuleForm"
    property var moduleConfig: ({})
    property var moduleController: null
    property var methodEditorView: null
    property string moduleName: ""
    readonly property bool hasController: moduleController !== null
    property bool moduleFormDirty: false
    property bool wasModelDirtyOnOpen: false
    property bool dirtyBeforeValueEdit: false
    readonly property bool isSingleMode: !hasController || moduleController.mode === "single"
    readonly property var editor: methodEditorView ? methodEditorView.controller : null

    titleText: editor && editor.methodName !== "" ? editor.methodName : qsTr("T_Method_Editor", "Method Editor")
    parameterSections: [{ name: qsTr("T_Measurement", "Measurement"), target: modeChoice }]
    formHasUnsavedChanges: moduleFormDirty
    customApplyButton.enabled: moduleFormDirty && hasController && moduleController.measuredValueCount > 0
                               && moduleController.allValuesConfigured

    Connections {
        target: form.moduleController
        function onConfigurationChanged() { form.moduleFormDirty = true }
    }
    Component.onCompleted: {
        if (!hasController) return
        moduleController.backupConfiguration()
        moduleController.refreshChannels()
        wasModelDirtyOnOpen = methodEditorView && methodEditorView.configuredModulesModel
                              ? methodEditorView.configuredModulesModel.dirty : false
    }
    onFormApplyClicked: {
        console.log("MeasurementModuleForm - Apply clicked")
        leave()
    }
    onDiscardConfirmed: {
        console.log("MeasurementModuleForm - Cancel confirmed")
        if (hasController) moduleController.restoreConfiguration()
        if (methodEditorView && methodEditorView.configuredModulesModel)
            methodEditorView.configuredModulesModel.setDirty(wasModelDirtyOnOpen)
        leave()
    }

    ModuleSelectionControl {
        id: modeChoice
        objectName: "modeChoice"
        width: form.formWidth
        titleText: qsTr("T_Measurement_Mode", "Measurement Mode")
        captionText: qsTr("T_Modus", "Mode")
        listModel: form.hasController ? form.moduleController.modeModel : null
        currentId: form.hasController ? form.moduleController.mode : ""
        onIdSelected: if (form.hasController) form.moduleController.mode = id
    }
    Rectangle { width: form.formWidth; height: 2; color: AppStyle.componentBorderColor }
    Item {
        width: form.formWidth
        height: 40
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("T_Measurement_Values", "Measurement Values")
            font.bold: true
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentTextColor
        }
        Rectangle {
            objectName: "addValueButton"
            anchors.right: parent.right
            width: 36; height: 36; radius: 18
            readonly property bool active: form.hasController && form.moduleController.measuredValueCount < 4
            opacity: active ? 1.0 : 0.4
            color: AppStyle.genericButtonHighlightedColor
            Text { anchors.centerIn: parent; text: "+"; color: "white"; font.pixelSize: 24 }
            MouseArea { anchors.fill: parent; enabled: parent.active; onClicked: form.moduleController.addMeasuredValue() }
        }
    }
    Repeater {
        model: form.hasController ? form.moduleController.measuredValues : []
        Rectangle {
            objectName: "measuredValueRow_" + index
            width: form.formWidth
            height: 54
            border.color: AppStyle.componentBorderColor
            StoredText {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 10
                storedText: modelData.displayName !== "" ? modelData.displayName
                                                   : qsTr("T_Measured_Value_%1", "Measured Value %1").arg(index + 1)
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSize
                color: AppStyle.componentTextColor
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                GenericSubViewFooterHighlightableButton {
                    objectName: "editValue_" + index
                    height: 44
                    text: qsTr("T_Edit", "Edit")
                    onClicked: {
                        form.dirtyBeforeValueEdit = form.moduleFormDirty
                        modelData.backupValues()
                        if (form.parentStackView)
                            form.parentStackView.push("qrc:/tessaro/qml/Method/methodModules/measurement/MeasuredValueEditor.qml", {
                                "measuredValue": modelData, "moduleController": form.moduleController,
                                "methodEditorView": form.methodEditorView, "measurementForm": form,
                                "valueNumber": index + 1, "parentStackView": form.parentStackView })
                    }
                }
                GenericSubViewFooterHighlightableButton {
                    objectName: "deleteValue_" + index
                    height: 44
                    visible: index > 0
                    text: qsTr("T_Delete", "Delete")
                    onClicked: form.moduleController.removeMeasuredValue(index)
                }
            }
        }
    }
}
