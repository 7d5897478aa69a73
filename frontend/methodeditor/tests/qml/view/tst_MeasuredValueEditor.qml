import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Tessaro 1.0

// The measured value editor over the real measurement module: which fields show for which
// mode, value and speed, the timing inputs with their ranges, the type change and Cancel.
Item {
    id: top
    width: 1024
    height: 600

    StackView { id: stack; anchors.fill: parent }

    TestCase {
        name: "MeasuredValueEditor"
        when: windowShown

        readonly property var editor: TessaroControllers.methodEditor
        readonly property var allFields: ["slotChoice", "typeChoice", "modeChoice", "speedChoice", "speedNote",
            "fixedWaitingTimeField", "minWaitingTimeField", "maxWaitingTimeField", "measuringTimeField", "driftField",
            "unitChoice", "totalTimeField", "measuringIntervalField", "measuringPointsText"]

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
        // A new method whose measurement mode and measured value are set first; the value's editor
        // is opened through its row's edit button on the measurement form.
        function openValue(mode, valueNumber, setup) {
            editor.editorMode = MethodEditorController.Add
            editor.resetEditorState()
            const view = stack.push("qrc:/tessaro/qml/Method/MethodEditorView.qml", {
                "parentStackView": stack, "editorMode": MethodEditorController.Add })
            waitForRendering(view)
            const measurement = editor.moduleControllerAt(1)
            measurement.mode = mode
            while (measurement.measuredValueCount < valueNumber) measurement.addMeasuredValue()
            const value = measurement.measuredValues[valueNumber - 1]
            if (setup) setup(value)
            view.openModuleForm(1)
            tryCompare(stack, "busy", false, 5000)
            const form = stack.currentItem
            waitForRendering(form)
            mouseClick(find(form, "editValue_" + (valueNumber - 1)))
            tryCompare(stack, "depth", 3)
            tryCompare(stack, "busy", false, 5000)
            const window = stack.currentItem
            compare(window.objectName, "measuredValueEditor")
            waitForRendering(window)
            return { "window": window, "form": form, "value": value, "measurement": measurement }
        }
        function type(field, text) {
            field.textEditPopup.openTextEdit(field.textInputBox, field.viewName, field.titleView, field.contentText,
                                             "", field.validator, "", false, true)
            const popup = field.textEditPopup
            tryVerify(function() { return popup.opened })
            popup.textInputBox.text = text
            return popup
        }
        function choose(control, id) {
            mouseClick(find(control, "selectionBox"))
            const popup = control.selectionPopup
            tryVerify(function() { return popup.opened })
            waitForRendering(popup.listView)
            let index = -1
            for (let i = 0; i < control.rows.length; ++i) if (control.rows[i].id === id) index = i
            verify(index >= 0, "no row " + id)
            popup.listView.positionViewAtIndex(index, ListView.Contain)
            const item = popup.listView.itemAtIndex(index)
            verify(item)
            mouseClick(item)
            tryVerify(function() { return !popup.visible })
        }
        function init() { _editorFixture.reset() }
        function cleanup() { stack.clear() }

        function test_visibility_data() {
            return [
                { tag: "single, value 1, individual, pH", mode: "single", number: 1, type: "pH", speed: "individual",
                  shown: ["speedChoice", "speedNote", "minWaitingTimeField", "maxWaitingTimeField", "measuringTimeField", "driftField"] },
                { tag: "single, value 1, individual, ORP", mode: "single", number: 1, type: "ORP", speed: "individual",
                  shown: ["speedChoice", "speedNote", "minWaitingTimeField", "maxWaitingTimeField", "measuringTimeField", "driftField"] },
                { tag: "single, value 1, individual, conductivity", mode: "single", number: 1, type: "conductivity", speed: "individual",
                  late: true, shown: ["speedChoice", "speedNote", "minWaitingTimeField", "maxWaitingTimeField"] },
                { tag: "single, value 1, fixed waiting time", mode: "single", number: 1, type: "pH", speed: "fixed waiting time",
                  shown: ["speedChoice", "speedNote", "fixedWaitingTimeField"] },
                { tag: "single, value 1, normal", mode: "single", number: 1, type: "pH", speed: "normal",
                  shown: ["speedChoice", "speedNote"] },
                { tag: "single, value 2", mode: "single", number: 2, type: "pH", speed: "individual", shown: [] },
                { tag: "continuous, value 1", mode: "continuous", number: 1, type: "pH", speed: "individual",
                  shown: ["unitChoice", "totalTimeField", "measuringIntervalField", "measuringPointsText"] },
                { tag: "continuous, value 2", mode: "continuous", number: 2, type: "pH", speed: "individual", shown: [] }
            ]
        }
        function test_visibility(data) {
            const opened = openValue(data.mode, data.number, function(value) {
                value.measuredValueType = data.type
                value.measuringSpeed = data.speed
            })
            // A speed the type does not offer can only come from the stored value itself.
            if (data.late) opened.value.measuringSpeed = data.speed
            const shown = ["slotChoice", "typeChoice", "modeChoice"].concat(data.shown)
            for (let i = 0; i < allFields.length; ++i) {
                const item = find(opened.window, allFields[i])
                verify(item, allFields[i])
                compare(item.visible, shown.indexOf(allFields[i]) >= 0, allFields[i])
            }
        }

        function test_timingInputs_data() {
            return [
                { tag: "fixed waiting time 0", field: "fixedWaitingTimeField", property: "fixedWaitingTime",
                  mode: "single", speed: "fixed waiting time", text: "0", stored: 0 },
                { tag: "fixed waiting time blank", field: "fixedWaitingTimeField", property: "fixedWaitingTime",
                  mode: "single", speed: "fixed waiting time", text: "", stored: 5 },
                { tag: "fixed waiting time 1001", field: "fixedWaitingTimeField", property: "fixedWaitingTime",
                  mode: "single", speed: "fixed waiting time", text: "1001", refused: true },
                { tag: "fixed waiting time 1000", field: "fixedWaitingTimeField", property: "fixedWaitingTime",
                  mode: "single", speed: "fixed waiting time", text: "1000", stored: 1000 },
                { tag: "min waiting time 0", field: "minWaitingTimeField", property: "individualMinWaitingTime",
                  mode: "single", speed: "individual", text: "0", refused: true },
                { tag: "min waiting time blank", field: "minWaitingTimeField", property: "individualMinWaitingTime",
                  mode: "single", speed: "individual", text: "", stored: 1 },
                { tag: "max waiting time 181", field: "maxWaitingTimeField", property: "individualMaxWaitingTime",
                  mode: "single", speed: "individual", text: "181", refused: true },
                { tag: "drift 2.5", field: "driftField", property: "individualDrift",
                  mode: "single", speed: "individual", text: "2.5", refused: true },
                { tag: "total time 99999", field: "totalTimeField", property: "totalTime",
                  mode: "continuous", speed: "normal", text: "99999", stored: 99999 },
                { tag: "measuring interval 10000", field: "measuringIntervalField", property: "measuringInterval",
                  mode: "continuous", speed: "normal", text: "10000", refused: true }
            ]
        }
        function test_timingInputs(data) {
            const opened = openValue(data.mode, 1, function(value) { value.measuringSpeed = data.speed })
            const field = find(opened.window, data.field)
            verify(field.visible)
            compare(field.viewName, "Measured Value 1")
            const before = opened.value[data.property]
            compare(field.contentText, String(before))
            const popup = type(field, data.text)
            compare(popup.hasValidationError, data.refused === true)
            popup.applyTextEdit()
            if (data.refused) {
                compare(opened.value[data.property], before)
                compare(field.contentText, String(before))
            } else {
                compare(opened.value[data.property], data.stored)
                compare(field.contentText, String(data.stored))
            }
        }

        function test_typeChangeResetsSpeedAndMode_data() {
            return [
                { tag: "pH to conductivity", from: "pH", speed: "individual", to: "conductivity", firstSpeed: "autoRead" },
                { tag: "pH to ORP", from: "pH", speed: "fixed waiting time", to: "ORP", firstSpeed: "normal" },
                { tag: "conductivity to pH", from: "conductivity", speed: "fixed waiting time", to: "pH", firstSpeed: "normal" }
            ]
        }
        function test_typeChangeResetsSpeedAndMode(data) {
            const opened = openValue("single", 1, function(value) {
                value.measuredValueType = data.from
                value.measuringSpeed = data.speed
            })
            const oldMode = opened.value.measurementMode
            choose(find(opened.window, "typeChoice"), data.to)
            compare(opened.value.measuredValueType, data.to)
            compare(opened.value.measuringSpeed, data.firstSpeed)
            compare(find(opened.window, "speedChoice").selectionBoxText,
                    opened.measurement.filteredSpeedModel.data(opened.measurement.filteredSpeedModel.index(0, 0)).value)
            const modes = opened.measurement.measurementModeModel
            let offered = false
            for (let i = 0; i < modes.rowCount(); ++i) if (modes.data(modes.index(i, 0)).id === oldMode) offered = true
            verify(!offered)
            compare(opened.value.measurementMode, modes.data(modes.index(0, 0)).id)
        }

        function test_cancelRestoresSlotTypeAndSpeed() {
            const opened = openValue("single", 1, null)
            const value = opened.value
            const before = { "channel": value.channel, "type": value.measuredValueType, "speed": value.measuringSpeed,
                             "mode": value.measurementMode }
            verify(!opened.form.moduleFormDirty)
            const slots = find(opened.window, "slotChoice")
            verify(slots.rows.length >= 4)
            choose(slots, slots.rows[1].id)
            verify(value.channel !== before.channel)
            choose(find(opened.window, "typeChoice"), "conductivity")
            choose(find(opened.window, "speedChoice"), "fixed waiting time")
            compare(value.measuringSpeed, "fixed waiting time")
            verify(opened.form.moduleFormDirty)
            mouseClick(find(opened.window, "valueCancel"))
            tryCompare(stack, "depth", 2)
            compare(value.channel, before.channel)
            compare(value.measuredValueType, before.type)
            compare(value.measuringSpeed, before.speed)
            compare(value.measurementMode, before.mode)
            verify(!opened.form.moduleFormDirty)
        }

        function test_applyKeepsTheChanges() {
            const opened = openValue("single", 1, null)
            choose(find(opened.window, "typeChoice"), "ORP")
            mouseClick(find(opened.window, "valueApply"))
            tryCompare(stack, "depth", 2)
            compare(opened.value.measuredValueType, "ORP")
            verify(opened.form.moduleFormDirty)
            verify(opened.form.customApplyButton.enabled)
        }
    }
}
