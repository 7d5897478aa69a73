import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "qrc:/core/components"
import "../../../../../tests/qmlsupport"

// Pictures of the data-transfer pages at the screen's size, over stand-in controllers.
Item {
    id: window
    width: 1024
    height: 600

    SubViewStack { id: stack; anchors.fill: parent }
    Component { id: menuPage; Item {} }

    FakeTransfer { id: fakeTransfer }
    FakeHandler { id: systemHandler }
    FakeHandler { id: logHandler }
    FakePrintHeader { id: fakePrintHeader }
    Rectangle {
        id: logoArt
        width: 240
        height: 120
        color: "#0085AD"
        Text { anchors.centerIn: parent; text: "ACME"; color: "white"; font.pixelSize: 48; font.bold: true }
    }
    QtObject {
        id: fakeSession
        function checkPermission(name) { return true }
    }

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "DataTransferPictures"
        when: windowShown

        function init() {
            systemHandler.dataActionModel = _testContext.listModel([{ "id": "IMPORT", "value": "Import" },
                                                                    { "id": "EXPORT", "value": "Export" }], 0)
            systemHandler.dataIntervalModel = _testContext.listModel(
                ["Daily", "Weekly", "Monthly", "Quaterly", "Yearly", "None"].map(function(v) { return { "id": v.toUpperCase(), "value": v } }), 1)
            logHandler.dataActionModel = _testContext.listModel([{ "id": "EXPORT", "value": "Export" }], 0)
            fakeTransfer.systemImportExport = systemHandler
            fakeTransfer.logExport = logHandler
            CoreControllers.dataTransfer = fakeTransfer
            CoreControllers.sessionManager = fakeSession
            CoreControllers.printHeaderImport = fakePrintHeader
            stack.push(menuPage, {}, StackView.Immediate)
        }
        function cleanup() {
            stack.clear(StackView.Immediate)
            CoreControllers.dataTransfer = null
            CoreControllers.sessionManager = null
            CoreControllers.printHeaderImport = null
        }
        function push(file) {
            const view = stack.push("qrc:/core/features/data_transfer/qml/" + file,
                                    { "mainStackView": stack, "parentStackView": stack }, StackView.Immediate)
            verify(view, file)
            return view
        }
        function save(name, expected) { pictures.shot(window, name, expected) }
        function choose(view, name, path, listedName) {
            const selector = findChild(view, name)
            selector.selectedPath = path
            selector.selectedPathName = listedName
        }

        function test_pictures() {
            // The sample logo is drawn first, then hidden under the pages.
            let logoFound = fakePrintHeader.logo
            if (_artifactsDir !== "") {
                const logoFile = _artifactsDir + "/logo-sample.png"
                waitForRendering(logoArt)
                grabImage(logoArt).save(logoFile)
                logoFound = { "logoName": "logo.jpeg", "logoFormat": "JPEG", "logoSize": "0.004 MB",
                              "logoPath": "korvane-import/report-header", "logoFullPath": logoFile, "isUSBFound": true }
            }
            logoArt.visible = false
            const menu = push("DataTransferMainView.qml")
            tryCompare(menu.subMenuStackView, "status", Loader.Ready)
            save("dataTransferMainView", { "title": "Data import/export", "texts": ["System Backup", "Printout header", "Log Export", "Select Source  \u00BB"] })
            stack.clear(StackView.Immediate)

            let view = push("SubViews/SystemBackupImportExportView.qml")
            choose(view, "backupSource", "/media/usb/stick1/System_Data_20261220_004500.json", "System_Data_20261220_004500.json")
            save("systemBackupImport", { "title": "System Backup", "texts": ["System_Data_20261220_004500.json  \u00BB", "Apply"] })
            view.apply()
            verify(view.confirmation.opened)
            save("importConfirmation")
            view.confirmation.close()
            // A refusal says its reason below the result's text: long German ones and one the
            // interface has no translation of.
            const refusals = [
                ["importRefusedTooLarge", "Ung\u00FCltige Datei.",
                 "Die Datei ist zu gro\u00DF: 268435457 Byte, h\u00F6chstens 268435456 sind zul\u00E4ssig."],
                ["importRefusedLongMember", "Ung\u00FCltiger Dateiinhalt.",
                 "\"dataVersion\" eines \u00E4lteren Exports ist l\u00E4nger als jeder Text, den ein solcher Export enth\u00E4lt."],
                ["importRefusedUntranslated", "Invalid file content.",
                 "the file is truncated: its JSON ends early (Missing a comma or '}' after an object member.)"],
            ]
            for (let i = 0; i < refusals.length; ++i) {
                fakeTransfer.reason = refusals[i][2]
                fakeTransfer.invalidFileText = refusals[i][1]
                fakeTransfer.importExportFinished(3)
                verify(view.popups.error.opened, refusals[i][0])
                save(refusals[i][0])
                view.popups.error.close()
            }
            fakeTransfer.reason = "why"
            fakeTransfer.invalidFileText = "Invalid file."
            stack.clear(StackView.Immediate)

            view = push("SubViews/SystemBackupImportExportView.qml")
            systemHandler.dataActionModel.setSelectedIndex(1)
            view.actionIndex = 1
            choose(view, "backupTarget", "/media/usb/stick1", "stick1")
            save("systemBackupExport")
            // The longest schedule message, in German.
            view.apply()
            verify(view.popups.info.opened)
            save("systemBackupScheduled", { "texts": [fakeTransfer.scheduledMessage(systemHandler)] })
            view.popups.info.close()
            stack.clear(StackView.Immediate)

            view = push("SubViews/LogExportView.qml")
            choose(view, "logTarget", "/media/usb/stick1", "stick1")
            save("logExportView")
            stack.clear(StackView.Immediate)

            push("SubViews/PrintHeaderImportView.qml")
            save("printHeaderImportView_noLogo")
            stack.clear(StackView.Immediate)
            fakePrintHeader.logo = logoFound
            push("SubViews/PrintHeaderImportView.qml")
            save("printHeaderImportView")
        }
    }
}
