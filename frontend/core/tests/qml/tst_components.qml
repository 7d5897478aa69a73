import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "qrc:/core/components"

// The stepper, the selection popup and where it opens, the menu's permissions and the confirmation popup.
Item {
    id: window
    width: 1024
    height: 600

    GenericStepperInput { id: stepper; from: 0; to: 5; value: 4 }

    GenericItemSelectionPopup {
        id: selectionPopup
        modelForSelectionItems: ["one", "two", "three"]
    }

    GenericItemSelectionPopup {
        id: longSelectionPopup
        modelForSelectionItems: ["1 min", "2 min", "5 min", "10 min", "30 min", "60 min", "never"]
    }

    ConfirmationPopup { id: confirmation; message: "Time server" }

    GenericAutoReadButton { id: arButton; y: 300; statusText: "STABLE"; imageSource: "qrc:/core/assets/images/busy.svg" }

    QtObject {
        id: fakeSession
        property var granted: ["SERVICE"]
        function checkPermission(permission) { return granted.indexOf(permission) >= 0 }
    }

    Component {
        id: menuComponent
        GenericConfigurableMenu {
            width: 1000
            height: 500
            submenuItems: [
                ConfigurableSubMenuItem { controlName: "Admin"; source: Qt.resolvedUrl("pages/TestPage.qml"); permission: "ADMIN" },
                ConfigurableSubMenuItem { controlName: "Off"; source: Qt.resolvedUrl("pages/TestPage.qml"); enabled: false },
                ConfigurableSubMenuItem { controlName: "Service"; source: Qt.resolvedUrl("pages/TestPage.qml"); permission: "SERVICE" }
            ]
        }
    }

    Component { id: stackComponent; StackView {} }

    Component {
        id: areaComponent
        GenericSubMenuViewArea {
            width: 1000
            height: 500
            verticalBarModel: [
                { "name": "Admin", "source": Qt.resolvedUrl("pages/TestPage.qml"), "permission": "ADMIN" },
                { "name": "Service", "source": Qt.resolvedUrl("pages/TestPage.qml"), "permission": "SERVICE" }
            ]
        }
    }

    SignalSpy { id: stepperSpy; target: stepper; signalName: "stepperValueChanged" }
    SignalSpy { id: applySpy; target: selectionPopup; signalName: "applyClicked" }
    SignalSpy { id: okSpy; target: confirmation; signalName: "okClicked" }

    TestCase {
        name: "Components"
        when: windowShown

        function cleanup() {
            CoreControllers.sessionManager = null
        }

        function test_stepperStopsAtItsBound() {
            stepperSpy.clear()
            mouseClick(stepper.plusButton)
            compare(stepper.value, 5)
            compare(stepperSpy.count, 1)
            compare(stepper.plusButton.enabled, false)
            compare(stepper.plusButton.opacity, 0.35)
            stepper.applyValue(9)
            compare(stepper.value, 5)
            compare(stepperSpy.count, 1)
            compare(stepper.valueField.getText(), "5")
            mouseClick(stepper.minusButton)
            compare(stepper.value, 4)
        }

        function test_stepperEntryAboveTheBound() {
            mouseClick(stepper.valueField)
            const popup = stepper.valueField.textEditPopup
            tryCompare(popup, "visible", true)
            popup.textInputBox.text = ""
            keyClick(Qt.Key_7)
            verify(popup.hasValidationError)
            keyClick(Qt.Key_Return)
            compare(popup.visible, true, "Return applies no rejected text")
            popup.cancelTextEdit()
            compare(stepper.valueField.getText(), String(stepper.value))
        }

        function test_stepperEntryTakesSixDigits() {
            mouseClick(stepper.valueField)
            const popup = stepper.valueField.textEditPopup
            tryCompare(popup, "visible", true)
            popup.textInputBox.text = ""
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_1)
            compare(popup.textInputBox.text, "111111")
            popup.cancelTextEdit()
        }

        function test_selectionPopupClosesAfterATap() {
            applySpy.clear()
            selectionPopup.openSelectionControlAndScrolToItemIndex(0)
            tryCompare(selectionPopup, "opened", true)
            const item = findChild(selectionPopup.listView, "selectionItem1")
            verify(item)
            mouseClick(item)
            compare(selectionPopup.selectedItemIndex, 1)
            compare(applySpy.count, 1)
            compare(selectionPopup.visible, true)
            tryCompare(selectionPopup, "visible", false, 1000)
        }

        // Whether the list shows the whole row of the entry.
        function rowShown(list, index) {
            const row = list.itemAtIndex(index)
            return row !== null && row.y >= list.contentY && row.y + row.height <= list.contentY + list.height
        }

        // The rows run in order: the second case opens a list that was left at its end.
        function test_selectionPopupOpensOnTheSelectedItem_data() {
            return [
                { tag: "last of a long list", long: true, index: 6, firstShown: false },
                { tag: "second of a long list", long: true, index: 1, firstShown: true },
                { tag: "middle of a long list", long: true, index: 3, firstShown: false },
                { tag: "first of a long list", long: true, index: 0, firstShown: true },
                { tag: "last of a list that fits", long: false, index: 2, firstShown: true }
            ]
        }

        function test_selectionPopupOpensOnTheSelectedItem(data) {
            const popup = data.long ? longSelectionPopup : selectionPopup
            popup.selectedItemIndex = data.index
            popup.openSelectionControlAndScrolToSelectedItem()
            tryCompare(popup, "opened", true)
            const list = popup.listView
            verify(rowShown(list, data.index), "the entry in use is out of view")
            if (data.index > 0)
                verify(rowShown(list, data.index - 1), "the entry before the one in use is out of view")
            compare(rowShown(list, 0), data.firstShown)
            popup.close()
            tryCompare(popup, "visible", false)
        }

        function test_menuOpensOnTheFirstPermittedEntry() {
            CoreControllers.sessionManager = fakeSession
            const menu = createTemporaryObject(menuComponent, window)
            compare(menu.selectedIndex, 2)
            tryVerify(function() { return menu.subMenuStackView.item !== null })
            compare(menu.subMenuStackView.item.parentViewRef, menu)
            menu.loadComponent(0)
            compare(menu.selectedIndex, 2)
            verify(menu.infoPopup.message.indexOf("ADMIN") >= 0)
            verify(menu.infoPopup.opened)
            verify(menu.infoPopup.okButton.visible, "the popup has its OK button")
            mouseClick(menu.infoPopup.okButton)
            verify(!menu.infoPopup.opened)
            verify(!menu.selectSubMenuBySource(Qt.resolvedUrl("pages/Missing.qml")))
        }

        function test_subMenuAreaSkipsAndNamesTheMissingPermission() {
            CoreControllers.sessionManager = fakeSession
            const stack = createTemporaryObject(stackComponent, window)
            const area = createTemporaryObject(areaComponent, window, { "mainStackView": stack })
            compare(area.selectedIndex, 1)
            tryVerify(function() { return area.contentLoader.item !== null })
            const page = area.contentLoader.item
            compare(page.parentViewRef, area)
            compare(page.parentStackView, area.contentLoader)
            compare(page.mainStackView, stack)
            area.loadComponent(0)
            compare(area.selectedIndex, 1)
            verify(area.infoPopup.message.indexOf("ADMIN") >= 0)
            verify(area.infoPopup.okButton.visible, "the popup has its OK button")
            mouseClick(area.infoPopup.okButton)
            verify(!area.infoPopup.opened)
        }

        function test_menuWithoutPermissionsLoadsNothing() {
            const menu = createTemporaryObject(menuComponent, window)
            compare(menu.selectedIndex, -1)
            compare(menu.subMenuStackView.item, null)
            menu.appendItem("Extra", Qt.resolvedUrl("pages/TestPage.qml"), "")
            compare(menu.menuEntries.length, 4)
            verify(menu.selectSubMenuBySource(Qt.resolvedUrl("pages/TestPage.qml")) === false)
        }

        function test_confirmationStaysOpenForNtp() {
            okSpy.clear()
            confirmation.windowName = "NTP"
            confirmation.open()
            tryCompare(confirmation, "opened", true)
            verify(confirmation.okButton.visible)
            mouseClick(confirmation.okButton)
            compare(okSpy.count, 1)
            compare(confirmation.visible, true)
            confirmation.windowName = ""
            mouseClick(confirmation.okButton)
            tryCompare(confirmation, "visible", false)
        }

        function test_autoReadSpinnerCoversNoLabel() {
            const label = findChild(arButton, "arLabel")
            const spinner = findChild(arButton, "arSpinner")
            function area(item) { return item.mapToItem(arButton, 0, 0, item.width, item.height) }
            for (const held of [false, true]) {
                arButton.holdTextVisible = held
                arButton.arRunning = true
                verify(spinner.visible)
                // The row lays its children out at the next polish.
                tryVerify(function() { const l = area(label), s = area(spinner); return s.x >= l.x + l.width || s.x + s.width <= l.x },
                          1000, "spinner beside the AR label")
                const s = area(spinner)
                verify(s.x >= 0 && s.x + s.width <= arButton.width, "spinner inside the button")
                arButton.arRunning = false
                verify(!spinner.visible)
            }
        }

        function test_hideOkButtonFalseHidesOk() {
            confirmation.hideOkButton = false
            confirmation.open()
            tryCompare(confirmation, "opened", true)
            compare(confirmation.okButton.visible, false)
            mouseClick(confirmation.cancelButton)
            tryCompare(confirmation, "visible", false)
            confirmation.hideOkButton = true
        }
    }
}
