import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Method/methodModules"

// One measured value: its channel, type, measurement mode and speed; Cancel restores it.
BaseView {
    id: root
    objectName: "measuredValueEditor"
    property var measuredValue: null
    property var moduleController: null
    property var methodEditorView: null
    property var measurementForm: null
    property int valueNumber: 1
    property var parentStackView: null

    function leave() { if (parentStackView && parentStackView.depth > 1) parentStackView.pop() }
    function listOf(model) {
        const rows = []
        if (!model) return rows
        for (let i = 0; i < model.rowCount(); ++i) rows.push(model.data(model.index(i, 0)))
        return rows
    }

    Component.onCompleted: {
        if (!moduleController || !measuredValue) return
        moduleController.refreshChannels(valueNumber - 1)
        moduleController.updateMeasurementModeModel(measuredValue.measuredValueType, measuredValue.sensorType)
        moduleController.updateFilteredSpeedModel(measuredValue.measuredValueType)
    }

    Rectangle { anchors.fill: parent; color: "white" }
    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 15
        Text {
            objectName: "valueTitle"
            text: root.measuredValue ? root.measuredValue.displayName : ""
            font.bold: true
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentTextColor
        }
        Repeater {
            model: [
                { name: "channel", caption: qsTr("T_Slot", "Slot"), list: root.listOf(root.moduleController ? root.moduleController.channelModel : null),
                  value: root.measuredValue ? root.measuredValue.channel : "" },
                { name: "type", caption: qsTr("T_Measured_Value_Type", "Measured value"), list: root.listOf(root.moduleController ? root.moduleController.measuredValueTypeModel : null),
                  value: root.measuredValue ? root.measuredValue.measuredValueType : "" },
                { name: "mode", caption: qsTr("T_Measurement_Mode", "Measurement Mode"), list: root.listOf(root.moduleController ? root.moduleController.measurementModeModel : null),
                  value: root.measuredValue ? root.measuredValue.measurementMode : "" },
                { name: "speed", caption: qsTr("T_Measuring_Speed", "Measuring speed"), list: root.listOf(root.moduleController ? root.moduleController.filteredSpeedModel : null),
                  value: root.measuredValue ? root.measuredValue.measuringSpeed : "" }
            ]
            Row {
                spacing: 20
                Text {
                    width: 250
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.caption
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSize
                    color: AppStyle.componentTextColor
                }
                ComboBox {
                    id: box
                    objectName: "choice_" + modelData.name
                    width: 500
                    model: modelData.list
                    textRole: "value"
                    currentIndex: {
                        for (let i = 0; i < modelData.list.length; ++i)
                            if (modelData.list[i].id === modelData.value) return i
                        return -1
                    }
                    onActivated: {
                        const id = modelData.list[index].id
                        const value = root.measuredValue
                        if (modelData.name === "channel") {
                            value.channel = id
                            root.moduleController.populateAdapterFromDevice(root.valueNumber - 1, id)
                        } else if (modelData.name === "type") {
                            value.measuredValueType = id
                            root.moduleController.updateMeasurementModeModel(id, value.sensorType)
                            root.moduleController.updateFilteredSpeedModel(id)
                            if (!root.moduleController.typeSupportsAllSpeeds(id)) value.measuringSpeed = "autoRead"
                        } else if (modelData.name === "mode") {
                            value.measurementMode = id
                        } else {
                            value.measuringSpeed = id
                        }
                        if (modelData.name === "channel" || modelData.name === "type") {
                            root.moduleController.updateMeasurementModeModel(value.measuredValueType, value.sensorType)
                        }
                    }
                }
            }
        }
    }
    Row {
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 10
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "valueCancel"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: {
                if (root.measuredValue) root.measuredValue.restoreValues()
                if (root.measurementForm) root.measurementForm.moduleFormDirty = root.measurementForm.dirtyBeforeValueEdit
                root.leave()
            }
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "valueApply"
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.leave()
        }
    }
}
