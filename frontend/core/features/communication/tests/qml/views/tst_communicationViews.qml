import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "../../../../../tests/qmlsupport"

// The communication views over stand-in network adapter, storage path and results controllers.
Item {
    id: window
    width: 1024
    height: 600

    SubViewStack { id: stack; anchors.fill: parent }
    Component { id: menuPage; Item {} }

    QtObject {
        id: fakeNetwork
        property var networksList: ListModel {
            ListElement { networkName: "eth0"; ipAddress: "192.168.1.20"; netmask: "255.255.255.0"
                          gateway: "192.168.1.1"; dhcpEnabled: false; dns: "192.168.1.2" }
            ListElement { networkName: "eth1"; ipAddress: "10.0.0.5"; netmask: "255.0.0.0"
                          gateway: "10.0.0.1"; dhcpEnabled: true; dns: "10.0.0.1" }
        }
        property int refreshing: 0
        property bool answer: true
        property var updates: []
        function startPeriodicRefresh() { refreshing++ }
        function stopPeriodicRefresh() { refreshing-- }
        function updateNetworkSetting(dhcp, ip, mask, gateway, dns) {
            updates = updates.concat([[dhcp, ip, mask, gateway, dns]])
            return answer
        }
    }

    QtObject {
        id: fakeStorage
        property var storagePaths: ListModel {
            ListElement { uuid: "u-2"; connectionName: "Zeta share"; ipaddress: "nas.local"; pathName: "/zeta"
                          username: "zed"; password: "z-pass" }
            ListElement { uuid: "u-1"; connectionName: "Alpha share"; ipaddress: "192.168.1.9"; pathName: "/data"
                          username: "ann"; password: "Secret-Pw-4711" }
        }
        property bool busy: false
        property var calls: []
        property var duplicateNames: ["Taken"]
        signal addStoragePathCompleted(var result)
        signal editStoragePathCompleted(var result)
        signal networkStorageAccessibilityCompleted(var result)
        function record(call) { calls = calls.concat([call]) }
        function deleteStoragePath(uuid) { record(["delete", uuid]) }
        function isConnectionNameDublicate(uuid, name) {
            record(["duplicate", uuid, name])
            const taken = duplicateNames.indexOf(name) >= 0
            return { "status": taken, "errorMsg": taken ? "Name already in use" : "" }
        }
        function isNetworkStorageAccessibleAsync(address, path, user, password) {
            record(["check", address, path, user, password])
        }
        function addStoragePathAsync(name, address, path, user, password) {
            record(["add", name, address, path, user, password])
        }
        function editStoragePathAsync(uuid, name, address, path, user, password) {
            record(["edit", uuid, name, address, path, user, password])
        }
    }

    QtObject {
        id: fakeResults
        property var csvSeperatorModel: null
        property var csvDecimalPointModel: null
        property int loads: 0
        property var updates: []
        signal csvImportSettingUpdatestaus(bool status, string msg)
        function getCSVExportSettings() {
            loads++
            csvSeperatorModel.setSelectedIndex(1)
            csvDecimalPointModel.setSelectedIndex(0)
        }
        function updateCSVExportSettings(separator, decimalPoint) { updates = updates.concat([[separator, decimalPoint]]) }
    }

    PictureCheck { id: pictures; testCase: pictureCase }

    TestCase {
        id: pictureCase
        name: "CommunicationViews"
        when: windowShown

        function init() {
            CoreControllers.networkAdapter = fakeNetwork
            CoreControllers.storagePath = fakeStorage
            fakeNetwork.updates = []
            fakeNetwork.answer = true
            fakeStorage.calls = []
            fakeStorage.busy = false
            fakeResults.updates = []
            fakeResults.loads = 0
            fakeResults.csvSeperatorModel = _testContext.listModel([{ "id": "1", "value": ";" }, { "id": "2", "value": "," },
                                                                    { "id": "3", "value": "Tab" }], 0)
            fakeResults.csvDecimalPointModel = _testContext.listModel([{ "id": "1", "value": "." }, { "id": "2", "value": "," }], 1)
            _testContext.setContextObject("_results", fakeResults)
            stack.push(menuPage, {}, StackView.Immediate)
        }
        function cleanup() {
            stack.clear(StackView.Immediate)
            CoreControllers.networkAdapter = null
            CoreControllers.storagePath = null
            _testContext.setContextObject("_results", null)
        }

        function push(file, properties) {
            const props = Object.assign({ "mainStackView": stack, "parentStackView": stack }, properties || {})
            const view = stack.push("qrc:/core/features/communication/qml/" + file, props, StackView.Immediate)
            verify(view, file)
            return view
        }
        function save(view, name, expected) { pictures.shot(view, name, expected) }
        function field(view, name) { return findChild(view, name) }
        function type(view, name, text) { field(view, name).contentText = text }

        function test_menuEntriesInOrder() {
            const view = push("CommunicationMainView.qml")
            compare(view.subMenu, "Communication")
            compare(view.menuEntries.length, 3)
            const files = ["NetworksListSubView.qml", "StoragePathSubView.qml", "CsvSetting.qml"]
            const texts = ["Ethernet", "Storage Path", "CSV settings"]
            for (let i = 0; i < 3; ++i) {
                compare(view.menuEntries[i].controlName, texts[i])
                compare(String(view.menuEntries[i].source), "qrc:/core/features/communication/qml/SubViews/" + files[i])
            }
            tryCompare(view.subMenuStackView, "status", Loader.Ready)
            compare(view.subMenuStackView.item.objectName, "networksListSubView")
            save(view, "CommunicationMainView", {})
        }

        function test_networkListRefreshesForItsLifetimeAndOpensTheEditor() {
            const view = push("SubViews/NetworksListSubView.qml")
            compare(fakeNetwork.refreshing, 1)
            compare(view.header.text, "Available networks")
            tryCompare(view.contentArea, "count", 2)
            const row = findChild(view, "networkRow1")
            compare(row.captionText, "eth1")
            compare(row.subText, "10.0.0.5")
            save(view, "NetworksListSubView", { "title": "Available networks" })
            row.clickedIcon1()
            const editor = stack.currentItem
            compare(editor.objectName, "ethernetSubView")
            compare(editor.header.text, "Network settings eth1")
            compare(editor.dhcpEnabled, true)
            compare(field(editor, "gatewayField").contentText, "10.0.0.1")
            stack.clear(StackView.Immediate)
            compare(fakeNetwork.refreshing, 0)
        }

        function openEthernet(row) {
            const m = fakeNetwork.networksList.get(row)
            return push("SubViews/EthernetSubView.qml", { "networkName": m.networkName, "ipAddress": m.ipAddress,
                                                          "netmask": m.netmask, "gateway": m.gateway,
                                                          "dhcpEnabled": m.dhcpEnabled, "dns": m.dns })
        }

        function test_ethernetApplyOnlyForAChange() {
            const view = openEthernet(0)
            verify(!view.footerApplyButton.enabled)
            type(view, "dnsField", "192.168.1.3")
            verify(view.footerApplyButton.enabled)
            type(view, "dnsField", "192.168.1.2")
            verify(!view.footerApplyButton.enabled)
            // DHCP alone is a change; the address fields are then locked and dimmed.
            findChild(view, "dhcpSwitch").changeState(true)
            verify(view.footerApplyButton.enabled)
            verify(!field(view, "ipAddressField").enabled)
            compare(field(view, "ipAddressField").opacity, 0.5)
            save(view, "EthernetSubView", { "texts": ["DHCP", "IP address", "Subnet mask"] })
        }

        function test_ethernetInvalidAddressBlocksApplyAndScrolls() {
            const view = openEthernet(0)
            type(view, "gatewayField", "192.168.1.300")
            verify(field(view, "gatewayField").hasValidationError)
            verify(!view.footerApplyButton.enabled)
            compare(view.indexToScroll, 3)
            type(view, "gatewayField", "192.168.1.254")
            verify(view.footerApplyButton.enabled)
        }

        function test_ethernetEmptyAddressBlocksApplyOnceDhcpIsOff() {
            // A DHCP lease the backend reports without a mask: nothing to mark while DHCP is on.
            const view = push("SubViews/EthernetSubView.qml", { "networkName": "eth0", "ipAddress": "192.168.0.7",
                                                                "netmask": "", "gateway": "192.168.0.1",
                                                                "dhcpEnabled": true, "dns": "192.168.0.1" })
            verify(!field(view, "netmaskField").reportsError)
            findChild(view, "dhcpSwitch").changeState(false)
            compare(field(view, "netmaskField").fieldError, "Please enter a valid ip address")
            verify(!view.footerApplyButton.enabled)
            view.apply()
            compare(fakeNetwork.updates, [])
            compare(view.indexToScroll, 2)
            type(view, "netmaskField", "255.255.255.0")
            verify(!field(view, "netmaskField").reportsError)
            verify(view.footerApplyButton.enabled)
            view.apply()
            compare(fakeNetwork.updates, [[false, "192.168.0.7", "255.255.255.0", "192.168.0.1", "192.168.0.1"]])
        }

        function test_ethernetApplyResults() {
            const view = openEthernet(0)
            type(view, "ipAddressField", "192.168.1.21")
            fakeNetwork.answer = false
            mouseClick(view.footerApplyButton)
            compare(fakeNetwork.updates, [[false, "192.168.1.21", "255.255.255.0", "192.168.1.1", "192.168.1.2"]])
            verify(view.failurePopup.opened || view.failurePopup.visible)
            compare(view.failurePopup.message, "Network settings update failed")
            view.failurePopup.close()
            verify(view.footerApplyButton.enabled)

            fakeNetwork.answer = true
            mouseClick(view.footerApplyButton)
            compare(view.successPopup.message, "Network settings updated successfully")
            verify(!view.footerApplyButton.enabled)  // the saved values are the new starting point
            view.successPopup.okClicked()
            compare(stack.depth, 1)
        }

        function test_storagePathsSortedByName() {
            const view = push("SubViews/StoragePathSubView.qml")
            compare(view.header.text, "Storage path")
            verify(view.footerCancelButton.isHighLighted)
            tryCompare(view.contentArea, "count", 2)
            compare(findChild(view, "storagePathRow0").captionText, "Alpha share")
            compare(findChild(view, "storagePathRow1").captionText, "Zeta share")
            fakeStorage.storagePaths.append({ uuid: "u-3", connectionName: "Mid share", ipaddress: "m", pathName: "/m",
                                              username: "m", password: "m" })
            tryCompare(view.contentArea, "count", 3)
            compare(view.sortedPaths.get(1).connectionName, "Mid share")
            view.listViewScrollToStoragePathUuid = "u-3"
            view.scrollToDesiredIndex()
            compare(view.contentArea.currentIndex, 1)
            save(view, "StoragePathSubView")
            fakeStorage.storagePaths.remove(2)
        }

        function test_storagePathDeleteAsksThenWaits() {
            const view = push("SubViews/StoragePathSubView.qml")
            tryCompare(view.contentArea, "count", 2)
            findChild(view, "storagePathRow1").clickedIcon1()
            compare(view.deleteQuestion.message, "By pressing Ok, path (Zeta share) will be deleted.")
            compare(String(view.deleteQuestion.imageSource), String(AppStyle.iconPath.iconInfoSameSizeAsError))
            view.deleteQuestion.cancelClicked()
            compare(view.selectedForDelete, null)

            findChild(view, "storagePathRow0").clickedIcon1()
            view.deleteQuestion.okClicked()
            compare(view.waitPopup.message, "Please wait...")
            compare(String(view.waitPopup.imageSource), String(AppStyle.iconPath.iconInfoSameSizeAsError))
            verify(!view.waitPopup.hideImage)
            compare(fakeStorage.calls, [])  // 100 ms later
            tryCompare(fakeStorage, "calls", [["delete", "u-1"]])
            tryCompare(view.waitPopup, "visible", false)
        }

        function test_storagePathEditorOpensPrefilled() {
            const view = push("SubViews/StoragePathSubView.qml")
            tryCompare(view.contentArea, "count", 2)
            findChild(view, "storagePathRow0").clickedIcon2()
            const editor = stack.currentItem
            compare(editor.header.text, "Edit storage path")
            compare(field(editor, "connectionNameField").contentText, "Alpha share")
            compare(field(editor, "serverAddressField").contentText, "192.168.1.9")
            compare(field(editor, "pathField").contentText, "/data")
            compare(field(editor, "userField").contentText, "ann")
            // The password is prefilled into its masked field and written to no log.
            const password = field(editor, "passwordField")
            compare(password.contentText, "Secret-Pw-4711")
            compare(password.field.textInputBox.echoMode, TextInput.Password)
            save(editor, "StoragePathCreateEdit")
            stack.pop(StackView.Immediate)
            view.openEditor(null)
            compare(stack.currentItem.header.text, "Add storage path")
            compare(field(stack.currentItem, "pathField").contentText, "/")
            compare(field(stack.currentItem, "connectionNameField").contentText, "")
        }

        function openEditor(edit) {
            const list = push("SubViews/StoragePathSubView.qml")
            tryCompare(list.contentArea, "count", 2)
            if (edit) list.openEditor(fakeStorage.storagePaths.get(1))
            else list.openEditor(null)
            tryCompare(stack, "busy", false)
            return stack.currentItem
        }
        function fill(editor, name, path) {
            type(editor, "connectionNameField", name)
            type(editor, "serverAddressField", "nas.local")
            type(editor, "pathField", path)
            type(editor, "userField", "bob")
            type(editor, "passwordField", "Pw-0815")
        }

        function test_storagePathRequiredFields() {
            const editor = openEditor(false)
            type(editor, "pathField", "")
            type(editor, "serverAddressField", "nas.local")
            mouseClick(editor.footerApplyButton)
            compare(field(editor, "connectionNameField").fieldError, "Please enter a valid connection name")
            compare(field(editor, "serverAddressField").fieldError, "")
            compare(field(editor, "pathField").fieldError, "Please enter a valid path")
            compare(field(editor, "userField").fieldError, "Please enter a valid user name")
            compare(field(editor, "passwordField").fieldError, "Please enter a valid password")
            compare(editor.indexToScroll, 0)
            compare(editor.warningPopup.message, "Not all necessary input has been made.")
            compare(editor.warningPopup.okButton.text, "Back")
            compare(fakeStorage.calls, [])
            save(editor, "StoragePathCreateEdit_required")
            type(editor, "connectionNameField", "New share")
            compare(field(editor, "connectionNameField").fieldError, "")
        }

        // Without a storage-path controller Apply still runs the required-field pass.
        // The path starts as "/", which is no path yet.
        function test_storagePathBareSlashIsNotAPath() {
            const editor = openEditor(false)
            compare(field(editor, "pathField").contentText, "/")
            fill(editor, "Share", "/")
            mouseClick(editor.footerApplyButton)
            compare(fakeStorage.calls, [])
            compare(editor.indexToScroll, 2)
            verify(editor.warningPopup.opened)
        }

        function test_storagePathRequiredFieldsWithoutController() {
            const editor = push("SubViews/StoragePathCreateEdit.qml")
            CoreControllers.storagePath = null
            type(editor, "pathField", "")
            mouseClick(editor.footerApplyButton)
            compare(field(editor, "connectionNameField").fieldError, "Please enter a valid connection name")
            compare(field(editor, "pathField").fieldError, "Please enter a valid path")
            compare(editor.warningPopup.message, "Not all necessary input has been made.")
            tryCompare(editor.warningPopup, "opened", true)
            compare(fakeStorage.calls, [])
        }

        function test_storagePathNormalisedForCheckAndSave_data() {
            return [
                { tag: "relative", path: "share/data", sent: "/share/data" },
                { tag: "absolute", path: "/share/data", sent: "/share/data" },
                { tag: "network", path: "\\\\share\\\\data", sent: "\\\\share\\\\data" },
            ]
        }
        function test_storagePathNormalisedForCheckAndSave(data) {
            const editor = openEditor(false)
            fill(editor, "New share", data.path)
            verify(editor.footerApplyButton.enabled)
            mouseClick(editor.footerApplyButton)
            compare(fakeStorage.calls, [["duplicate", "", "New share"], ["check", "nas.local", data.sent, "bob", "Pw-0815"]])
            fakeStorage.networkStorageAccessibilityCompleted({ "status": true })
            compare(fakeStorage.calls[2], ["add", "New share", "nas.local", data.sent, "bob", "Pw-0815"])
            fakeStorage.addStoragePathCompleted({ "status": true, "spUuid": "u-1" })
            compare(stack.depth, 2)
            compare(stack.currentItem.contentArea.currentIndex, 0)  // the saved row is highlighted
        }

        function test_storagePathDuplicateNameInEditMode() {
            const editor = openEditor(true)
            compare(editor.uuid, "u-1")
            type(editor, "connectionNameField", "Taken")
            mouseClick(editor.footerApplyButton)
            compare(fakeStorage.calls, [["duplicate", "u-1", "Taken"]])
            compare(field(editor, "connectionNameField").fieldError, "Name already in use")
            compare(editor.warningPopup.message, "Not all necessary input has been made.")
            compare(editor.indexToScroll, 0)
        }

        function test_storagePathUnreachableCanStillBeSaved() {
            const editor = openEditor(true)
            mouseClick(editor.footerApplyButton)
            fakeStorage.networkStorageAccessibilityCompleted({ "status": false })
            compare(editor.unreachablePopup.message,
                    "No connection could be established,\nbut you can still save the settings.")
            compare(editor.unreachablePopup.okButton.text, "Save")
            compare(editor.unreachablePopup.cancelButton.text, "Back")
            compare(fakeStorage.calls.length, 2)
            editor.unreachablePopup.okClicked()
            compare(fakeStorage.calls[2], ["edit", "u-1", "Alpha share", "192.168.1.9", "/data", "ann", "Secret-Pw-4711"])
            // A refused save leaves the editor open; a late answer to nothing asked is ignored.
            fakeStorage.editStoragePathCompleted({ "status": false })
            compare(stack.currentItem, editor)
            fakeStorage.editStoragePathCompleted({ "status": true, "spUuid": "u-1" })
            compare(stack.currentItem, editor)
            verify(_testContext.log().indexOf("Secret-Pw-4711") < 0)
        }

        // One character over a limit makes the field's validator report an error, which stops Apply.
        function test_storagePathLimits_data() {
            return [
                { tag: "connection name", field: "connectionNameField", position: 0, longest: "x".repeat(32) },
                { tag: "path", field: "pathField", position: 2, longest: "/" + "p".repeat(255) },
                { tag: "password", field: "passwordField", position: 4, longest: "p".repeat(56) },
            ]
        }
        function test_storagePathLimits(data) {
            const editor = openEditor(false)
            fill(editor, "Share", "/d")
            type(editor, data.field, data.longest + "x")
            verify(field(editor, data.field).hasValidationError)
            mouseClick(editor.footerApplyButton)
            compare(fakeStorage.calls, [])
            compare(editor.indexToScroll, data.position)
            compare(editor.warningPopup.message, "Not all necessary input has been made.")
            editor.warningPopup.close()
            type(editor, data.field, data.longest)
            verify(!field(editor, data.field).hasValidationError)
            mouseClick(editor.footerApplyButton)
            compare(fakeStorage.calls.length, 2)
        }

        function test_storagePathBusyPopupFollowsTheController() {
            const editor = openEditor(false)
            fakeStorage.busy = true
            tryCompare(editor.busyPopup, "visible", true)
            verify(!editor.busyPopup.cancelButton.visible)
            fakeStorage.busy = false
            tryCompare(editor.busyPopup, "visible", false)
        }

        function test_csvSettings() {
            const view = push("SubViews/CsvSetting.qml")
            compare(fakeResults.loads, 1)
            compare(view.header.text, "CSV settings")
            const separator = findChild(view, "csvSeparator")
            compare(separator.selectionBoxText, ",")
            compare(findChild(view, "csvDecimalPoint").selectionBoxText, ".")
            save(view, "CsvSetting")
            mouseClick(findChild(separator, "selectionBox"))
            tryCompare(separator.selectionPopup, "opened", true)
            const tab = findChild(separator.selectionPopup.contentItem, "selectionItem2")
            verify(tab)
            compare(tab.text, "Tab")
            mouseClick(tab)
            tryCompare(separator.selectionPopup, "visible", false)
            compare(separator.selectionBoxText, "Tab")
            compare(fakeResults.csvSeperatorModel.selectedIndex, 2)
            mouseClick(view.footerApplyButton)
            compare(fakeResults.updates, [["3", "1"]])
            fakeResults.csvImportSettingUpdatestaus(false, "Could not store the CSV settings")
            compare(view.errorPopup.message, "Could not store the CSV settings")
            compare(stack.depth, 2)
            fakeResults.csvImportSettingUpdatestaus(true, "")
            compare(stack.depth, 0)
        }
    }
}
