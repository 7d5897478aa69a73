import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "qrc:/core/components"

// The printout header page over a stand-in print-header controller.
Item {
    id: window
    width: 1024
    height: 600

    SubViewStack { id: stack; anchors.fill: parent }
    Component { id: menuPage; Item {} }
    FakePrintHeader { id: fake }

    TestCase {
        name: "PrintHeaderView"
        when: windowShown

        function init() {
            fake.calls = []
            fake.printHeaderImportModel.rows = 1
            fake.headerAnswer = { "status": true, "msg": "header import successfully." }
            fake.logoAnswer = { "status": true, "msg": "usb not found !" }
            fake.logo = { "logoName": "", "logoFormat": "", "logoSize": "", "logoPath": "", "logoFullPath": "", "isUSBFound": false }
            CoreControllers.printHeaderImport = fake
            stack.push(menuPage, {}, StackView.Immediate)
        }
        function cleanup() {
            stack.clear(StackView.Immediate)
            CoreControllers.printHeaderImport = null
        }
        function open() {
            const view = stack.push("qrc:/core/features/data_transfer/qml/SubViews/PrintHeaderImportView.qml",
                                    { "mainStackView": stack, "parentStackView": stack }, StackView.Immediate)
            verify(view)
            return view
        }

        function test_fieldsShowTheSavedHeaderAndTheLogoLines() {
            fake.logo = { "logoName": "logo.jpeg", "logoFormat": "JPEG", "logoSize": "0.012 MB",
                          "logoPath": "korvane-import/report-header", "logoFullPath": "/media/usb/s/logo.jpeg", "isUSBFound": true }
            const view = open()
            compare(fake.calls[0], ["load"])
            compare(findChild(view, "companyName").contentText, "Acme Water")
            compare(findChild(view, "addressLine3").contentText, "8000 Zürich")
            compare(findChild(view, "companyName").maxLength, 60)
            compare(findChild(view, "logoInfo").text,
                    "File: logo.jpeg\nFormat: JPEG\nSize: 0.012 MB\nPath: korvane-import/report-header")
        }

        function test_noFieldsUntilTheSavedHeaderIsRead() {
            fake.printHeaderImportModel.rows = 0
            const view = open()
            verify(!findChild(view, "companyName").visible)
            verify(!findChild(view, "addressLine3").visible)
            verify(!view.footerApplyButton.enabled)
            view.footerApplyClicked()
            compare(fake.calls, [["load"]])
            fake.printHeaderImportModel.rows = 1
            fake.printHeaderImportModel.modelReset()
            verify(findChild(view, "companyName").visible)
            compare(findChild(view, "companyName").contentText, "Acme Water")
            verify(view.footerApplyButton.enabled)
        }

        function test_noLogoSaysSo() {
            const view = open()
            compare(findChild(view, "logoInfo").text, "Logo not found\nCheck manual for import.")
        }

        function test_applyStoresBothAndReports_data() {
            return [
                { tag: "both", header: true, logo: true, popup: "info", text: "Import successful" },
                { tag: "logo refused", header: true, logo: false, popup: "error", text: "Logo size should be less/equal to 5 MB." },
                { tag: "both refused", header: false, logo: false, popup: "error",
                  text: "Failed to copy json header !\nlogo not found." },
            ]
        }
        function test_applyStoresBothAndReports(data) {
            fake.headerAnswer = { "status": data.header, "msg": data.header ? "header import successfully." : "Failed to copy json header !" }
            fake.logoAnswer = { "status": data.logo, "msg": data.logo ? "usb not found !"
                                : (data.header ? "Logo size should be less/equal to 5 MB." : "logo not found.") }
            const view = open()
            findChild(view, "addressLine2").contentText = "Floor \"2\""
            view.footerApplyClicked()
            compare(fake.calls.slice(1), [["header", "Acme Water", "Main Street 1", "Floor \"2\"", "8000 Zürich"], ["logo"]])
            const popup = data.popup === "info" ? view.infoPopup : view.errorPopup
            verify(popup.opened)
            compare(popup.message, data.text)
        }
    }
}
