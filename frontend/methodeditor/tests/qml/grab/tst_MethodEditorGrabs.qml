import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Tessaro 1.0
import korvane.standard.style 1.0
import "../../../../core/tests/qmlsupport"

// Pictures of the method editor's screens at 1024 x 600.
Item {
    id: top
    width: 1024
    height: 600

    // The whole screen; the method drawer leaves the status bar below it.
    StackView { id: stack; width: parent.width; height: parent.height }

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "MethodEditorGrabs"
        when: windowShown

        readonly property var editor: TessaroControllers.methodEditor

        function save(item, name, expected) {
            tryCompare(stack, "busy", false, 5000)
            waitForRendering(item)
            pictures.shot(top, name, expected)
        }
        function openNew() {
            editor.editorMode = MethodEditorController.Add
            editor.resetEditorState()
            const view = stack.push("qrc:/tessaro/qml/Method/MethodEditorView.qml", {
                "parentStackView": stack, "editorMode": MethodEditorController.Add })
            waitForRendering(view)
            return view
        }
        function init() { _editorFixture.reset() }
        function cleanup() {
            stack.clear()
            stack.height = top.height
        }

        function test_editorScreens() {
            let view = openNew()
            save(view, "methodEditorNew", { "title": "Untitled Method",
                                            "texts": ["General Settings", "Sample ID: Manually", "Measured Value 1: Slot A", "Apply"] })
            editor.addModule("resultExport")
            wait(1200)
            view.selectModule(2, true)
            save(view, "methodEditorActionBar", { "title": "Untitled Method",
                                                  "texts": ["Result export", "File Format: pdf, json, csv", "File Name: Result"] })
            // The same in German: the panels' separator ends above the action bar.
            verify(_catalogue.use("de_DE"))
            try {
                save(view, "methodEditorActionBar-de", { "texts": ["Abbrechen"] })
            } finally {
                verify(_catalogue.use("en_US"))
            }
            stack.clear()
            const id = _editorFixture.storeMethod("Buffer test", ["general-settings", "measurement", "resultExport"], "3")
            editor.editorMode = MethodEditorController.ViewOnly
            view = stack.push("qrc:/tessaro/qml/Method/MethodEditorView.qml", {
                "parentStackView": stack, "editorMode": MethodEditorController.ViewOnly, "methodIdToLoad": id })
            save(view, "methodEditorReadOnly", { "title": "Buffer test v3", "texts": ["Method Name: Buffer test", "Back"] })
        }

        // The predefined data logger under the method list's name, in both languages.
        function test_dataLogger_data() {
            return [{ tag: "en", language: "en_US", title: "Data Logger v1", name: "Method Name: Data Logger" },
                    { tag: "de", language: "de_DE", title: "Datenlogger v1", name: "Methodenname: Datenlogger" }]
        }
        function test_dataLogger(data) {
            verify(_catalogue.use(data.language))
            const id = _editorFixture.storeDataLogger()
            editor.editorMode = MethodEditorController.Edit
            const view = stack.push("qrc:/tessaro/qml/Method/MethodEditorView.qml", {
                "parentStackView": stack, "editorMode": MethodEditorController.Edit, "methodIdToLoad": id })
            save(view, "methodEditorDataLogger_" + data.tag, { "title": data.title, "texts": [data.name] })
            verify(_catalogue.use("en_US"))
        }

        function test_moduleForms() {
            const view = openNew()
            editor.addModule("resultExport")
            const forms = [[0, "generalMethodModuleForm", "Method Name"], [1, "measurementMethodModuleForm", "Measurement Values"],
                           [2, "resultExportMethodModuleForm", "Storage Location"]]

            editor.moduleControllerAt(1).addMeasuredValue()
            for (let i = 0; i < forms.length; ++i) {
                view.openModuleForm(forms[i][0])
                save(stack.currentItem, forms[i][1], { "title": "Untitled Method", "texts": [forms[i][2], "Cancel", "Apply"] })
                if (forms[i][0] === 2) {
                    editor.moduleControllerAt(2).fileName = "E2E-Method"
                    stack.currentItem.requestCancelWithGuard()
                    save(stack.currentItem, "parameterListFormDiscard",
                         { "texts": ["E2E-Method", "You have unsaved changes. Do you want to apply them?"] })
                    stack.currentItem.discardPopupRef.close()
                }
                stack.pop()
            }
            // The German section name stays whole in the side column.
            verify(_catalogue.use("de_DE"))
            try {
                view.openModuleForm(0)
                save(stack.currentItem, "generalMethodModuleForm_de", { "texts": ["Allgemeine Einstellungen", "Methodenname"] })
                stack.pop()
            } finally {
                verify(_catalogue.use("en_US"))
            }
        }

        function test_measuredValueEditor() {
            const view = openNew()
            const measurement = editor.moduleControllerAt(1)
            view.openModuleForm(1)
            const form = stack.currentItem
            const value = measurement.measuredValues[0]
            stack.push("qrc:/tessaro/qml/Method/methodModules/measurement/MeasuredValueEditor.qml", {
                "measuredValue": value, "moduleController": measurement, "methodEditorView": view,
                "measurementForm": form, "valueNumber": 1, "parentStackView": stack })
            // Scrolled to the end: the timing fields below slot, type and mode.
            const window = stack.currentItem
            waitForRendering(window)
            verify(_catalogue.use("de_DE"))
            try {
                waitForRendering(window)
                save(window, "measuredValueEditorTop_de", { "texts": ["Abbrechen"] })
            } finally {
                verify(_catalogue.use("en_US"))
            }
            window.contentArea.positionViewAtEnd()
            save(window, "measuredValueEditorContinuous", { "title": "Measured Value (Untitled Method)",
                                                            "texts": ["Total Time", "Measuring Interval", "Measuring Points"] })
            measurement.mode = "single"
            value.measuringSpeed = "individual"
            waitForRendering(window)
            window.contentArea.positionViewAtEnd()
            save(window, "measuredValueEditorSingle", { "title": "Measured Value (Untitled Method)",
                                                        "texts": ["Note: Measuring speed applies only to Measured Value 1.",
                                                                  "Min Waiting Time (s)", "Drift (mV/min)"] })
        }

        // The logger's measured value as it opens, all of it above the footer, its conductivity
        // modes and the total time's number pad, in both languages.
        function test_loggerEditor_data() {
            return [{ tag: "en", language: "en_US", total: "Total Time", mode: "Resistivity (\u03A9) [\u03A9\u00B7cm]",
                      pad: "Measured Value 1" },
                    { tag: "de", language: "de_DE", total: "Gesamtzeit", mode: "Spez. Widerstand (\u03A9) [\u03A9\u00B7cm]",
                      pad: "Messwert 1" }]
        }
        function test_loggerEditor(data) {
            verify(_catalogue.use(data.language))
            stack.height = top.height - AppStyle.statusBarHeight
            const view = openNew()
            const measurement = editor.moduleControllerAt(1)
            view.openModuleForm(1)
            const value = measurement.measuredValues[0]
            value.measuredValueType = "conductivity"
            stack.push("qrc:/tessaro/qml/Method/methodModules/measurement/MeasuredValueEditor.qml", {
                "measuredValue": value, "moduleController": measurement, "methodEditorView": view,
                "measurementForm": stack.currentItem, "valueNumber": 1, "parentStackView": stack })
            const window = stack.currentItem
            save(window, "loggerEditorStart_" + data.tag, { "texts": [data.total] })
            const total = findChild(window, "totalTimeField")
            const footer = window.footer.mapToItem(top, 0, 0)
            for (const name of ["totalTimeField", "measuringIntervalField", "measuringPointsText"]) {
                const field = findChild(window, name)
                verify(field.visible, name)
                verify(field.mapToItem(top, 0, field.height).y <= footer.y, name + " above the footer")
            }
            const mode = findChild(window, "modeChoice")
            mode.selectionPopup.open()
            tryCompare(mode.selectionPopup, "opened", true)
            save(window, "loggerEditorModes_" + data.tag, { "texts": [data.mode] })
            mode.selectionPopup.close()
            compare(total.viewName, data.pad)
            verify(_catalogue.use("en_US"))
        }
    }
}
