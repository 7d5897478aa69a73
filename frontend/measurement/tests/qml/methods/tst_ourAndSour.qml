import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import "qrc:/tessaro/qml/Method/OurAndSourMethod"
import "qrc:/tessaro/qml/Measurement"

// The OUR/SOUR method screen on a clock the test advances, its result screen and the settings
// window, over fakes of the two OUR/SOUR controllers and the method list.
Item {
    id: window
    width: 1024
    height: 600

    Item { id: mainApplicationWindow; property bool isMeasurmentScreenOpen: true }
    FakeSettingsController { id: sensorSettings }
    FakeRidUridSettings { id: settings }
    FakeRidUridMeasurement { id: measurement }
    FakeMethodModel { id: methods }
    QtObject { id: temperature; property string temperatureUnit: "\u00B0C"; function temperatureValue(c) { return c } }
    QtObject { id: airPressure; property real pressureValue: 1013.25; property string pressureUnit: "mbar"
               function startPolling() {} function stopPolling() {} }
    QtObject {
        id: parentView
        property var calls: []
        function onSensorDisconnected() { calls = calls.concat(["disconnected"]) }
        function onSensorCapRemoved() { calls = calls.concat(["capRemoved"]) }
    }
    StackView { id: stack; anchors.fill: parent }

    Component { id: screenComponent; OurAndSourMethod {} }
    Component { id: settingsComponent; RidUridSettingsSubViewAreaWindow {} }
    Component { id: tileComponent; RidUridSensorView { width: 472; height: 250 } }
    Component { id: resultComponent; RidUridResultScreenView {} }
    Component { id: tabPage; Item { StackView { objectName: "tabStack"; anchors.fill: parent } } }

    TestCase {
        name: "OurAndSour"
        when: windowShown

        property var sensor: null

        function init() {
            _context.clearSensors()
            settings.method_type = 1
            settings.minimum_time = 1
            settings.maximum_time = 15
            settings.min_beginning_do = 5.0
            settings.min_ending_do = 2.0
            settings.calls = []
            settings.updateOk = true
            settings.error_message = ""
            measurement.calls = []
            measurement.storeOk = true
            measurement.measurementRunning = false
            methods.calls = []
            methods.copyAnswer = { "status": true }
            parentView.calls = []
            _context.set("sensorSettingCtrl", sensorSettings)
            _context.set("_RidUridMethodSettingController", settings)
            _context.set("_RidUridMeasurementController", measurement)
            _context.set("_methodSettingModel", methods)
            _context.set("_temperatureUtil", temperature)
            _context.set("_airPressureUtil", airPressure)
            stack.clear()
            sensor = _context.addSensor({ uuid: "o2", type: "LYR_Oxygen", parameter: "Oxygen", mode: "DO concentration",
                                          unit: "mg/l", value: 8.0, temperature: 20.0 })
            measurement.sensor = sensor
        }
        function cleanup() { stack.clear() }

        function openScreen() {
            const screen = screenComponent.createObject(null, { "sensor": sensor, "parentViewRef": parentView,
                                                                "navigationCompRef": stack })
            stack.push(screen)
            return screen
        }
        // Advances the screen's clock by whole seconds, one tick per second, a new reading at each.
        function advance(screen, seconds) {
            for (let i = 0; i < seconds; ++i) {
                _context.setValue(sensor, sensor.sensorValue)
                measurement.pending = 1000
                screen.clockTick()
            }
        }
        function statusOf(screen) { return findChild(screen, "statusText").text }
        function stops() { return measurement.calls.filter(function(c) { return c.indexOf("stop ") === 0 }) }

        function test_waitsWhileTheDoIsLow() {
            _context.setValue(sensor, 4.0)
            const screen = openScreen()
            compare(measurement.calls[0], "start o2")
            compare(statusOf(screen), "Status: Running and not Measuring.\nDO too low")
            advance(screen, 30)
            compare(findChild(screen, "clockText").text, "00:00 min")
            compare(measurement.samples.length, 0)
            _context.setValue(sensor, 8.0)
            advance(screen, 1)
            compare(measurement.samples.length, 1)
            compare(statusOf(screen), "Status: Running and Measuring.\nMin Time not reached")
            advance(screen, 15)
            compare(findChild(screen, "clockText").text, "00:15 min")
            compare(measurement.samples.length, 2)
        }

        function test_stopRefusedBeforeTheMinimumThenStoredOnce() {
            const screen = openScreen()
            compare(measurement.samples.length, 1)
            screen.requestStop()
            const popup = findChild(screen, "stopPopup")
            tryCompare(popup, "opened", true)
            compare(popup.message, "Cannot store and stop measurement.\nReason: minimum time not reached")
            verify(popup.hideCancelButton)
            popup.okClicked()
            popup.close()
            compare(stops(), [])
            advance(screen, 60)
            compare(statusOf(screen), "Status: Running and Measuring")
            screen.requestStop()
            tryCompare(popup, "opened", true)
            compare(popup.message, "Are you sure\nStop and Store the measurement?")
            popup.okClicked()
            // The clock ending the run at the same moment stores nothing more.
            screen.stopAndStore("Tmax was reached")
            compare(stops(), ["stop o2 60 900 "])
            const result = stack.currentItem
            compare(result.objectName, "ridUridResultScreenView")
            compare(result.subTitle, "OUR")
            compare(result.dataModel[0].name, "SOUR value")
            verify(result.dataModel[0].value.endsWith(" mg/g/h"))
            compare(result.dataModel[3].value, "60")
            compare(result.dataModel[4].value, "900")
            compare(result.dataModel[5].value, "-")
            verify(!findChild(result, "storeFailure").visible)
        }

        // Only a stop asked for with the minimum time reached stores: a refusal dismissed after the
        // minimum has passed stores nothing, nor does the close button after the minimum.
        function test_lateRefusalAndCloseStoreNothing() {
            settings.method_type = 0
            const screen = openScreen()
            advance(screen, 30)
            mouseClick(findChild(screen, "stopButton"))
            const popup = findChild(screen, "stopPopup")
            tryCompare(popup, "opened", true)
            compare(popup.message, "Cannot store and stop measurement.\nReason: minimum time not reached")
            advance(screen, 45)
            verify(screen.minimumReached)
            mouseClick(findChild(popup, "confirmationOk"))
            tryCompare(popup, "visible", false)
            compare(stops(), [])
            verify(measurement.measurementRunning)
            compare(stack.currentItem, screen)
            mouseClick(findChild(screen, "closeButton"))
            compare(stops(), [])
            verify(measurement.calls.indexOf("cancel") >= 0)
            compare(stack.depth, 0)
        }

        function test_endingDoAfterTheMinimumTime() {
            settings.minimum_time = 1
            const screen = openScreen()
            _context.setValue(sensor, 1.5)
            advance(screen, 45)
            // Below the ending minimum but before the minimum time: the run goes on.
            compare(stops(), [])
            advance(screen, 15)
            compare(stops(), ["stop o2 60 900 "])
        }

        function test_maximumTimeEndsTheRun() {
            settings.method_type = 0
            settings.minimum_time = 1
            settings.maximum_time = 2
            const screen = openScreen()
            advance(screen, 120)
            compare(stops(), ["stop o2 120 120 Tmax was reached"])
            const result = stack.currentItem
            compare(result.dataModel[0].name, "OUR value")
            verify(result.dataModel[0].value.endsWith(" mg/l/h"))
            compare(result.dataModel[5].value, "Tmax was reached")
        }

        function test_refusedStoreShowsOnTheResultScreen() {
            measurement.storeOk = false
            settings.maximum_time = 1
            const screen = openScreen()
            advance(screen, 60)
            const result = stack.currentItem
            compare(result.objectName, "ridUridResultScreenView")
            verify(findChild(result, "storeFailure").visible)
            compare(findChild(result, "storeFailure").text, "The result could not be stored.")
        }

        // A sample due while the sensor's values are not current is not taken and the screen says
        // so, and its value ends nothing; the start waits for a current value; the run's result
        // shows its last sample and the refusal.
        function test_samplesOfValuesThatAreNotCurrentAreNotTaken() {
            settings.method_type = 0
            settings.maximum_time = 2
            _context.setReadAge(sensor, 3000)
            const screen = openScreen()
            measurement.pending = 1000
            screen.clockTick()
            compare(measurement.samples.length, 0)
            compare(statusOf(screen), "Status: Running and not Measuring.\nDO too low")
            const banner = findChild(screen, "refusedBanner")
            verify(!banner.visible)
            advance(screen, 1)
            compare(measurement.samples.length, 1)
            advance(screen, 59)
            compare(measurement.samples.length, 4)
            // Stalled over the next sample, and below the ending DO: neither taken nor ending the run.
            _context.setValue(sensor, 1.5)
            _context.setReadAge(sensor, 2500)
            for (let i = 0; i < 15; ++i) {
                measurement.pending = 1000
                screen.clockTick()
            }
            compare(measurement.samples.length, 4)
            compare(stops(), [])
            verify(banner.visible)
            compare(findChild(screen, "refusedText").text, measurement.refusedSamplesMessage)
            _context.setValue(sensor, 6.0)
            // The rate is reckoned from the first to the last sample taken: that span is stored
            // and shown, and the curve drawn over the samples' own times.
            measurement.rateSpanSeconds = "106.5"
            measurement.sampleSeconds = [0, 15, 30, 45, 106.5]
            advance(screen, 46)
            compare(stops(), ["stop o2 106.5 120 Tmax was reached"])
            const result = stack.currentItem
            compare(result.dataModel[3].value, "106.5")
            compare(result.sampleSeconds, [0, 15, 30, 45, 106.5])
            compare(result.dataModel[1].value, "6.00 mg/l")
            verify(findChild(result, "refusedNotice").visible)
            compare(findChild(result, "refusedNotice").text, "1 of 9 refused")
        }

        // The tile greys the DO and temperature of a reading that is not current and says so.
        function test_tileMarksAValueThatIsNotCurrent() {
            const tile = createTemporaryObject(tileComponent, window, { "sensor": sensor })
            verify(!findChild(tile, "staleMark").visible)
            compare(findChild(tile, "doValue").opacity, 1)
            _context.setReadAge(sensor, 0, false)
            verify(findChild(tile, "staleMark").visible)
            verify(findChild(tile, "doValue").opacity < 1)
            verify(findChild(tile, "temperature").opacity < 1)
            verify(findChild(tile, "pressure").opacity < 1)
            _context.setValue(sensor, 7.0)
            verify(!findChild(tile, "staleMark").visible)
            compare(findChild(tile, "pressure").opacity, 1)
        }

        function test_lostSensorAndRemovedCapStoreNothing_data() {
            return [{ tag: "disconnected", cap: false }, { tag: "cap removed", cap: true }]
        }
        function test_lostSensorAndRemovedCapStoreNothing(data) {
            stack.push(screenComponent.createObject(null, { "parentViewRef": parentView }))
            const screen = openScreen()
            advance(screen, 30)
            if (data.cap) sensor.capSerial = ""
            else sensor.sensorConnected = false
            compare(parentView.calls, [data.cap ? "capRemoved" : "disconnected"])
            compare(stops(), [])
            verify(measurement.calls.indexOf("cancel") >= 0)
            compare(stack.depth, 1)
        }

        function test_newTestWaitsForTheDoAgain() {
            settings.maximum_time = 1
            const screen = openScreen()
            advance(screen, 60)
            const result = stack.currentItem
            _context.setValue(sensor, 3.0)
            result.newTest()
            tryCompare(stack, "busy", false)
            compare(stack.currentItem, screen)
            verify(measurement.measurementRunning)
            compare(statusOf(screen), "Status: Running and not Measuring.\nDO too low")
            compare(findChild(screen, "clockText").text, "00:00 min")
        }

        function test_tileShowsTheMethodsRate() {
            measurement.ourValue = 120
            measurement.sourValue = 60
            settings.method_type = 1
            const tile = createTemporaryObject(tileComponent, window, { "sensor": sensor })
            compare(findChild(tile, "rateValue").text, "60.00")
            compare(findChild(tile, "rateUnit").text, "mg/g/h")
            compare(findChild(tile, "pressure").text, "1013.3 mbar")
            settings.method_type = 0
            compare(findChild(tile, "rateValue").text, "120.00")
            compare(findChild(tile, "rateUnit").text, "mg/l/h")
            compare(findChild(tile, "doValue").text, "8.0")
            compare(findChild(tile, "temperature").text, "20.0 \u00B0C")
        }

        function test_historyResultGoesBack() {
            stack.push(resultComponent, { "measurementHistory": true, "parentStackView": stack, "subTitle": "Tank 3" })
            const result = stack.currentItem
            compare(findChild(result, "resultHeader").text, "Results screen 1 / 2 - Tank 3")
            verify(!findChild(result, "okButton").visible)
            result.back()
            compare(stack.depth, 0)
        }

        // --- settings window ---

        function openSettings(copy) {
            stack.push(settingsComponent, { "mainStackView": stack, "isCopyMethodMode": copy, "methodUUID": "our-sour" })
            return stack.currentItem
        }
        function setField(view, name, text) { findChild(view, name).contentText = text }

        function test_timeAndDoChecks_data() {
            return [
                { tag: "5/10 passes", min: "5", max: "10", begin: "10.00", end: "9.50", message: "" },
                { tag: "10/10 refused", min: "10", max: "10", begin: "10.00", end: "9.50",
                  message: "Maximum time must be higher than minimum time!" },
                { tag: "ending = beginning refused", min: "5", max: "10", begin: "6.00", end: "6.00",
                  message: "Min ending DO must be lower than Min beginning DO!" }
            ]
        }
        function test_timeAndDoChecks(data) {
            const view = openSettings(false)
            setField(view, "minTimeField", data.min)
            setField(view, "maxTimeField", data.max)
            setField(view, "beginningField", data.begin)
            setField(view, "endingField", data.end)
            verify(findChild(view, "applyButton").enabled)
            view.apply()
            const popup = findChild(view, "settingsErrorPopup")
            if (data.message === "") {
                compare(settings.calls, ["update"])
                compare(stack.depth, 0)
            } else {
                tryCompare(popup, "opened", true)
                compare(popup.message, data.message)
                compare(settings.calls, [])
                popup.close()
            }
        }

        // Cancel of the window opened in a tab page of the main stack closes the window once the
        // footer's tap is over.
        function test_cancelClosesTheWindowInItsTabPage() {
            stack.push(tabPage)
            const tabs = findChild(stack.currentItem, "tabStack")
            tabs.push(settingsComponent, { "parentStackView": tabs, "mainStackView": stack })
            const view = tabs.currentItem
            mouseClick(findChild(view, "cancelButton"))
            tryCompare(stack, "depth", 0)
            compare(settings.calls, [])
        }

        // A tap on a field opens its keypad under the field's name.
        function test_keypadNamesItsField_data() {
            return [{ tag: "dilution", field: "dilutionField", title: "Sample / Total (1/n)" },
                    { tag: "minimum time", field: "minTimeField", title: "Minimum time in min" },
                    { tag: "ending DO", field: "endingField", title: "Min. ending DO in mg/l" },
                    { tag: "solids", field: "solidsField", title: "Solids weight" }]
        }
        function test_keypadNamesItsField(data) {
            const view = openSettings(false)
            const field = findChild(view, data.field)
            const list = view.contentArea
            for (let i = 0; i < list.model.count; ++i)
                if (list.model.get(i) === field) list.positionViewAtIndex(i, ListView.Contain)
            waitForRendering(view)
            mouseClick(field.textInputBox)
            tryVerify(function() { return field.textEditPopup.opened })
            compare(field.textEditPopup.currentTitle, data.title)
            field.textEditPopup.close()
        }

        function test_hiddenSourFieldsAreSaved() {
            settings.method_type = 0
            settings.solid_weight = 2.5
            settings.temp_correction = 0
            const view = openSettings(false)
            verify(!findChild(view, "solidsField").visible)
            verify(!findChild(view, "correctionChoice").visible)
            view.apply()
            compare(settings.lastOptions.type, 0)
            compare(settings.lastOptions.solid_weight, "2.500")
            compare(settings.lastOptions.temp_correction, 0)
            compare(settings.lastOptions.dilution_factor, "1")
        }

        function test_applyWaitsForTheValidators() {
            const view = openSettings(false)
            verify(findChild(view, "applyButton").enabled)
            setField(view, "dilutionField", "abc")
            verify(!findChild(view, "applyButton").enabled)
            setField(view, "dilutionField", "101")
            verify(!findChild(view, "applyButton").enabled)
            setField(view, "dilutionField", "100")
            verify(findChild(view, "applyButton").enabled)
            setField(view, "beginningField", "80.00")
            verify(!findChild(view, "applyButton").enabled)
            view.apply()
            compare(settings.calls, [])
        }

        function test_refusedApplyKeepsTheWindow() {
            settings.updateOk = false
            const view = openSettings(false)
            view.apply()
            const popup = findChild(view, "settingsErrorPopup")
            tryCompare(popup, "opened", true)
            compare(popup.message, "Error while updating Our and SOUR method settings.")
            compare(stack.depth, 1)
            popup.okClicked()
            verify(settings.calls.indexOf("resetError") >= 0)
        }

        function test_copySavesUnderTheNewName() {
            const view = openSettings(true)
            compare(findChild(view, "nameField").visible, true)
            // No copy without a name, also before its validator speaks.
            for (const blank of ["", "   "]) {
                setField(view, "nameField", blank)
                verify(!findChild(view, "applyButton").enabled, "name '" + blank + "'")
                view.apply()
            }
            compare(methods.calls, [])
            setField(view, "nameField", "Tank 4")
            methods.copyAnswer = { "status": false, "extendedStatus": "Method Setting Name already exists" }
            view.apply()
            const popup = findChild(view, "settingsErrorPopup")
            tryCompare(popup, "opened", true)
            compare(popup.message, "Method Setting Name already exists")
            popup.close()
            methods.copyAnswer = { "status": true }
            view.apply()
            compare(methods.calls.length, 2)
            verify(methods.calls[1].indexOf("copy our-sour Tank 4 ") === 0)
            compare(stack.depth, 0)
        }
    }
}
