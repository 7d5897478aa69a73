import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Method/methodModules"

// One measured value: slot, type, mode, measuring speed with its timing values and, for
// continuous measurement, unit, total time and interval. Every change goes straight into the
// measured value; Cancel restores the backup the measurement form took.
GenericSubViewAreaWindow {
    id: root
    objectName: "measuredValueEditor"

    property var measuredValue: null
    property var moduleController: null
    property var methodEditorView: null
    property var measurementForm: null
    property int valueNumber: 1

    readonly property bool hasMeasuredValue: measuredValue !== null && measuredValue !== undefined
    readonly property bool hasController: moduleController !== null && moduleController !== undefined
    readonly property bool isSingleMode: hasController && moduleController.mode === "single"
    readonly property bool isFirstValue: valueNumber === 1
    readonly property int formWidth: width - AppStyle.genericSubViewAreaWindow.leftMargin
                                     - AppStyle.genericSubViewAreaWindow.rightMargin
    readonly property string speed: hasMeasuredValue ? measuredValue.measuringSpeed : ""
    readonly property string valueType: hasMeasuredValue ? measuredValue.measuredValueType : ""
    readonly property bool showsSpeed: isSingleMode && isFirstValue
    readonly property bool showsFixedWaitingTime: showsSpeed && speed === "fixed waiting time"
    readonly property bool showsIndividual: showsSpeed && speed === "individual"
    readonly property bool showsMeasuringTimeAndDrift: showsIndividual && hasController
                                                      && moduleController.typeSupportsAllSpeeds(valueType)
    readonly property bool showsContinuous: !isSingleMode && isFirstValue
    readonly property string inputViewName: qsTr("T_Measured_Value_%1", "Measured Value %1").arg(valueNumber)
    readonly property var editor: methodEditorView ? methodEditorView.controller : null

    // Opaque: the window is pushed over the method drawer's pages, which would show through.
    Rectangle { anchors.fill: parent; color: "white"; z: -1 }

    function valueOf(name, fallback) { return hasMeasuredValue ? measuredValue[name] : fallback }
    function write(name, value) { if (hasMeasuredValue) measuredValue[name] = value }

    header.text: qsTr("T_Measured_Value", "Measured Value")
                 + (editor && editor.methodName !== "" ? " (" + editor.methodName + ")" : "")
    header.enableHeaderButtons: false
    footerApplyButton.objectName: "valueApply"
    footerCancelButton.objectName: "valueCancel"

    onFooterApplyClicked: {
        console.log("MeasuredValueEditor - Apply clicked")
        popMeStackView()
    }
    // The footer's Cancel pops the window after this.
    onFooterCancelClicked: {
        console.log("MeasuredValueEditor - Cancel clicked")
        if (hasMeasuredValue) measuredValue.restoreValues()
        if (measurementForm) measurementForm.moduleFormDirty = measurementForm.dirtyBeforeValueEdit
    }

    Component.onCompleted: {
        console.log("MeasuredValueEditor - Component.onCompleted, valueNumber:", valueNumber,
                    "channel:", hasMeasuredValue ? measuredValue.channel : "N/A", "isSingleMode:", isSingleMode)
        if (!hasController || !hasMeasuredValue) return
        moduleController.updateMeasurementModeModel(measuredValue.measuredValueType, measuredValue.sensorType)
        moduleController.updateFilteredSpeedModel(measuredValue.measuredValueType)
    }

    Connections {
        target: root.hasMeasuredValue ? root.measuredValue : null
        function onSensorTypeChanged() {
            if (root.hasController)
                root.moduleController.updateMeasurementModeModel(root.measuredValue.measuredValueType, root.measuredValue.sensorType)
        }
    }
    Connections {
        target: root.moduleController
        function onMeasurementModeModelChanged() {
            modeChoice.reselect(root.valueOf("measurementMode", ""), root.moduleController.measurementModeModel)
        }
        function onFilteredSpeedModelChanged() {
            speedChoice.reselect(root.speed, root.moduleController.filteredSpeedModel)
        }
    }

    contentArea.model: ObjectModel {
        Column {
            x: AppStyle.genericSubViewAreaWindow.leftMargin
            width: root.formWidth
            // Tight enough that a logger's settings show whole above the footer.
            readonly property int choiceHeight: 60
            topPadding: 6
            bottomPadding: 20
            spacing: 6

            ModuleSelectionControl {
                id: slotChoice
                objectName: "slotChoice"
                height: parent.choiceHeight
                width: parent.width
                captionText: qsTr("T_Slot", "Slot")
                titleText: qsTr("T_Select_Slot", "Select Slot")
                listModel: root.hasController ? root.moduleController.channelModel : null
                currentId: root.valueOf("channel", "")
                onSelectionBoxClicked: if (root.hasController) root.moduleController.refreshChannels(root.valueNumber - 1)
                onIdSelected: {
                    root.write("channel", id)
                    if (root.hasController) root.moduleController.populateAdapterFromDevice(root.valueNumber - 1, id)
                }
            }
            ModuleSelectionControl {
                id: typeChoice
                objectName: "typeChoice"
                height: parent.choiceHeight
                width: parent.width
                captionText: qsTr("T_Measured_Value_Type", "Measured Value")
                titleText: qsTr("T_Select_Type", "Select Type")
                listModel: root.hasController ? root.moduleController.measuredValueTypeModel : null
                currentId: root.valueType
                onIdSelected: {
                    root.write("measuredValueType", id)
                    if (!root.hasController) return
                    root.moduleController.updateMeasurementModeModel(id, root.valueOf("sensorType", ""))
                    root.moduleController.updateFilteredSpeedModel(id)
                    // The speed becomes the first of the new list.
                    speedChoice.rows = speedChoice.entriesOf(root.moduleController.filteredSpeedModel)
                    speedChoice.selectedItemIndex = -1
                    speedChoice.selectedItemIndex = 0
                    const first = speedChoice.getIdAtIndex(0)
                    if (first !== "") root.write("measuringSpeed", first)
                }
            }
            ModuleSelectionControl {
                id: modeChoice
                objectName: "modeChoice"
                height: parent.choiceHeight
                width: parent.width
                captionText: qsTr("T_Mode", "Mode")
                titleText: qsTr("T_Select_Mode", "Select Mode")
                listModel: root.hasController ? root.moduleController.measurementModeModel : null
                currentId: root.valueOf("measurementMode", "")
                onIdSelected: root.write("measurementMode", id)
            }
            ModuleSelectionControl {
                id: speedChoice
                objectName: "speedChoice"
                height: parent.choiceHeight
                visible: root.showsSpeed
                width: parent.width
                captionText: qsTr("T_Measuring_Speed", "Measuring Speed")
                titleText: qsTr("T_Select_Speed", "Select Speed")
                listModel: root.hasController ? root.moduleController.filteredSpeedModel : null
                currentId: root.speed
                onIdSelected: root.write("measuringSpeed", id)
            }
            Text {
                objectName: "speedNote"
                visible: root.showsSpeed
                width: parent.width
                wrapMode: Text.WordWrap
                font.italic: true
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeSmall
                color: AppStyle.componentTextColor
                text: qsTr("T_Measuring_Speed_MV1_Only", "Note: Measuring speed applies only to Measured Value 1.")
            }
            ModuleNumberField {
                objectName: "fixedWaitingTimeField"
                visible: root.showsFixedWaitingTime
                contentWidth: parent.width
                title: qsTr("T_Fixed_Waiting_Time", "Fixed Waiting Time (s)")
                viewName: root.inputViewName
                titleView: qsTr("T_Enter_Fixed_Waiting_Time", "Enter Fixed Waiting Time (0-1000)")
                minimum: 0; maximum: 1000; fallback: 5
                value: root.valueOf("fixedWaitingTime", 0)
                onNumberApplied: root.write("fixedWaitingTime", number)
            }
            Column {
                objectName: "individualSpeedFields"
                visible: root.showsIndividual
                width: parent.width
                spacing: 10
                ModuleNumberField {
                    objectName: "minWaitingTimeField"
                    contentWidth: parent.width
                    title: qsTr("T_Min_Waiting_Time", "Min Waiting Time (s)")
                    viewName: root.inputViewName
                    titleView: qsTr("T_Enter_Min_Waiting_Time", "Enter Min Waiting Time (1-99)")
                    minimum: 1; maximum: 99; fallback: 1
                    value: root.valueOf("individualMinWaitingTime", 0)
                    onNumberApplied: root.write("individualMinWaitingTime", number)
                }
                ModuleNumberField {
                    objectName: "maxWaitingTimeField"
                    contentWidth: parent.width
                    title: qsTr("T_Max_Waiting_Time", "Max Waiting Time (s)")
                    viewName: root.inputViewName
                    titleView: qsTr("T_Enter_Max_Waiting_Time", "Enter Max Waiting Time (1-180)")
                    minimum: 1; maximum: 180; fallback: 1
                    value: root.valueOf("individualMaxWaitingTime", 0)
                    onNumberApplied: root.write("individualMaxWaitingTime", number)
                }
                ModuleNumberField {
                    objectName: "measuringTimeField"
                    visible: root.showsMeasuringTimeAndDrift
                    contentWidth: parent.width
                    title: qsTr("T_Measuring_Time", "Measuring Time (s)")
                    viewName: root.inputViewName
                    titleView: qsTr("T_Enter_Measuring_Time", "Enter Measuring Time (1-180)")
                    minimum: 1; maximum: 180; fallback: 1
                    value: root.valueOf("individualMeasuringTime", 0)
                    onNumberApplied: root.write("individualMeasuringTime", number)
                }
                ModuleNumberField {
                    objectName: "driftField"
                    visible: root.showsMeasuringTimeAndDrift
                    contentWidth: parent.width
                    title: qsTr("T_Drift", "Drift (mV/min)")
                    viewName: root.inputViewName
                    titleView: qsTr("T_Enter_Drift", "Enter Drift (1-99)")
                    minimum: 1; maximum: 99; fallback: 1
                    value: root.valueOf("individualDrift", 0)
                    onNumberApplied: root.write("individualDrift", number)
                }
            }
            ModuleSelectionControl {
                id: unitChoice
                objectName: "unitChoice"
                height: parent.choiceHeight
                visible: root.showsContinuous
                width: parent.width
                captionText: qsTr("T_Time_Unit", "Unit")
                titleText: qsTr("T_Select_Unit", "Select Unit")
                listModel: root.hasController ? root.moduleController.timeUnitModel : null
                currentId: root.valueOf("unit", "")
                onIdSelected: root.write("unit", id)
            }
            // Side by side: the logger's interval and its number of points show above the footer.
            Row {
                objectName: "continuousFields"
                visible: root.showsContinuous
                width: parent.width
                spacing: 20
                readonly property int fieldWidth: (width - 2 * spacing) / 3
                ModuleNumberField {
                    objectName: "totalTimeField"
                    contentWidth: parent.fieldWidth
                    title: qsTr("T_Total_Time", "Total Time")
                    viewName: root.inputViewName
                    titleView: qsTr("T_Enter_Total_Time", "Enter Total Time (1-99999)")
                    minimum: 1; maximum: 99999; fallback: 1
                    value: root.valueOf("totalTime", 0)
                    onNumberApplied: root.write("totalTime", number)
                }
                ModuleNumberField {
                    objectName: "measuringIntervalField"
                    contentWidth: parent.fieldWidth
                    title: qsTr("T_Measuring_Interval", "Measuring Interval")
                    viewName: root.inputViewName
                    titleView: qsTr("T_Enter_Measuring_Interval", "Enter Measuring Interval (1-9999)")
                    minimum: 1; maximum: 9999; fallback: 1
                    value: root.valueOf("measuringInterval", 0)
                    onNumberApplied: root.write("measuringInterval", number)
                }
                GenericTextReadOnlyControl {
                    objectName: "measuringPointsText"
                    contentWidth: parent.fieldWidth
                    title: qsTr("T_Measuring_Points", "Measuring Points")
                    contentText: root.hasMeasuredValue ? String(root.measuredValue.measuringPoints) : "0"
                }
            }
        }
    }
}
