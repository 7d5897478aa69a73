import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "../support"
import "../../../../../../core/tests/qmlsupport"

// Pictures of the pH buffer, buffer-set and setting pages at 1024 x 600.
PhBufferTestBed {
    id: bed

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "PhBufferPictures"
        when: windowShown

        function init() { bed.reset() }
        function cleanup() {
            tryCompare(bed.stack, "busy", false)
            bed.uninstall()
        }
        function save(name, expected) { pictures.shot(bed, name, expected) }
        function editorAfter(list, name) {
            tryCompare(list.stack, "busy", false)
            mouseClick(findChild(list, name))
            tryCompare(list.stack, "depth", 2)
            tryCompare(list.stack, "busy", false)
            return list.stack.currentItem
        }

        function test_buffers() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
            save("PhCalibrationBufferListView", { "title": "Create / edit own buffer", "texts": ["pH 10.01", "pH 10.010", "Own 5", "pH 5.000", "Back"] })
            let page = editorAfter(list, "openBuffer_Own 5")
            save("PhCalibrationCreateEditBuffer_Edit", { "title": "Edit buffer", "texts": ["Buffer name:", "Own 5", "Reference temperature in \u00B0C", "T [\u00B0C]", "5.020", "Save"] })
            page.leave()
            page = editorAfter(list, "openBuffer_pH 4.01")
            save("PhCalibrationCreateEditBuffer_Info", { "title": "Buffer information", "texts": ["pH 4.01", "4.050", "Back"] })
            page.leave()
            tryCompare(list.stack, "depth", 1)
            tryCompare(list.stack, "busy", false)
            mouseClick(list.listWindow.header.addButton)
            tryCompare(list.stack, "busy", false)
            save("PhCalibrationCreateEditBuffer", { "title": "Create buffer", "texts": ["Buffer name:", "Reference temperature in \u00B0C", "Apply"] })
        }

        function test_buffersets() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBuffersetListView.qml")
            save("PhCalibrationBuffersetListView", { "title": "Create / edit own bufferset", "texts": ["DIN", "TEC", "pH 10.010", "A-own", "..."] })
            let page = editorAfter(list, "openBufferset_A-own")
            save("PhCalibrationCreateEditBufferset_Edit", { "title": "Edit bufferset", "texts": ["Bufferset name", "A-own", "Spare 8", "Save"] })
            page.leave()
            page = editorAfter(list, "openBufferset_TEC")
            save("PhCalibrationCreateEditBufferset_Info", { "title": "Bufferset information", "texts": ["Version number", "V1", "pH 10.01"] })
            page.leave()
            tryCompare(list.stack, "depth", 1)
            tryCompare(list.stack, "busy", false)
            mouseClick(list.listWindow.header.addButton)
            tryCompare(list.stack, "busy", false)
            save("PhCalibrationCreateEditBufferset", { "title": "Create bufferset", "texts": ["Bufferset name", "Nine", "Apply"] })
        }

        // In German the lists' titles are longest: on the page beside the calibration settings'
        // tabs (724 wide) each stays whole and ends before its add button.
        function test_listTitlesGerman_data() {
            return [{ tag: "buffersets", page: "PhCalibrationBuffersetListView", title: "Eigenen Puffersatz erstellen / bearbeiten" },
                    { tag: "buffers", page: "PhCalibrationBufferListView", title: "Eigenen Puffer erstellen / bearbeiten" }]
        }
        function test_listTitlesGerman(data) {
            verify(_catalogue.use("de_DE"))
            bed.width = 724
            try {
                const list = bed.open("PhCalibrationSettings/" + data.page + ".qml")
                tryCompare(list.stack, "busy", false)
                const header = list.listWindow.header
                compare(header.headerText.text, data.title)
                verify(!header.headerText.truncated)
                verify(header.headerText.x + header.headerText.contentWidth <= header.addButton.x, "the title ends before its +")
                save(data.page + "-de", { "title": data.title })
            } finally {
                bed.width = 1024
                verify(_catalogue.use("en_US"))
            }
        }

        // Long stored names are cut to one line before the rows' buttons and in the delete
        // confirmations, in English and in German.
        function test_longNames_data() {
            return [{ tag: "en", language: "en_US", suffix: "", buffer: "Do you really want to delete buffer Long",
                      set: "Do you really want to delete buffer set Long" },
                    { tag: "de", language: "de_DE", suffix: "-de", buffer: "", set: "" }]
        }
        function test_longNames(data) {
            const bufferName = "Long buffer name ".repeat(150)
            const setName = "Long set name ".repeat(150)
            pictures.mayElide = [bufferName.substring(0, 499) + "\u2026", setName.substring(0, 499) + "\u2026"]
            verify(_catalogue.use(data.language))
            try {
                bed.controller = _phBackend.reset(bufferName, setName)
                let list = bed.open("PhCalibrationSettings/PhCalibrationBufferListView.qml")
                tryCompare(list.stack, "busy", false)
                const name = findChild(list, "bufferName_" + bufferName)
                verify(name)
                verify(name.truncated)
                const edit = findChild(list, "deleteBuffer_" + bufferName)
                verify(name.mapToItem(list, name.width, 0).x <= edit.mapToItem(list, 0, 0).x, "the name ends before the buttons")
                save("PhCalibrationBufferListView-longName" + data.suffix, {})
                mouseClick(edit)
                tryCompare(list.deletePopup, "opened", true)
                verify(list.deletePopup.message.length < 200, list.deletePopup.message.length)
                if (data.buffer !== "") verify(list.deletePopup.message.startsWith(data.buffer), list.deletePopup.message)
                verify(list.deletePopup.message.indexOf("\u2026") > 0)
                save("PhCalibrationBufferDelete-longName" + data.suffix, {})
                list.deletePopup.close()
                bed.uninstall()

                list = bed.open("PhCalibrationSettings/PhCalibrationBuffersetListView.qml")
                tryCompare(list.stack, "busy", false)
                const setText = findChild(list, "buffersetName_" + setName)
                verify(setText)
                verify(setText.truncated)
                const remove = findChild(list, "deleteBufferset_" + setName)
                verify(setText.mapToItem(list, setText.width, 0).x <= remove.mapToItem(list, 0, 0).x, "the name ends before the buttons")
                mouseClick(remove)
                tryCompare(list.deletePopup, "opened", true)
                verify(list.deletePopup.message.length < 200, list.deletePopup.message.length)
                if (data.set !== "") verify(list.deletePopup.message.startsWith(data.set), list.deletePopup.message)
                save("PhCalibrationBuffersetDelete-longName" + data.suffix, {})
                list.deletePopup.close()
            } finally {
                verify(_catalogue.use("en_US"))
                pictures.mayElide = []
            }
        }

        // A new set refused for a name the backend holds in force, in English and in German.
        function test_buffersetNameInForce_data() {
            return [{ tag: "en", language: "en_US", suffix: "", texts: ["Create bufferset failed, bufferset already exists!"] },
                    { tag: "de", language: "de_DE", suffix: "-de",
                      texts: ["Puffersatz nicht erstellt, Puffersatz existiert bereits!"] }]
        }
        function test_buffersetNameInForce(data) {
            verify(_catalogue.use(data.language))
            try {
                const list = bed.open("PhCalibrationSettings/PhCalibrationBuffersetListView.qml")
                tryCompare(list.stack, "busy", false)
                mouseClick(list.listWindow.header.addButton)
                tryCompare(list.stack, "busy", false)
                const page = list.stack.currentItem
                page.nameField.contentText = "Late"
                page.onState(9)
                tryCompare(page.messagePopup, "opened", true)
                save("PhCalibrationCreateEditBuffersetNameInForce" + data.suffix, { "texts": data.texts })
                page.messagePopup.close()
            } finally {
                verify(_catalogue.use("en_US"))
            }
        }

        function transferPage(file) {
            bed.stack.push(Qt.createComponent("qrc:/tessaro/qml/DataTransfer/SubViews/" + file),
                           { "mainStackView": bed.stack }, StackView.Immediate)
            return bed.stack.currentItem
        }
        function test_transfers() {
            let page = transferPage("BuffersetImportExportView.qml")
            save("BuffersetImportExportView", { "texts": ["Action", "Import  \u00BB", "Source", "Select Source  \u00BB"] })
            page.actionSelection.selectedItemIndex = 1
            page.exports.setItemSelected(0, true)
            save("BuffersetImportExportView_Export", { "texts": ["Export  \u00BB", "Buffersets", "A-own", "Select Target  \u00BB"] })
            bed.uninstall()
            bed.reset()
            _phBackend.publishMethods()
            page = transferPage("MethodImportExportView.qml")
            page.actionSelection.selectedItemIndex = 1
            page.exports.setItemSelected(1, true)
            page.exports.setItemSelected(2, true)
            save("MethodImportExportView", { "texts": ["Export  \u00BB", "Methods", "Sludge OUR (m1), Sludge OUR (m2)"] })
        }

        function test_settings() {
            bed.open("PhCalibrationSettingsListView.qml", { "sensorTypeIndex": "pH" })
            save("PhCalibrationSettingsListView", { "title": "Calibration settings", "texts": ["Auto Cal", "Select bufferset", "b-own  \u00BB"] })
            bed.uninstall()
            bed.reset()
            bed.open("PhCalibrationSettingsListView.qml", { "sensorTypeIndex": "pH_HMK" })
            save("PhCalibrationSettingsListView_HMK", { "title": "Calibration settings", "texts": ["HMK-Kit  \u00BB", "3-point calibration  \u00BB"] })
        }
    }
}
