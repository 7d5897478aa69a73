import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "qrc:/core/components"
import "qrc:/core/features/settings/qml/pickers"

// The device settings' views over stand-in controllers in the registry slots.
Item {
    id: window
    width: 1024
    height: 600

    SubViewStack { id: stack; anchors.fill: parent }
    Component { id: menuPage; Item {} }
    Fakes { id: fakes }
    Component { id: dayPickerComponent; DayPicker {} }
    Component { id: yearPickerComponent; YearPicker { startYear: 2023; endYear: 2050 } }

    TestCase {
        name: "DeviceSettingsViews"
        when: windowShown

        function init() {
            fakes.calls = []
            fakes.dimModel = _testContext.listModel([{ "id": "ONE_MIN", "value": "1 min" }, { "id": "TWO_MIN", "value": "2 min" },
                                                     { "id": "FIVE_MIN", "value": "5 min" }], 1)
            fakes.turnOffModel = _testContext.listModel([{ "id": "TEN_MIN", "value": "10 min" }, { "id": "TWENTY_MIN", "value": "20 min" }], 1)
            fakes.layoutModel = _testContext.listModel([{ "id": "us", "value": "English" }, { "id": "de", "value": "German" },
                                                        { "id": "fr", "value": "French" }], 0)
            fakes.dateTime.ntpStatus = true
            fakes.dateTime.busy = false
            fakes.dateTime.answer = true
            fakes.dateTime.timeFormatIndex = 1
            fakes.dateTime.dateFormateIndex = 0
            fakes.dateTime.timeZone = "Europe/Berlin"
            fakes.dateTime.hour = "14"
            fakes.dateTime.minute = "00"
            fakes.dateTime.ampm = ""
            fakes.dateTime.date = "01"
            fakes.dateTime.month = "07"
            fakes.dateTime.year = "2024"
            fakes.display.brightnessLevel = 90
            fakes.display.answer = true
            fakes.session.granted = ["Communication"]
            fakes.language.answer = true
            fakes.keyboard.answer = true
            fakes.manualPages = []
            fakes.resetShortcuts()
            fakes.shortcuts.removeAnswer = 0
            fakes.shortcuts.editPermission = ""
            CoreControllers.dateTime = fakes.dateTime
            CoreControllers.displaySettings = fakes.display
            CoreControllers.language = fakes.language
            CoreControllers.keyboard = fakes.keyboard
            CoreControllers.productManual = fakes.manual
            CoreControllers.sessionManager = fakes.session
            CoreControllers.shortcuts = fakes.shortcuts
            stack.push(menuPage, {}, StackView.Immediate)
        }
        function cleanup() {
            tryCompare(stack, "busy", false)
            stack.clear(StackView.Immediate)
            for (const name of ["dateTime", "displaySettings", "language", "keyboard", "productManual", "sessionManager", "shortcuts"])
                CoreControllers[name] = null
        }
        function push(url, properties) {
            const props = Object.assign({ "mainStackView": stack, "parentStackView": stack }, properties || {})
            const view = stack.push(url, props, StackView.Immediate)
            verify(view, url)
            return view
        }
        function page(file) { return push("qrc:/core/features/settings/qml/" + file) }
        function names(calls) { return calls.map(function(call) { return call[0] }) }

        function test_dateTimeLoadingWritesNothing() {
            const view = page("DateTimeSettings.qml")
            compare(view.header.text, "Date / Time settings")
            compare(findChild(view, "timeZoneSelection").selectionBoxText, "UTC+01:00(Berlin, Paris, Rome)")
            compare(findChild(view, "timeField").valueText, "14:00")
            compare(findChild(view, "dateField").valueText, "01.07.2024")
            compare(fakes.calls, [])
        }

        function test_dateTimeFieldsFollowTheSwitch() {
            const view = page("DateTimeSettings.qml")
            verify(findChild(view, "timeField").enabled)
            verify(findChild(view, "dateField").enabled)
            verify(!findChild(view, "ntpServerField").enabled)
            fakes.dateTime.ntpStatus = false
            verify(!findChild(view, "timeField").enabled)
            verify(findChild(view, "ntpServerField").enabled)
            compare(findChild(view, "manualTimeSwitch").state, false)
            // A change of the switch after loading asks the controller.
            findChild(view, "manualTimeSwitch").clicked()
            compare(fakes.calls, [["ntpServerOnOffAsync", false]])
        }

        function test_dateTimeChoicesAfterLoading() {
            const view = page("DateTimeSettings.qml")
            findChild(view, "timeZoneSelection").selectedItemIndex = 0
            compare(fakes.dateTime.timeZone, "UTC-03:30(St Johns)")
            findChild(view, "dateFormatSelection").selectedItemIndex = 3
            findChild(view, "timeFormatSelection").selectedItemIndex = 0
            compare(names(fakes.calls), ["updateTimeZone", "updateDateFormat", "updateTimeFormat"])
            compare(fakes.calls[2], ["updateTimeFormat", 0])
            compare(fakes.calls.length, 3)
            // The 12-hour pickers were loaded from the current time (14:05 is 02:05 pm).
            compare(fakes.dateTime.hour, "02")
            compare(fakes.dateTime.minute, "05")
            compare(fakes.dateTime.ampm, "pm")
            fakes.dateTime.timeZone = "Europe/Berlin"
        }

        function test_leapYearDays() {
            const picker = createTemporaryObject(dayPickerComponent, window, { "day": 31, "month": 0, "year": 2024 })
            compare(picker.daysInMonth, 31)
            picker.month = 1
            compare(picker.daysInMonth, 29)
            compare(picker.day, 29)
            picker.year = 2023
            compare(picker.daysInMonth, 28)
            compare(picker.day, 28)
            picker.month = 2
            compare(picker.day, 28)
        }

        // The same turn of the day and the year wheel moves both to a later value.
        function test_wheelsTurnTheSameWay() {
            const day = createTemporaryObject(dayPickerComponent, window, { "x": 0, "day": 10, "month": 0, "year": 2024 })
            const year = createTemporaryObject(yearPickerComponent, window, { "x": 200, "year": 2030 })
            for (const wheel of [day, year]) {
                waitForRendering(wheel)
                mouseDrag(wheel, wheel.width / 2, wheel.rowHeight * 2.5, 0, -wheel.rowHeight * 1.2)
                tryCompare(wheel, "moving", false)
            }
            verify(day.day > 10, "day " + day.day)
            verify(year.year > 2030, "year " + year.year)
            const first = createTemporaryObject(yearPickerComponent, window, { "x": 400, "year": 2023 })
            compare(first.currentIndex, 0)
            first.year = 2050
            compare(first.currentItem.text, "2050")
        }

        function test_timeApply() {
            const view = page("DateTimeSettings.qml")
            mouseClick(findChild(view, "timeFieldBox"))
            const popup = findChild(view, "timePopup")
            tryCompare(popup, "opened", true)
            const hours = findChild(view, "hourPicker")
            compare(hours.hour, 14)
            hours.hour = 15
            mouseClick(findChild(view, "timeApply"))
            compare(fakes.calls, [["setDateTime", false, "2024-07-01 15:00:00 "]])
            const message = findChild(view, "dateTimeMessage")
            tryCompare(message, "opened", true)
            compare(message.message, "Time updated")
            mouseClick(message.okButton)
            // OK closes the message only: the page stays with the new time.
            tryCompare(message, "visible", false)
            compare(stack.depth, 2)
            compare(stack.currentItem, view)
        }

        function test_dateApplyFails() {
            fakes.dateTime.answer = false
            const view = page("DateTimeSettings.qml")
            mouseClick(findChild(view, "dateFieldBox"))
            tryCompare(findChild(view, "datePopup"), "opened", true)
            findChild(view, "monthPicker").month = 1
            findChild(view, "dayPicker").day = 29
            mouseClick(findChild(view, "dateApply"))
            compare(fakes.calls, [["setDateTime", true, "2024-02-29 14:00:00 "]])
            const message = findChild(view, "dateTimeMessage")
            tryCompare(message, "opened", true)
            compare(message.message, "Date update failed")
            message.close()
        }

        function test_ntpApplyAnyway() {
            fakes.dateTime.ntpStatus = false
            const view = page("DateTimeSettings.qml")
            compare(findChild(view, "ntpServerField").getText(), "pool.ntp.org")
            findChild(view, "ntpServerField").textInputBox.text = "192.0.2.1"
            findChild(view, "ntpServerField").applyBtnClicked()
            compare(fakes.calls, [["updateNTPServerAsync", "192.0.2.1", true]])
            fakes.dateTime.ntpServerNameUpdatewait(false)
            const popup = findChild(view, "ntpErrorPopup")
            tryCompare(popup, "opened", true)
            verify(popup.message.indexOf("NTP server is not reachable.") === 0)
            mouseClick(popup.okButton)
            compare(fakes.calls[1], ["updateNTPServerAsync", "192.0.2.1", false])
            fakes.dateTime.ntpServerNameUpdatewait(true)
            tryCompare(findChild(view, "dateTimeMessage"), "opened", true)
            compare(findChild(view, "dateTimeMessage").message, "NTP server updated")
            mouseClick(findChild(view, "dateTimeMessage").okButton)
            tryCompare(findChild(view, "dateTimeMessage"), "visible", false)
            compare(stack.currentItem, view)
        }

        // "Check address" closes the popup over the page, whose field still holds the address.
        function test_ntpCheckAddressKeepsThePage() {
            fakes.dateTime.ntpStatus = false
            const view = page("DateTimeSettings.qml")
            findChild(view, "ntpServerField").textInputBox.text = "192.0.2.1"
            findChild(view, "ntpServerField").applyBtnClicked()
            fakes.dateTime.ntpServerNameUpdatewait(false)
            const popup = findChild(view, "ntpErrorPopup")
            tryCompare(popup, "opened", true)
            mouseClick(popup.cancelButton)
            tryCompare(popup, "visible", false)
            compare(stack.currentItem, view)
            compare(findChild(view, "ntpServerField").getText(), "192.0.2.1")
        }

        function test_busyCoversThePage() {
            const view = page("DateTimeSettings.qml")
            const busy = findChild(view, "dateTimeBusy")
            fakes.dateTime.busy = true
            tryCompare(busy, "opened", true)
            verify(!busy.cancelButton.visible)
            fakes.dateTime.busy = false
            tryCompare(busy, "opened", false)
        }

        function test_displayChoices() {
            const view = page("DisplaySettings.qml")
            compare(fakes.calls, [])
            compare(findChild(view, "dimSelection").selectionBoxText, "2 min")
            // Beside the settings menu the page is 724 pixels wide: the slider and both icons fit in it.
            view.width = 724
            const slider = findChild(view, "brightnessSlider")
            tryVerify(function() { return slider.mapToItem(view, slider.childrenRect.width, 0).x <= view.width - 20 })
            findChild(view, "brightnessSlider").value = 50
            compare(fakes.calls, [["setLCDBacklightBrightness", 50], ["persist", 50]])
            compare(fakes.display.brightnessLevel, 50)
            fakes.display.answer = false
            findChild(view, "brightnessSlider").value = 70
            compare(fakes.display.brightnessLevel, 50)
            compare(findChild(view, "brightnessSlider").value, 50)
            fakes.calls = []
            findChild(view, "dimSelection").selectedItemIndex = 2
            findChild(view, "turnOffSelection").selectedItemIndex = 0
            compare(fakes.calls, [["updateDisplaySetting", "DIM_SCREEN", 2], ["updateDisplaySetting", "TURN_OFF_SCREEN", 0]])
        }

        function test_languageApply() {
            const view = page("Language.qml")
            tryCompare(view.contentArea, "count", 3)
            compare(view.caption("de_DE"), "German")
            compare(view.caption("en_US_develop"), "Developers English")
            // Apply without a touch re-applies the current language.
            mouseClick(view.footerApplyButton)
            compare(fakes.calls, [["setSelectedIndex", 1], ["updateLanguageSettings", "en_US"]])
            tryCompare(stack, "busy", false)
            compare(stack.depth, 1)
            const again = page("Language.qml")
            tryCompare(again.contentArea, "count", 3)
            mouseClick(findChild(again, "languageRow0"))
            fakes.language.answer = false
            mouseClick(again.footerApplyButton)
            compare(fakes.calls[3], ["updateLanguageSettings", "de_DE"])
            const error = findChild(again, "languageError")
            tryCompare(error, "opened", true)
            compare(error.message, "Fail to update Language Settings")
            error.close()
            compare(stack.depth, 2)
        }

        function test_keyboardApply() {
            const view = page("Keyboard.qml")
            const selection = findChild(view, "keyboardLayoutSelection")
            compare(selection.selectionBoxText, "English")
            selection.selectedItemIndex = 1
            mouseClick(view.footerApplyButton)
            compare(fakes.calls, [["updateKeyboardLayout", 1]])
            const message = findChild(view, "keyboardMessage")
            tryCompare(message, "opened", true)
            compare(message.message, "Please restart the system to apply the changes!")
            message.close()
            fakes.keyboard.answer = false
            mouseClick(view.footerApplyButton)
            tryCompare(message, "opened", true)
            compare(message.message, "Fail to update Misc Settings")
            message.close()
        }

        function test_gridAndMenu() {
            const grid = push("qrc:/core/features/settings/qml/DeviceManagementView.qml")
            mouseClick(findChild(grid, "deviceSettingsTile"))
            const menu = grid.mainStackView.currentItem
            compare(menu.objectName, "deviceSettingsView")
            compare(menu.subMenu, "Device settings")
            compare(menu.menuEntries.map(function(e) { return e.controlName }), ["Language", "Date/Time", "Display settings", "Keyboard"])
            tryCompare(menu.subMenuStackView, "status", Loader.Ready)
            compare(menu.subMenuStackView.item.objectName, "languageSettings")
            grid.mainStackView.clear(StackView.Immediate)
            fakes.session.granted = []
            mouseClick(findChild(grid, "communicationTile"))
            compare(grid.mainStackView.depth, 0)
            tryCompare(grid.infoPopup, "opened", true)
            compare(grid.infoPopup.message, "You do not have access permission.\nMissing permission: Communication")
            grid.infoPopup.close()
            tryCompare(grid.infoPopup, "opened", false)
            fakes.session.granted = ["Communication"]
            mouseClick(findChild(grid, "communicationTile"))
            compare(grid.mainStackView.currentItem.objectName, "communicationMainView")
            grid.mainStackView.clear(StackView.Immediate)
            mouseClick(findChild(grid, "dataTransferTile"))
            compare(grid.mainStackView.currentItem.objectName, "dataTransferMainView")
            grid.mainStackView.clear(StackView.Immediate)
        }

        function test_pagerLongPressesAndFailedDeletion() {
            const pager = push("qrc:/core/features/shortcuts/qml/ShortcutsPager.qml")
            const pinned = findChild(pager, "shortcutTile0")
            verify(pinned)
            compare(pinned.text, "Methods")
            // Long presses: the press is held for a second.
            mousePress(pinned); wait(1000); mouseRelease(pinned)
            mousePress(findChild(pager, "shortcutTile2")); wait(1000); mouseRelease(findChild(pager, "shortcutTile2"))
            mousePress(findChild(pager, "shortcutTile3")); wait(1000); mouseRelease(findChild(pager, "shortcutTile3"))
            const question = findChild(pager, "shortcutDeletePopup")
            verify(!question.opened)
            const removable = findChild(pager, "shortcutTile1")
            mousePress(removable); wait(1000); mouseRelease(removable)
            tryCompare(question, "opened", true)
            compare(question.message, "Delete Method 1 shortcut?")
            fakes.shortcuts.removeAnswer = 4
            mouseClick(question.okButton)
            compare(fakes.calls, [["removeShortcut", 1]])
            const error = findChild(pager, "shortcutErrorPopup")
            tryCompare(error, "opened", true)
            compare(error.message, "Failed to delete the shortcut. Please try again.")
            error.close()
            compare(removable.text, "Method 1")
            // Without the edit permission only the access message comes.
            fakes.shortcuts.editPermission = "Edit home"
            fakes.session.granted = []
            mousePress(removable); wait(1000); mouseRelease(removable)
            tryCompare(findChild(pager, "shortcutAccessPopup"), "opened", true)
            findChild(pager, "shortcutAccessPopup").close()
            fakes.session.granted = ["Communication"]
        }

        function test_viewerPagesOrNot() {
            const empty = push("qrc:/core/features/product_manual/qml/ProductManualViewer.qml")
            verify(findChild(empty, "manualNotAvailable").visible)
            compare(findChild(empty, "manualNotAvailable").text, "Manual is not available")
            const close = findChild(empty, "manualBackButton")
            verify(close.mapToItem(empty, close.width, 0).x <= empty.width - 11)
            stack.pop(StackView.Immediate)
            fakes.manualPages = ["qrc:/core/assets/images/Homescreen/addShortcut.svg", "qrc:/core/assets/images/add.svg"]
            const viewer = push("qrc:/core/features/product_manual/qml/ProductManualViewer.qml")
            verify(!findChild(viewer, "manualNotAvailable").visible)
            compare(findChild(viewer, "manualThumbnails").count, 2)
        }
    }
}
