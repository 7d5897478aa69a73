import QtQuick 2.15
import QtTest 1.15
import QtCustom 1.0
import korvane.standard.style 1.0
import SensorViewMode.enum 1.0
import "qrc:/tessaro/qml/Measurement"

// The measuring screen with a fake free measurement: the cards' AutoRead states, requests from
// the sensors, the cap, the value texts, the grid and the finish bar.
Item {
    id: window
    width: 1024
    height: 600

    FakeFreeMeasurement { id: freeMeas }
    FakeSettingsController { id: settings }
    FakeAutoReadHandler { id: handler }
    QtObject { id: sensorManager; property int maxConnectedSensorCount: 4 }
    QtObject {
        id: air
        property real pressureValue: 1013.2
        property string pressureUnit: "mbar"
        property bool polling: false
        function startPolling() { polling = true }
        function stopPolling() { polling = false }
    }
    // The main view's drawers and the window's status bar, as the pushed screen reaches them.
    QtObject {
        id: mainView
        property var drawerCalls: []
        function enableDragArea(enable) { drawerCalls = drawerCalls.concat([enable]) }
    }
    QtObject {
        id: statusBarView
        property bool disabled: false
        function disableStatusBar(disable) { disabled = disable }
    }

    // The conductivity line's reads: asked for by sensor, answered later by signal.
    QtObject {
        id: condCalibration
        property var asked: []
        signal condSensorSettingsMapRead(string sensorUuid, var settings)
        function fetchCondSensorSettingsMap(uuid) { asked = asked.concat([uuid]) }
    }

    Component { id: screenComponent; FullScreenSensorView { width: 1024; height: 552 } }
    Component { id: wrapperComponent; SensorView { width: 472; height: 250 } }
    Component { id: signalSpyComponent; SignalSpy {} }

    TestCase {
        name: "MeasuringScreen"
        when: windowShown

        function init() {
            _context.clearSensors()
            freeMeas.connectedSensors = _context.sensorList
            freeMeas.calls = []
            freeMeas.accept = true
            freeMeas.clock = 0
            freeMeas.backendLost = false
            freeMeas.runCut = false
            freeMeas.runCutChannels = []
            settings.calls = []
            settings.phDecimals = 2
            settings.answersPlaces = true
            settings.overflowAbove = 1e9
            handler.calls = []
            sensorManager.maxConnectedSensorCount = 4
            _context.set("_freeMeas", freeMeas)
            _context.set("sensorSettingCtrl", settings)
            _context.set("_vexAutoReadStateHandler", handler)
            _context.set("_sensorManager", sensorManager)
            _context.set("_airPressureUtil", null)
        }

        function openScreen() {
            const screen = createTemporaryObject(screenComponent, window)
            verify(screen)
            return screen
        }
        function cardOf(screen, index) {
            const wrapper = screen.cardRepeater.itemAt(index)
            verify(wrapper)
            tryVerify(function() { return wrapper.card !== null })
            return wrapper.card
        }
        function child(item, name) { return findChild(item, name) }

        // The wrapper loads the card of its context and hands it the sensor and the decided mode.
        function test_wrapperLoadsTheCardOfItsContext_data() {
            return [
                { tag: "measuring", flags: {}, card: "tessaroSensorView" },
                { tag: "preview", flags: { isPreview: true }, card: "tessaroSensorViewPreview" },
                { tag: "OUR/SOUR", flags: { isRidUridMethod: true }, card: "ridUridSensorView" }
            ]
        }
        function test_wrapperLoadsTheCardOfItsContext(data) {
            const sensor = _context.addSensor({ uuid: "w" })
            const flags = Object.assign({ sensor: sensor }, data.flags)
            const wrapper = createTemporaryObject(wrapperComponent, window, flags)
            tryVerify(function() { return wrapper.card !== null })
            compare(wrapper.card.objectName, data.card)
            verify(wrapper.card.sensor === sensor)
            compare(wrapper.currentSensorViewMode, SensorViewMode.SensorConnectedMode)
            sensor.calibrationIsValid = false
            compare(wrapper.currentSensorViewMode, SensorViewMode.InValidCalibrationMode)
            if (data.flags.isPreview) compare(wrapper.card.currentSensorViewMode, SensorViewMode.InValidCalibrationMode)
            else if (!data.flags.isRidUridMethod) compare(wrapper.card.sensorViewMode, SensorViewMode.InValidCalibrationMode)
        }

        function test_placeholderWhenNoSensor() {
            const screen = openScreen()
            compare(screen.cardRepeater.count, 1)
            const card = cardOf(screen, 0)
            compare(child(card, "cardMessage").text, "No electrode connected")
            compare(freeMeas.calls[0], "clearResultsSensors")
        }

        function test_columnsFollowTheChannelCount_data() {
            return [{ tag: "four channels", count: 4, columns: 2 }, { tag: "two channels", count: 2, columns: 1 }]
        }
        function test_columnsFollowTheChannelCount(data) {
            sensorManager.maxConnectedSensorCount = data.count
            _context.addSensor({ uuid: "a", channel: 1 })
            _context.addSensor({ uuid: "b", channel: 2 })
            const screen = openScreen()
            compare(child(screen, "cardGrid").columns, data.columns)
            compare(screen.cardRepeater.count, 4)  // the list's four tiles, two of them empty
        }

        // The card's states through the controller's signals.
        function test_autoReadCardStates() {
            _context.addSensor({ uuid: "a" })
            const screen = openScreen()
            const card = cardOf(screen, 0)
            const button = child(card, "autoReadButton")
            mouseClick(button)
            compare(freeMeas.calls[freeMeas.calls.length - 1], "start a pH")
            verify(card.arRunning)
            verify(card.sensor.autoReadStarted)
            freeMeas.autoReadStatusUpdate("a", true)
            compare(card.arResult, "STABLE")
            compare(button.statusText, "STABLE")
            verify(!card.arRunning)
            freeMeas.allAutoReadDoneChanged()
            compare(card.arResult, "HOLD")
            verify(!card.sensor.autoReadStarted)
            freeMeas.clearAllARHoldText()
            compare(card.arResult, "")
            // A time-out survives what follows.
            mouseClick(button)
            freeMeas.autoReadTimeout("a")
            compare(card.arResult, "TIMEOUT")
            freeMeas.allAutoReadDoneChanged()
            freeMeas.autoReadStoped("a")
            freeMeas.autoReadFailStoped("a")
            compare(card.arResult, "TIMEOUT")
            verify(!card.arRunning)
            // Signals of another sensor leave the card alone.
            freeMeas.autoReadStatusUpdate("other", false)
            verify(!card.arRunning)
            // A refused start changes nothing.
            freeMeas.clearAllARHoldText()
            freeMeas.accept = false
            mouseClick(button)
            verify(!card.arRunning)
        }

        function test_timeoutAfter180s() {
            _context.addSensor({ uuid: "a" })
            const card = cardOf(openScreen(), 0)
            card.handleARStartStop()
            freeMeas.clock = 179000
            wait(1300)  // timer ticks before the limit, which must not time out
            verify(freeMeas.calls.indexOf("timeout a") < 0)
            freeMeas.clock = 180000
            tryVerify(function() { return freeMeas.calls.indexOf("timeout a") >= 0 }, 5000)
        }

        function test_sensorRequests() {
            _context.addSensor({ uuid: "a" })
            const card = cardOf(openScreen(), 0)
            handler.startAutoRead("a")
            compare(freeMeas.calls.filter(function(c) { return c.startsWith("start") }).length, 1)
            verify(handler.calls.indexOf("accepted a") >= 0)
            handler.calls = []
            handler.startAutoRead("a")  // while reading: acknowledged, not started again
            compare(freeMeas.calls.filter(function(c) { return c.startsWith("start") }).length, 1)
            verify(handler.calls.indexOf("accepted a") >= 0)
            freeMeas.autoReadStatusUpdate("a", true)
            freeMeas.allAutoReadDoneChanged()
            handler.calls = []
            handler.startAutoRead("a")  // while holding: the stale echo is rejected
            compare(handler.calls, ["rejected a"])
            compare(freeMeas.calls.filter(function(c) { return c.startsWith("start") }).length, 1)
        }

        function test_capRemovedMidReadStopsAndGreysOut() {
            const sensor = _context.addSensor({ uuid: "o", type: "LYR_Oxygen", mode: "Saturation", unit: "%" })
            const card = cardOf(openScreen(), 0)
            card.handleARStartStop()
            sensor.capSerial = ""
            compare(freeMeas.calls.filter(function(c) { return c.startsWith("start o") }).length, 2)
            compare(String(card.arColor), String(AppStyle.genericAutoReadButtonColorInactiv))
            verify(!child(card, "autoReadButton").enabled)
            verify(child(card, "noCap").visible)
        }

        // The menu opens the settings of the six known sensor types only.
        function test_menuOpensSettingsOfKnownTypes_data() {
            return [{ tag: "ORP", type: "ORP", opens: true }, { tag: "Balance", type: "Balance", opens: false }]
        }
        function test_menuOpensSettingsOfKnownTypes(data) {
            _context.addSensor({ uuid: "m", type: data.type, parameter: data.type, mode: "mV", unit: "mV" })
            const card = cardOf(openScreen(), 0)
            const requested = createTemporaryObject(signalSpyComponent, window, { target: card, signalName: "settingsRequested" })
            mouseClick(child(card, "menuButton"))
            compare(settings.sensorType, data.type)
            compare(settings.currentSensorId, "m")
            compare(requested.count, data.opens ? 1 : 0)
            const popup = child(card, "cardPopup")
            if (data.opens) {
                verify(!popup.opened)
            } else {
                tryCompare(popup, "opened", true)
                compare(popup.message, "Not implemented !")
            }
        }

        function test_valueTexts_data() {
            return [
                { tag: "pH decimals", sensor: { uuid: "p", value: 7.12345 }, decimals: 3, text: "7.123", mode: "", unit: "pH" },
                { tag: "resolution of the range", sensor: { uuid: "c", type: "Conductivity", mode: "Conductivity", unit: "\u00B5S/cm", value: 1413.04 },
                  decimals: 2, text: "1413.0", mode: "Conductivity", unit: "\u00B5S/cm" },
                { tag: "overflow", sensor: { uuid: "x", value: 15 }, overflow: 14, decimals: 2, text: "OFL", mode: "", unit: "pH" },
                { tag: "no number", sensor: { uuid: "n", value: NaN }, decimals: 2, text: "--", mode: "", unit: "pH" },
                { tag: "NTU once", sensor: { uuid: "t", type: "Turbidity", mode: "NTU", unit: "NTU", value: 3.3 },
                  decimals: 2, text: "3.3", mode: "", unit: "NTU" }
            ]
        }
        function test_valueTexts(data) {
            settings.phDecimals = data.decimals
            if (data.overflow) settings.overflowAbove = data.overflow
            _context.addSensor(data.sensor)
            const card = cardOf(openScreen(), 0)
            compare(child(card, "valueText").text, data.text)
            compare(child(card, "modeText").text, data.mode)
            compare(child(card, "unitText").text, data.unit)
            compare(child(card, "temperatureText").text, "25.0 \u00B0C")
        }

        // A pH card shows the default places until its own read answers, then the stored ones.
        function test_phPlacesFollowTheirRead() {
            settings.answersPlaces = false
            _context.addSensor({ uuid: "p", value: 7.12345 })
            const card = cardOf(openScreen(), 0)
            compare(child(card, "valueText").text, "7.12")
            settings.phDecimalPlacesRead("other", 4)
            compare(child(card, "valueText").text, "7.12")
            settings.phDecimalPlacesRead("p", 3)
            compare(child(card, "valueText").text, "7.123")
        }

        // A conductivity card asks for its line and fills it in when its own answer comes; a
        // failed read leaves it empty.
        function test_conductivityLineFillsInWhenRead() {
            condCalibration.asked = []
            _context.set("_CondCalibrationExeController", condCalibration)
            _context.addSensor({ uuid: "c", type: "Conductivity", mode: "Conductivity", unit: "\u00B5S/cm", value: 1413.04 })
            const card = cardOf(openScreen(), 0)
            tryVerify(() => condCalibration.asked.indexOf("c") >= 0, 2000, JSON.stringify(condCalibration.asked))
            compare(card.conductivityLine, "")
            const read = { "read": true, "currentCellConstant": 0.4751, "tempCompensation": "Linear", "referenceTemp": "25" }
            condCalibration.condSensorSettingsMapRead("other", read)
            compare(card.conductivityLine, "")
            condCalibration.condSensorSettingsMapRead("c", read)
            compare(card.conductivityLine, "[Tr25] [Lin] [0.475 cm\u207B\u00B9]")
            condCalibration.condSensorSettingsMapRead("c", { "read": false })
            compare(card.conductivityLine, "")
            _context.set("_CondCalibrationExeController", null)
        }

        // A lost backend is said over the cards, whose values are marked not live; a tap on the
        // notice of a cut run, while lost or after, tells the controller it was seen.
        function test_backendLossIsSaid() {
            ["a", "b", "c", "d"].forEach(function(id, i) { _context.addSensor({ uuid: id, slot: id.toUpperCase(), channel: i + 1 }) })
            const screen = openScreen()
            const card = cardOf(screen, 0)
            const banner = child(screen, "connectionBanner")
            verify(!banner.visible)
            verify(!child(card, "staleMark").visible)
            compare(child(card, "valueText").opacity, 1)
            freeMeas.backendLost = true
            freeMeas.runCutChannels = ["B"]
            freeMeas.runCut = true
            verify(banner.visible)
            verify(child(card, "staleMark").visible)
            verify(child(card, "valueText").opacity < 1)
            const text = child(screen, "connectionBannerText").text
            verify(text.indexOf("The sensors' values are not current; waiting for new readings.") >= 0, text)
            verify(text.indexOf("AutoRead run on B was cut: the sensors' values were not current.") >= 0, text)
            // Every card, its quality marks with it, stays clear of the notice.
            const bannerBox = banner.mapToItem(screen, 0, 0, banner.width, banner.height)
            function clear(item) {
                const box = item.mapToItem(screen, 0, 0, item.width, item.height)
                return box.x >= bannerBox.x + bannerBox.width || box.x + box.width <= bannerBox.x
                        || box.y >= bannerBox.y + bannerBox.height || box.y + box.height <= bannerBox.y
            }
            tryVerify(function() { return clear(screen.cardRepeater.itemAt(1)) }, 1000, "the cards make room")
            for (let i = 0; i < screen.cardRepeater.count; ++i) {
                const card = screen.cardRepeater.itemAt(i)
                const marks = child(card, "qualityControl")
                verify(marks.visible && marks.width > 0, "marks of card " + i + " shown")
                verify(clear(marks), "marks of card " + i)
                verify(clear(card), "card " + i)
            }
            mouseClick(banner)
            compare(freeMeas.calls, ["clearResultsSensors", "dismissRunCut"])
            freeMeas.runCut = true
            freeMeas.backendLost = false
            verify(!child(card, "staleMark").visible)
            compare(child(screen, "connectionBannerText").text.indexOf("waiting"), -1)
            mouseClick(banner)
            verify(!freeMeas.runCut)
            verify(!banner.visible)
        }

        // A card whose sensor's values are not current (read longer ago than the limit, or reported
        // not connected) marks its value and temperature as not live, the other cards stay clear.
        function test_valuesThatAreNotCurrentAreMarked_data() {
            return [{ tag: "too old", age: 2500, connected: true }, { tag: "reported not connected", age: 0, connected: false }]
        }
        function test_valuesThatAreNotCurrentAreMarked(data) {
            const sensors = ["a", "b"].map(function(id, i) { return _context.addSensor({ uuid: id, slot: id.toUpperCase(), channel: i + 1 }) })
            const screen = openScreen()
            const stalled = cardOf(screen, 0), live = cardOf(screen, 1)
            _context.setReadAge(sensors[0], data.age, data.connected)
            verify(child(stalled, "staleMark").visible)
            verify(child(stalled, "valueText").opacity < 1)
            verify(child(stalled, "temperatureText").opacity < 1)
            verify(!child(live, "staleMark").visible)
            compare(child(live, "valueText").opacity, 1)
            verify(!child(screen, "connectionBanner").visible)
            _context.setValue(sensors[0], 7.1)
            verify(!child(stalled, "staleMark").visible)
            compare(child(stalled, "valueText").opacity, 1)
        }

        // The notice of a cut run counts as seen once the page is covered or left; without one
        // leaving tells nothing.
        function test_leavingThePageSeesTheCutNotice_data() {
            return [{ tag: "covered", cut: true, leave: function(screen) { screen.visible = false }, seen: 1 },
                    { tag: "left", cut: true, leave: function(screen) { screen.destroy() }, seen: 1 },
                    { tag: "left without a cut", cut: false, leave: function(screen) { screen.destroy() }, seen: 0 }]
        }
        function test_leavingThePageSeesTheCutNotice(data) {
            const screen = screenComponent.createObject(window)
            freeMeas.backendLost = true
            freeMeas.runCut = data.cut
            data.leave(screen)
            tryCompare(freeMeas, "calls", ["clearResultsSensors"].concat(data.seen ? ["dismissRunCut"] : []))
            if (data.tag === "covered") screen.destroy()
        }

        // A card's settings request opens the settings popup in use, each time; closing it ends
        // its use.
        function test_settingsRequestOpensThePopupInUse() {
            _context.addSensor({ uuid: "a" })
            const screen = openScreen()
            const wrapper = screen.cardRepeater.itemAt(0)
            verify(wrapper)
            for (let round = 0; round < 2; ++round) {
                wrapper.settingsRequested(null)
                const popup = findChild(screen, "sensorSetting")
                verify(popup)
                tryVerify(function() { return popup.opened })
                verify(popup.sensorSettingPageActive)
                verify(screen.settingsOpen)
                popup.cancel()
                tryVerify(function() { return !screen.settingsOpen })
                verify(!popup.sensorSettingPageActive)
            }
        }

        // A tap on a card enlarges it; a tap anywhere on the enlarged card, its value included,
        // closes it again.
        function test_tapOnTheEnlargedCardClosesIt() {
            _context.addSensor({ uuid: "a" })
            const screen = openScreen()
            mouseClick(cardOf(screen, 0))
            compare(screen.enlargedStack.depth, 1)
            const enlarged = screen.enlargedStack.currentItem
            tryVerify(function() { return enlarged.card !== null })
            mouseClick(enlarged.card)
            compare(screen.enlargedStack.depth, 0)
            mouseClick(cardOf(screen, 0))
            compare(screen.enlargedStack.depth, 1)
            // Its top row closes it as before.
            const again = screen.enlargedStack.currentItem
            tryVerify(function() { return again.card !== null })
            mouseClick(again.card, again.card.width / 2, 10)
            compare(screen.enlargedStack.depth, 0)
        }

        // The taps that close the finish bar open no card below it; a later tap does.
        function test_tapsClosingTheFinishBarOpenNoCard() {
            _context.addSensor({ uuid: "a" })
            const screen = openScreen()
            const card = cardOf(screen, 0)
            freeMeas.allAutoReadDoneChanged()
            compare(screen.finishStack.depth, 1)
            freeMeas.clearAllARHoldText()
            compare(screen.finishStack.depth, 0)
            mouseClick(card)
            mouseClick(card)
            compare(screen.enlargedStack.depth, 0)
            tryVerify(function() { return !child(screen, "tapGuard").running }, 2000)
            mouseClick(card)
            compare(screen.enlargedStack.depth, 1)
        }

        // The air-pressure controller lands after the oxygen card is built: the card polls it and
        // shows the pressure; the card's end stops the poll.
        function test_oxygenCardPollsTheLateController() {
            _context.addSensor({ uuid: "o", type: "LYR_Oxygen", mode: "Saturation", unit: "%", value: 98.0 })
            const screen = openScreen()
            const card = cardOf(screen, 0)
            compare(child(card, "extraInfo").text, "")
            _context.set("_airPressureUtil", air)
            tryVerify(function() { return air.polling })
            compare(child(card, "extraInfo").text, "[1013.2 mbar]")
            // Greyed with the card's values while they are not current.
            compare(child(card, "extraInfo").opacity, 1)
            freeMeas.backendLost = true
            verify(child(card, "extraInfo").opacity < 1)
            freeMeas.backendLost = false
            compare(child(card, "extraInfo").opacity, 1)
            screen.destroy()
            tryVerify(function() { return !air.polling })
        }

        function test_finishBarOnAllDone() {
            _context.addSensor({ uuid: "a" })
            const screen = openScreen()
            screen.parentViewRef = mainView
            mainView.drawerCalls = []
            freeMeas.allAutoReadDoneChanged()
            compare(screen.finishStack.depth, 1)
            const bar = screen.finishStack.currentItem
            compare(bar.objectName, "finishAutoReadView")
            tryVerify(function() { return screen.frozen })
            // Drawers and status bar are off while the bar and the pages above it show.
            compare(mainView.drawerCalls, [false])
            verify(statusBarView.disabled)
            mouseClick(child(bar, "commentButton"))
            compare(screen.finishStack.depth, 2)
            verify(statusBarView.disabled)
            compare(mainView.drawerCalls[mainView.drawerCalls.length - 1], false)
            screen.finishStack.pop()
            tryCompare(screen.finishStack, "busy", false)
            compare(mainView.drawerCalls[mainView.drawerCalls.length - 1], false)
            mouseClick(child(bar, "repeatButton"))
            verify(freeMeas.autoReadRepeat)
            compare(freeMeas.calls[freeMeas.calls.length - 1], "finished")
            freeMeas.autoReadRepeatStart()
            compare(screen.finishStack.depth, 0)
            compare(mainView.drawerCalls[mainView.drawerCalls.length - 1], true)
            tryVerify(function() { return !statusBarView.disabled })
            compare(freeMeas.calls[freeMeas.calls.length - 1], "repeat")
            verify(!screen.frozen)
            freeMeas.autoReadRepeat = false
            freeMeas.allAutoReadDoneChanged()
            mouseClick(child(screen.finishStack.currentItem, "resultButton"))
            compare(screen.finishStack.currentItem.objectName, "resultsScreenView")
            verify(freeMeas.calls.indexOf("setMeasurmentIdComment") >= 0)
            freeMeas.clearAllARHoldText()
            compare(screen.finishStack.depth, 0)
        }
    }
}
