import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "qrc:/core/components"
import "../../../../../tests/qmlsupport"

// Pictures of the device settings' views on a 1024 × 600 window over stand-in controllers.
TestCase {
        id: test
        PictureCheck { id: pictures; testCase: test }
        name: "DeviceSettingsPictures"
        when: windowShown

        property var window: null
        property var stack: window ? window.stack : null
        Fakes { id: fakes }
        Component {
            id: windowComponent
            ApplicationWindow {
                property alias stack: pageStack
                width: 1024
                height: 600
                visible: true
                SubViewStack { id: pageStack; anchors.fill: parent }
            }
        }
        function initTestCase() {
            window = windowComponent.createObject(null)
            verify(window)
            tryCompare(window, "visible", true)
        }
        function cleanupTestCase() { window.destroy() }

        function init() {
            fakes.dimModel = _testContext.listModel([{ "id": "ONE_MIN", "value": "1 min" }, { "id": "TWO_MIN", "value": "2 min" },
                                                     { "id": "FIVE_MIN", "value": "5 min" }], 1)
            fakes.turnOffModel = _testContext.listModel([{ "id": "TEN_MIN", "value": "10 min" }, { "id": "TWENTY_MIN", "value": "20 min" }], 1)
            fakes.layoutModel = _testContext.listModel([{ "id": "us", "value": "English" }, { "id": "de", "value": "German" },
                                                        { "id": "fr", "value": "French" }], 1)
            fakes.resetShortcuts()
            fakes.dateTime.timeFormatIndex = 1
            fakes.dateTime.ampm = ""
            fakes.dateTime.hour = "14"
            CoreControllers.dateTime = fakes.dateTime
            CoreControllers.displaySettings = fakes.display
            CoreControllers.language = fakes.language
            CoreControllers.keyboard = fakes.keyboard
            CoreControllers.productManual = fakes.manual
            CoreControllers.sessionManager = fakes.session
            CoreControllers.shortcuts = fakes.shortcuts
            CoreControllers.networkAdapter = fakes.network
        }
        function cleanup() {
            tryCompare(stack, "busy", false)
            stack.clear(StackView.Immediate)
        }
        function push(url) {
            const view = stack.push(url, { "mainStackView": stack, "parentStackView": stack }, StackView.Immediate)
            verify(view, url)
            return view
        }
        function save(name, expected) {
            verify(window.contentItem.width === 1024 && window.contentItem.height === 600, name)
            pictures.shot(window.contentItem, name, expected)
        }
        function menuWithPage(index) {
            const menu = push("qrc:/core/features/settings/qml/DeviceSettingsView.qml")
            menu.loadComponent(index)
            tryCompare(menu.subMenuStackView, "status", Loader.Ready)
            return menu.subMenuStackView.item
        }

        function test_deviceManagementView() {
            push("qrc:/core/features/settings/qml/DeviceManagementView.qml")
            save("deviceManagementView", { "texts": ["Device Settings", "Communication", "User management", "Data import/export", "Service"] })
        }
        function test_deviceSettingsView() {
            menuWithPage(0)
            save("deviceSettingsView", { "title": "Device settings", "texts": ["Language", "Date/Time", "Display settings", "Keyboard", "Available Languages", "Deutsch"] })
        }
        function test_language() {
            menuWithPage(0)
            save("language", { "title": "Device settings", "texts": ["Available Languages", "German", "Deutsch", "English"] })
        }
        function test_dateTimeSettings() {
            menuWithPage(1)
            save("dateTimeSettings24h", { "title": "Device settings", "texts": ["Date / Time settings", "Time zone", "UTC+01:00(Berlin, Paris, Rome)  \u00BB", "14:00", "HH:MM(24)  \u00BB", "01.07.2024"] })
            stack.clear(StackView.Immediate)
            fakes.dateTime.timeFormatIndex = 0
            fakes.dateTime.hour = "02"
            fakes.dateTime.ampm = "pm"
            menuWithPage(1)
            save("dateTimeSettings12h", { "title": "Device settings", "texts": ["02:00 pm", "HH:MM(12)  \u00BB"] })
        }
        function test_dateTimeTimePopup() {
            const page = menuWithPage(1)
            mouseClick(findChild(page, "timeFieldBox"))
            tryCompare(findChild(page, "timePopup"), "opened", true)
            save("dateTimeTimePopup", { "texts": ["Set time", "14", "Apply"] })
            findChild(page, "timePopup").close()
        }
        function test_dateTimeDatePopup() {
            const page = menuWithPage(1)
            mouseClick(findChild(page, "dateFieldBox"))
            tryCompare(findChild(page, "datePopup"), "opened", true)
            save("dateTimeDatePopup", { "texts": ["Set date", "July", "2024", "Apply"] })
            findChild(page, "datePopup").close()
        }
        function test_ntpNotReachable() {
            fakes.dateTime.ntpStatus = false
            const page = menuWithPage(1)
            fakes.dateTime.ntpServerNameUpdatewait(false)
            tryCompare(findChild(page, "ntpErrorPopup"), "opened", true)
            save("ntpNotReachable", { "texts": ["NTP server is not reachable.", "Apply anyway", "Check address"] })
            findChild(page, "ntpErrorPopup").close()
            fakes.dateTime.ntpStatus = true
        }
        function test_displaySettings() {
            menuWithPage(2)
            save("displaySettings", { "title": "Device settings", "texts": ["Brightness", "Dim screen after:", "Turn off screen after:"] })
        }
        function test_keyboard() {
            menuWithPage(3)
            save("keyboard", { "title": "Device settings", "texts": ["Keyboard external", "German  \u00BB"] })
        }
        function test_productManualViewer() {
            fakes.manualPages = ["qrc:/core/assets/images/Homescreen/addShortcut.svg",
                                 "qrc:/core/assets/images/SystemSlider/device_settings.svg"]
            push("qrc:/core/features/product_manual/qml/ProductManualViewer.qml")
            save("productManualViewer", { "texts": ["Close"] })
        }
        function test_networksList() {
            push("qrc:/core/features/communication/qml/SubViews/NetworksListSubView.qml")
            save("networksList", { "title": "Available networks", "texts": ["eth0", "192.168.1.20"] })
        }
        function test_ethernet() {
            stack.push("qrc:/core/features/communication/qml/SubViews/EthernetSubView.qml",
                       { "mainStackView": stack, "parentStackView": stack, "networkName": "eth0", "ipAddress": "192.168.1.20",
                         "netmask": "255.255.255.0", "gateway": "192.168.1.1", "dhcpEnabled": false, "dns": "192.168.1.2" },
                       StackView.Immediate)
            save("ethernet", { "title": "Network settings eth0", "texts": ["DHCP", "IP address", "Subnet mask", "Default gateway"] })
        }
        function test_shortcutsPager() {
            push("qrc:/core/features/shortcuts/qml/ShortcutsPager.qml")
            save("shortcutsPager", { "texts": ["Methods", "Method 1", "Shortcut"] })
        }
    }
