import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import SensorViewMode.enum 1.0
import QmlPageTypeInUi.enum 1.0
import SensorStandardQualityType.enum 1.0
import SensorListModel.enum 1.0
import TessaroSortFilterProxyModel 1.0
import "qrc:/tessaro/qml/Measurement"
import "qrc:/tessaro/qml/Measurement/ChartView"
import "qrc:/tessaro/qml/Measurement/Export/subView"

// The sample ID and comment view in its seven modes, the pH range bar, the chart's points and
// axis, the cap-coefficient editor, the hex validator and the sensor library's registrations.
Item {
    id: window
    width: 1024
    height: 600

    FakeFreeMeasurement { id: freeMeas }
    FakeSettingsController { id: settings }
    QtObject {
        id: history
        property string sampleId: ""
        property string commentMeasurment: ""
        property string idResult: ""
        property string comment: ""
        property string pHComment: ""
        property string o2Comment: ""
        property string condComment: ""
        property string turbComment: ""
    }
    QtObject {
        id: phExe
        property string ph_calibration_comment: "old"
        property string currentCalibratedSensorUuid: "ph-1"
        property string currentCalibratedSensorCaliVerId: "v-1"
        property int updates: 0
        // The save goes out; its answer comes later with commentUpdateReturn.
        signal commentUpdateReturn(var reply)
        function updatePhCalibrationResultWithComment() { updates++; return true }
    }
    QtObject {
        id: turbExe
        property string turb_calibration_comment: ""
        property int updates: 0
        signal commentUpdateReturn(var reply)
        function updateTurbCalibrationResultWithComment() {
            updates++
            commentUpdateReturn({ "status": true, "reason": "" })
            return true
        }
    }
    ListModel {
        id: buffers
        ListElement { name: "ten"; defaultValue: "10.01" }
        ListElement { name: "four"; defaultValue: "4.01" }
        ListElement { name: "seven"; defaultValue: "7.00" }
    }
    TessaroSortFilterProxyModel {
        id: proxy
        source: buffers
        sortRoleDouble: "defaultValue"
        bufferSort: true
        sortOrder: Qt.AscendingOrder
    }
    StackView { id: stack; anchors.fill: parent }
    Component { id: idCommentComponent; IdComment {} }
    Component { id: pxrComponent; PXRControl {} }
    Component { id: chartComponent; LineChart { width: 600; height: 300 } }
    Component { id: lineChartOnly; LineChart {} }
    Component { id: capComponent; SensorCapCoefficients {} }
    Component { id: hexComponent; HexValidator {} }

    TestCase {
        name: "MeasurementParts"
        when: windowShown

        function init() {
            freeMeas.calls = []
            freeMeas.idResult = "id-0"
            freeMeas.exportComment = "c-0"
            settings.calls = []
            phExe.updates = 0
            phExe.ph_calibration_comment = "old"
            history.sampleId = ""
            history.commentMeasurment = ""
            history.pHComment = ""
            history.turbComment = ""
            history.comment = ""
            _context.set("_freeMeas", freeMeas)
            _context.set("sensorSettingCtrl", settings)
            _context.set("_resultHistory", history)
            _context.set("_PHCalibrationExeController", phExe)
            _context.set("_TurbCalibrationExeController", turbExe)
            stack.clear()
            stack.push(Qt.createQmlObject("import QtQuick 2.15; Item {}", stack))
        }
        function child(item, name) { return findChild(item, name) }
        function openIdComment(properties) {
            properties.parentStackView = stack
            const view = stack.push(idCommentComponent, properties)
            verify(view)
            return view
        }

        function test_idCommentModes_data() {
            return [
                { tag: "measurement", props: {}, mode: "measurement", withId: true, comment: "c-0" },
                { tag: "measurement history", props: { measurmentHistory: true }, mode: "measurementHistory", withId: true, comment: "h-comment" },
                { tag: "pH report", props: { calibrationReportpH: true }, mode: "pH", withId: false, comment: "old" },
                { tag: "oxygen report", props: { calibrationReportO2: true }, mode: "O2", withId: false, comment: "" },
                { tag: "conductivity report", props: { calibrationReportCond: true }, mode: "Cond", withId: false, comment: "" },
                { tag: "turbidity report", props: { calibrationReportTurb: true }, mode: "Turb", withId: false, comment: "" },
                { tag: "calibration history", props: { calibrationHistory: true, calibrationHistoryType: "X" }, mode: "calibrationHistory", withId: false, comment: "c-0" }
            ]
        }
        function test_idCommentModes(data) {
            history.commentMeasurment = "h-comment"
            const view = openIdComment(data.props)
            compare(view.mode, data.mode)
            compare(child(view, "idField").visible, data.withId)
            compare(child(view, "commentField").contentText, data.comment)
            // The title names the fields the page has.
            compare(view.header.text, data.withId ? "ID / Comment" : "Comment")
            // The labels and their fields keep the page's margin.
            for (const name of ["idField", "commentField"]) {
                const field = child(view, name)
                if (!field.visible) continue
                const left = field.mapToItem(view, 0, 0).x
                verify(left >= 20, name + " at " + left)
                verify(left + field.implicitWidth <= view.width - 20, name)
            }
        }
        function test_unchangedMeasurementLeavesWithoutCall() {
            const view = openIdComment({})
            view.apply()
            compare(freeMeas.calls, [])
            compare(stack.depth, 1)
        }
        function test_changedIdWithEmptyCommentKeepsTheComment() {
            const view = openIdComment({})
            child(view, "idField").contentText = "id-1"
            child(view, "commentField").contentText = ""
            view.apply()
            compare(freeMeas.calls, ["updResultsInDB id-1 c-0"])
            freeMeas.updateResultReturn({ "status": true, "reason": "" })
            compare(stack.depth, 1)
        }
        // An Apply with nothing entered marks the field it names and stays without a call.
        function test_emptyInputMarksItsField_data() {
            return [
                { tag: "measurement", props: {}, field: "idField" },
                { tag: "pH report", props: { calibrationReportpH: true }, field: "commentField" },
                { tag: "calibration history", props: { calibrationHistory: true, calibrationHistoryType: "X" }, field: "commentField" },
                { tag: "conductivity report", props: { calibrationReportCond: true }, field: "commentField" },
                { tag: "turbidity report", props: { calibrationReportTurb: true }, field: "commentField" }
            ]
        }
        function test_emptyInputMarksItsField(data) {
            const view = openIdComment(data.props)
            child(view, "idField").contentText = ""
            child(view, "commentField").contentText = ""
            const field = child(view, data.field)
            verify(!field.errorShown)
            view.apply()
            verify(field.errorShown)
            compare(field.validationErrorMessage, "Input is empty")
            compare(freeMeas.calls, [])
            compare(phExe.updates, 0)
            compare(turbExe.updates, 0)
            compare(stack.depth, 2)
            field.contentText = "x"
            verify(!field.errorShown, "a new text clears the mark")
        }
        // Each save holds the page with its bar until its own answer: stored leaves, refused says
        // why and stays; another save's answer is not taken.
        function test_saveWaitsForItsAnswer_data() {
            return [
                { tag: "measurement", props: {}, call: "updResultsInDB id-0 c-1", answer: "updateResultReturn",
                  other: "updateMeasurmentResultReturn", failure: "Update Id/comment failed !" },
                { tag: "measurement history", props: { measurmentHistory: true }, call: "updateMeasumentHistory",
                  answer: "updateMeasurmentResultReturn", other: "updateCalibrationResultReturn",
                  failure: "Update Id/comment failed !" },
                { tag: "calibration history", props: { calibrationHistory: true, calibrationHistoryType: "X" },
                  call: "updateCalibrationHistory", answer: "updateCalibrationResultReturn",
                  other: "updateResultReturn", failure: "Update comment failed !" }
            ]
        }
        function test_saveWaitsForItsAnswer(data) {
            const view = openIdComment(data.props)
            child(view, "commentField").contentText = "c-1"
            view.apply()
            verify(freeMeas.calls.indexOf(data.call) >= 0, JSON.stringify(freeMeas.calls))
            verify(child(view, "savingBar").visible)
            compare(child(view, "savingText").text, "Saving the comment: waiting for the backend to answer.")
            // Taps and a second Apply wait with it.
            verify(child(view, "savingBlocker").visible)
            const sent = freeMeas.calls.length
            view.apply()
            compare(freeMeas.calls.length, sent)
            freeMeas[data.other]({ "status": true, "reason": "" })
            verify(view.saving)
            compare(stack.depth, 2)

            freeMeas[data.answer]({ "status": false, "reason": "The backend did not answer." })
            verify(!child(view, "savingBar").visible)
            const popup = child(view, "warningPopup")
            tryVerify(() => popup.opened)
            compare(popup.message, data.failure + "\nThe backend did not answer.")
            popup.okClicked()
            compare(stack.depth, 2)
            compare(child(view, "commentField").contentText, "c-1")

            // Apply again sends the same texts again, and a stored answer leaves.
            freeMeas.calls = []
            view.apply()
            verify(freeMeas.calls.indexOf(data.call) >= 0, JSON.stringify(freeMeas.calls))
            freeMeas[data.answer]({ "status": true, "reason": "" })
            compare(stack.depth, 1)
        }
        // A report's comment waits for its answer: a refusal names its reason, gives the
        // controller back its comment and keeps the page; only a stored one links the setting.
        function test_reportSaveWaitsForItsAnswer() {
            const view = openIdComment({ calibrationReportpH: true })
            child(view, "commentField").contentText = "new"
            view.apply()
            compare(phExe.updates, 1)
            verify(child(view, "savingBar").visible)
            verify(child(view, "savingBlocker").visible)
            view.apply()
            compare(phExe.updates, 1)
            compare(settings.calls, [])

            phExe.commentUpdateReturn({ "status": false, "reason": "result locked" })
            verify(!child(view, "savingBar").visible)
            const popup = child(view, "warningPopup")
            tryVerify(() => popup.opened)
            compare(popup.message, "Update comment failed !\nresult locked")
            popup.okClicked()
            compare(phExe.ph_calibration_comment, "old")
            compare(settings.calls, [])
            compare(stack.depth, 2)
            compare(history.pHComment, "")

            view.apply()
            compare(phExe.updates, 2)
            compare(phExe.ph_calibration_comment, "new")
            phExe.commentUpdateReturn({ "status": true, "reason": "" })
            compare(stack.depth, 1)
            compare(history.pHComment, "new")
            compare(phExe.ph_calibration_comment, "new")
            compare(settings.calls, ["relink pH"])
            compare(settings.currentCalibratedSensorUuid, "ph-1")
        }
        function test_turbidityReportDoesNotRelink() {
            const view = openIdComment({ calibrationReportTurb: true })
            child(view, "commentField").contentText = "t"
            view.apply()
            compare(turbExe.updates, 1)
            compare(settings.calls, [])
            compare(history.turbComment, "t")
        }
        function test_calibrationHistoryOfOtherTypeSetsOnlyTheComment() {
            const view = openIdComment({ calibrationHistory: true, calibrationHistoryType: "X" })
            child(view, "commentField").contentText = "cal"
            view.apply()
            compare(freeMeas.calls, ["updateCalibrationHistory"])
            compare(history.comment, "cal")
            compare(history.pHComment, "")
            freeMeas.updateCalibrationResultReturn({ "status": true, "reason": "" })
        }

        function test_pxrBar_data() {
            return [
                { tag: "three buffers", buffers: [4.01, 7.00, 10.01], low: 2.01, high: 12.01, marks: 3 },
                { tag: "wide buffers", buffers: [1.68, 12.45], low: 0, high: 14, marks: 2 }
            ]
        }
        function test_pxrBar(data) {
            const bar = createTemporaryObject(pxrComponent, window, { buffers: data.buffers })
            fuzzyCompare(bar.firstNonDocRegionEnd, data.low, 1e-9)
            fuzzyCompare(bar.secondNonDocRegionStart, data.high, 1e-9)
            compare(bar.markCount, data.marks)
            bar.buffers = [7.0]
            compare(bar.markCount, 1)
            bar.pHValue = 14.5
            verify(bar.isValueOverflow)
            compare(bar.sliderPosition, 14)
            compare(String(bar.valueBarBorderColor), String("#eb3324"))
            compare(bar.sliderImage, "qrc:/core/assets/images/triangle_red.svg")
            bar.pHValue = 13.9
            verify(!bar.isValueOverflow)
            compare(String(bar.valueBarBorderColor), String("#6f6f70"))
            compare(bar.sliderImage, "qrc:/core/assets/images/triangle_black.svg")
        }

        function test_chartPointsAndAxis() {
            const values = []
            for (let i = 0; i < 10; ++i) values.push(i)
            const chart = createTemporaryObject(chartComponent, window,
                                                { labelStepSeconds: 10, firstSampleAfterInterval: true, xAxisMaxValue: 100 / 60 })
            chart.chartValues = values
            compare(chart.plotPoints.length, 10)
            compare(chart.plotPoints[0].x, 10)
            compare(chart.plotPoints[9].x, 100)
            compare(chart.axisMaxSeconds, 100)
            // A stored series longer than the plan widens the axis to its last sample.
            const longer = []
            for (let i = 0; i < 15; ++i) longer.push(i)
            chart.chartValues = longer
            compare(chart.axisMaxSeconds, 150)
            chart.appendSample(42)
            compare(chart.plotPoints.length, 16)
            compare(chart.plotPoints[15].x, 160)
            compare(chart.seriesColor, "#80C0FF")  // no type: the table's default line colour
            chart.sensorType = "pH"
            compare(chart.seriesColor, "#EFDF94")
            compare(chart.lineChart.chartOptions.scales.xAxes[0].ticks.maxTicksLimit, 10)
        }

        // A chart that a loader builds in the background and sizes at once still draws itself,
        // with nothing else asking it to.
        function test_chartLoadedInTheBackgroundDraws() {
            const loader = createTemporaryQmlObject("import QtQuick 2.15; Loader { asynchronous: true; width: 600; height: 300 }",
                                                    window)
            loader.sourceComponent = lineChartOnly
            tryCompare(loader, "status", Loader.Ready)
            tryVerify(function() { return loader.item.lineChart.chart !== null }, 5000, "the chart was never drawn")
        }

        function test_capEditor() {
            settings.stored = ["1", "2", "3", "4", "", ""]
            const editor = stack.push(capComponent, { parentStackView: stack, sensorUuid: "o2", sensorType: "LYR_Oxygen" })
            verify(!editor.footerApplyButton.enabled)  // the checksum field is empty
            compare(editor.texts.slice(0, 4), ["1", "2", "3", "4"])
            const fields = []
            for (let i = 0; i < 6; ++i) fields.push(editor.contentArea.itemAtIndex(i))
            fields[4].contentText = "5"
            fields[5].contentText = "F1"
            tryVerify(function() { return editor.footerApplyButton.enabled })
            settings.checksumOk = false
            editor.apply()
            verify(child(editor, "checksumPopup").opened)
            compare(settings.calls, ["validate"])
            compare(stack.depth, 2)
            settings.checksumOk = true
            editor.apply()
            compare(settings.calls, ["validate", "validate", "save 1,2,3,4,5,F1", "runtime LYR_Oxygen"])
            compare(stack.depth, 1)
        }

        function test_hexValidator_data() {
            return [
                { tag: "prefixed with blanks", input: " 0x1a2b ", shown: "0X1A2B", ok: true, message: "" },
                { tag: "nine digits", input: "1A2B3C4D5", shown: "1A2B3C4D5", ok: false, message: "Value exceeds max 4 byte(s)!" },
                { tag: "odd digits", input: "ABC", shown: "ABC", ok: true, message: "" },
                { tag: "prefix alone", input: "0X", shown: "0X", ok: false, message: "Please enter a hex value!" },
                { tag: "not hex", input: "12G4", shown: "12G4", ok: false, message: "Only hex characters (0-9, A-F) allowed!" }
            ]
        }
        function test_hexValidator(data) {
            const validator = createTemporaryObject(hexComponent, window, { skipFirstNvalidationCalls: 0 })
            const field = Qt.createQmlObject("import QtQuick 2.15; TextInput {}", window)
            field.validator = validator
            field.text = data.input
            compare(field.text, data.shown)
            compare(validator.hasError, !data.ok)
            compare(validator.errorMessage, data.message)
            field.destroy()
        }

        function test_registrations() {
            compare(SensorViewMode.SensorConnectedMode, 5)
            compare(QmlPageTypeInUi.SensorConnectedMode, 5)
            compare(SensorStandardQualityType.SensorConnectedMode, 5)
            compare(SensorListRoles.SensorUuidRole, 273)
            compare(_context.get("_sensorManager"), _context.get("_sensorsData"))
            compare(AppConstants.PERMISSION_SERVICE_RESET, "Service - Reset")
            compare(AppConstants.PERMISSION_DATA_IMPORT_EXPORT, "Data Im/Export")
            compare(AppConstants.SENSOR_TYPE_LYR, "LYR_Oxygen")
            compare(AppConstants.PERSISTENCE_KEY_TARGET_EXPORT, "TargetExport")
            let failed = false
            try {
                Qt.createQmlObject("import SensorListModel.enum 1.0; SensorListRoles {}", window)
            } catch (error) {
                failed = error.qmlErrors[0].message.indexOf("Enum only") >= 0
            }
            verify(failed)
        }

        function test_bufferProxySortsByValue() {
            compare(proxy.rowCount(), 3)
            const role = proxy.roleForName("defaultValue")
            verify(role >= 0)
            const values = []
            for (let i = 0; i < 3; ++i) values.push(proxy.data(proxy.index(i, 0), role))
            compare(values, ["4.01", "7.00", "10.01"])  // by value, not by text
            compare(proxy.roleForName("nothing"), -1)
        }
    }
}
