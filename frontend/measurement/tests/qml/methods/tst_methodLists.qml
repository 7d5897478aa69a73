import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "qrc:/tessaro/qml/Method"

// The method lists and the additional functions over fakes of the session and the method list.
Item {
    id: window
    width: 1024
    height: 600

    // The main window's names the lists reload the dashboard through.
    property int dashboardLoads: 0
    Loader { id: mainLoader }
    Component { id: dashboardViewComponent; Item { Component.onCompleted: window.dashboardLoads++ } }
    Item { id: mainApplicationWindow; property string typeOfCalibration: "pH" }

    FakeSession { id: session }
    FakeMethodModel { id: methods }
    FakeRidUridSettings { id: ridUrid }
    QtObject {
        id: sensorsData
        property var calls: []
        property var calibrationSensorModel: null
        function setSensorTypeFilterForCalibration(type) { calls = calls.concat(["filter " + type]) }
    }
    StackView { id: stack; anchors.fill: parent }

    Component { id: measurementComponent; MeasurementMethods { width: 724; height: 552 } }
    Component { id: calibrationComponent; CalibrationMethods { width: 724; height: 552 } }
    Component { id: functionsComponent; AdditionalFunctionsMethod { width: 724; height: 552 } }

    TestCase {
        name: "MethodLists"
        when: windowShown

        function init() {
            methods.clear()
            methods.calls = []
            methods.deleteOk = true
            methods.addMethod("free", "Free_Measurement", "Free Measurement", false, true)
            methods.addMethod("lyr", "LYR_Check", "LYR Check", false, true)
            methods.addMethod("our-sour", "OUR_SOUR", "OUR and SOUR", true, true)
            methods.addMethod("copy", "OUR_SOUR", "Tank 3", true, false)
            methods.addMethod("gen", "GENERIC", "My logger", true, false)
            session.calls = []
            session.activeMethodUuid = "copy"
            session.permissions = []
            ridUrid.calls = []
            sensorsData.calls = []
            window.dashboardLoads = 0
            mainApplicationWindow.typeOfCalibration = "pH"
            _context.set("_sessionManager", session)
            _context.set("_methodSettingModel", methods)
            _context.set("_RidUridMethodSettingController", ridUrid)
            _context.set("_sensorsData", sensorsData)
            stack.clear()
        }
        function row(view, prefix, index) {
            const found = findChild(view, prefix + index)
            verify(found, prefix + index)
            return found
        }
        function tapChild(item, name) {
            const target = findChild(item, name)
            verify(target && target.visible, name)
            mouseClick(target)
        }

        function test_startWritesTheMethodAndReloadsTheDashboard() {
            const view = createTemporaryObject(measurementComponent, window, { "parentStackView": stack, "mainStackView": stack })
            waitForRendering(view)
            tapChild(row(view, "methodRow_", 3), "startButton")
            compare(session.calls, ["set OUR_SOUR copy Tank 3"])
            compare(ridUrid.calls, ["load copy"])
            compare(window.dashboardLoads, 1)
            compare(mainApplicationWindow.typeOfCalibration, "")
            // The method already active is written again.
            tapChild(row(view, "methodRow_", 3), "startButton")
            compare(session.calls.length, 2)
            tapChild(row(view, "methodRow_", 0), "startButton")
            compare(session.calls[2], "set Free_Measurement free Free Measurement")
            compare(ridUrid.calls.length, 2)
        }

        // Opening the page reads the list again, so methods made elsewhere are there.
        function test_openingReadsTheListAgain() {
            methods.refreshes = 0
            const view = createTemporaryObject(measurementComponent, window, { "parentStackView": stack, "mainStackView": stack })
            waitForRendering(view)
            compare(methods.refreshes, 1)
        }

        function test_additionalFunctionsOnlyForEditableRows() {
            const view = createTemporaryObject(measurementComponent, window, { "parentStackView": stack, "mainStackView": stack })
            waitForRendering(view)
            verify(!findChild(row(view, "methodRow_", 0), "middleButton").visible)
            verify(!findChild(row(view, "methodRow_", 1), "middleButton").visible)
            verify(findChild(row(view, "methodRow_", 2), "middleButton").visible)
            tapChild(row(view, "methodRow_", 2), "middleButton")
            compare(stack.depth, 1)
            const functions = stack.currentItem
            compare(functions.objectName, "additionalFunctionsMethod")
            compare(functions.methodUUID, "our-sour")
            compare(functions.isPredefinedMethod, true)
            // A predefined method offers the copy alone.
            verify(findChild(functions, "functionEntry_0"))
            verify(!findChild(functions, "functionEntry_1"))
        }

        function test_deleteTheActiveMethodActivatesTheFreeMeasurement() {
            stack.push(measurementComponent)
            const view = createTemporaryObject(functionsComponent, window, {
                "parentStackView": stack, "mainStackView": stack, "methodUUID": "copy", "methodName": "Tank 3" })
            stack.push(view)
            view.selectedIndex = 1
            view.apply()
            const confirmation = findChild(view, "deleteConfirmation")
            tryCompare(confirmation, "opened", true)
            compare(confirmation.message, "Are you sure you want to delete method 'Tank 3'?")
            confirmation.okClicked()
            compare(methods.calls, ["delete copy"])
            compare(session.calls, ["default"])
            compare(stack.depth, 1)
        }

        // A name longer than the popup is cut to one line of it; the question around it stays whole.
        function test_deleteConfirmationElidesALongName() {
            const longName = "Tank".repeat(625)
            const view = createTemporaryObject(functionsComponent, window, {
                "parentStackView": stack, "methodUUID": "copy", "methodName": longName })
            view.selectedIndex = 1
            view.apply()
            const confirmation = findChild(view, "deleteConfirmation")
            tryCompare(confirmation, "opened", true)
            const message = confirmation.message
            verify(message.startsWith("Are you sure you want to delete method 'TankTank"), message.substring(0, 80))
            verify(message.endsWith("\u2026'?"), message.substring(message.length - 20))
            verify(message.length < 200, message.length)
            confirmation.close()
        }

        function test_deleteAnotherMethodLeavesTheActiveOne() {
            const view = createTemporaryObject(functionsComponent, window, {
                "parentStackView": stack, "methodUUID": "gen", "methodName": "My logger", "isGenericMethod": true })
            view.selectedIndex = 1
            view.deleteMethod()
            compare(methods.calls, ["delete gen"])
            compare(session.calls, [])
        }

        function test_failedDeleteShowsItsText() {
            methods.deleteOk = false
            methods.failure = "Failed to delete method setting"
            stack.push(measurementComponent)
            const view = createTemporaryObject(functionsComponent, window, { "parentStackView": stack, "methodUUID": "copy" })
            stack.push(view)
            view.deleteMethod()
            const error = findChild(view, "deleteErrorPopup")
            tryCompare(error, "opened", true)
            compare(error.message, "Failed to delete method setting")
            compare(session.calls, [])
            compare(stack.depth, 2)
            error.close()
        }

        function test_copyOpensTheSettingsWindowOrTheEditor() {
            const view = createTemporaryObject(functionsComponent, window, { "parentStackView": stack, "methodUUID": "copy",
                                                                            "methodName": "Tank 3" })
            stack.push(view)
            view.apply()
            compare(ridUrid.calls, ["load copy"])
            compare(stack.currentItem.objectName, "ridUridSettingsSubViewAreaWindow")
            compare(stack.currentItem.isCopyMethodMode, true)
            compare(stack.currentItem.methodUUID, "copy")
        }

        function test_calibrationPermissions_data() {
            // Without "Cal settings": refused for the editable oxygen (the BOD probe too), conductivity and
            // turbidity settings, pH only without "Buffer / Bufferset", the pH HMK information never.
            return [
                { tag: "cond refused", row: 0, permissions: ["Buffer / Bufferset"], refused: "Cal settings" },
                { tag: "pH with buffers", row: 1, permissions: ["Buffer / Bufferset"], refused: "" },
                { tag: "pH refused", row: 1, permissions: [], refused: "Cal settings and" },
                { tag: "o2 refused", row: 2, permissions: ["Buffer / Bufferset"], refused: "Cal settings" },
                { tag: "pH HMK open", row: 3, permissions: [], refused: "" },
                { tag: "BOD probe refused", row: 4, permissions: [], refused: "Cal settings" },
                { tag: "turbidity refused", row: 5, permissions: [], refused: "Cal settings" },
                { tag: "turbidity with cal settings", row: 5, permissions: ["Cal settings"], refused: "" }
            ]
        }
        function test_calibrationPermissions(data) {
            session.permissions = data.permissions
            const view = createTemporaryObject(calibrationComponent, window, { "parentStackView": stack, "mainStackView": stack })
            waitForRendering(view)
            // The lower rows lie below the fold: the row's signal stands for the tap.
            row(view, "calibrationRow_", data.row).rightClicked()
            const popup = findChild(view, "accessPopup")
            if (data.refused === "") {
                // The settings page itself is another feature's; no refusal is shown.
                verify(!popup.opened)
            } else {
                tryCompare(popup, "opened", true)
                verify(popup.message.indexOf(data.refused) >= 0, popup.message)
                compare(stack.depth, 0)
                popup.close()
            }
        }

        // Not every row fits the page: a bar shows that more follow, and a drag brings the last
        // (turbidity) row fully into view beside the bar, where a tap starts it.
        function test_theRowsBelowTheFoldAreShownAndReachedByADrag() {
            session.permissions = ["Start Cal"]
            const view = createTemporaryObject(calibrationComponent, window, { "parentStackView": stack })
            waitForRendering(view)
            const list = findChild(view, "calibrationList")
            const bar = findChild(view, "calibrationListScrollBar")
            verify(list.contentHeight > list.height)
            verify(bar.visible && bar.size < 1)
            const last = row(view, "calibrationRow_", 5)
            verify(last.mapToItem(list, 0, 0).y + last.height > list.height)
            mouseDrag(list, list.width / 2, list.height - 10, 0, -list.height / 2)
            tryVerify(function() {
                const top = last.mapToItem(list, 0, 0).y
                return !list.moving && top >= 0 && top + last.height <= list.height
            })
            compare(last.width + bar.width, list.width)
            tapChild(last, "startButton")
            compare(sensorsData.calls, ["filter Turbidity"])
            compare(mainApplicationWindow.typeOfCalibration, "Turbidity")
        }

        function test_startCalibrationNeedsStartCal() {
            const view = createTemporaryObject(calibrationComponent, window, { "parentStackView": stack })
            waitForRendering(view)
            tapChild(row(view, "calibrationRow_", 1), "startButton")
            const popup = findChild(view, "accessPopup")
            tryCompare(popup, "opened", true)
            compare(popup.message, "You do not have access permission.\nMissing permission: Start Cal")
            compare(sensorsData.calls, [])
            // No buttons; a tap on the popup or beside it dismisses it.
            verify(!popup.okButton.visible)
            verify(!popup.cancelButton.visible)
            mouseClick(popup.contentItem)
            tryCompare(popup, "visible", false)
            tapChild(row(view, "calibrationRow_", 1), "startButton")
            tryCompare(popup, "opened", true)
            mouseClick(window, 5, 5)
            tryCompare(popup, "visible", false)
            session.permissions = ["Start Cal"]
            tapChild(row(view, "calibrationRow_", 1), "startButton")
            compare(sensorsData.calls, ["filter pH"])
            compare(mainApplicationWindow.typeOfCalibration, "pH")
        }
    }
}
