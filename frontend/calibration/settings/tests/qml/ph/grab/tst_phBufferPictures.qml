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
            save("PhCalibrationBufferListView")
            let page = editorAfter(list, "openBuffer_Own 5")
            save("PhCalibrationCreateEditBuffer_Edit")
            page.leave()
            page = editorAfter(list, "openBuffer_pH 4.01")
            save("PhCalibrationCreateEditBuffer_Info")
            page.leave()
            tryCompare(list.stack, "depth", 1)
            tryCompare(list.stack, "busy", false)
            mouseClick(list.listWindow.header.addButton)
            tryCompare(list.stack, "busy", false)
            save("PhCalibrationCreateEditBuffer")
        }

        function test_buffersets() {
            const list = bed.open("PhCalibrationSettings/PhCalibrationBuffersetListView.qml")
            save("PhCalibrationBuffersetListView")
            let page = editorAfter(list, "openBufferset_A-own")
            save("PhCalibrationCreateEditBufferset_Edit")
            page.leave()
            page = editorAfter(list, "openBufferset_TEC")
            save("PhCalibrationCreateEditBufferset_Info")
            page.leave()
            tryCompare(list.stack, "depth", 1)
            tryCompare(list.stack, "busy", false)
            mouseClick(list.listWindow.header.addButton)
            tryCompare(list.stack, "busy", false)
            save("PhCalibrationCreateEditBufferset")
        }

        function transferPage(file) {
            bed.stack.push(Qt.createComponent("qrc:/tessaro/qml/DataTransfer/SubViews/" + file),
                           { "mainStackView": bed.stack }, StackView.Immediate)
            return bed.stack.currentItem
        }
        function test_transfers() {
            let page = transferPage("BuffersetImportExportView.qml")
            save("BuffersetImportExportView")
            page.actionSelection.selectedItemIndex = 1
            page.exports.setItemSelected(0, true)
            save("BuffersetImportExportView_Export")
            bed.uninstall()
            bed.reset()
            _phBackend.publishMethods()
            page = transferPage("MethodImportExportView.qml")
            page.actionSelection.selectedItemIndex = 1
            page.exports.setItemSelected(1, true)
            page.exports.setItemSelected(2, true)
            save("MethodImportExportView")
        }

        function test_settings() {
            bed.open("PhCalibrationSettingsListView.qml", { "sensorTypeIndex": "pH" })
            save("PhCalibrationSettingsListView")
            bed.uninstall()
            bed.reset()
            bed.open("PhCalibrationSettingsListView.qml", { "sensorTypeIndex": "pH_HMK" })
            save("PhCalibrationSettingsListView_HMK")
        }
    }
}
