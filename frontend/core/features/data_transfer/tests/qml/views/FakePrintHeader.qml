import QtQuick 2.15

// A stand-in print-header controller: a holder, a one-row model over it and scripted answers.
QtObject {
    id: fake
    property var calls: []
    property var headerAnswer: ({ "status": true, "msg": "header import successfully." })
    property var logoAnswer: ({ "status": true, "msg": "usb not found !" })
    property var logo: ({ "logoName": "", "logoFormat": "", "logoSize": "", "logoPath": "", "logoFullPath": "", "isUSBFound": false })
    property QtObject printHeaderImportAdpater: QtObject {
        property string companyName: "Acme Water"
        property string addressLine_1: "Main Street 1"
        property string addressLine_2: ""
        property string addressLine_3: "8000 Zürich"
        property string logoName: ""
        property string logoFormat: ""
        property string logoSize: ""
        property string logoPath: ""
        property string logoFullPath: ""
        property bool isUSBFound: false
    }
    property QtObject printHeaderImportModel: QtObject {
        property int rows: 1
        signal modelReset()
        function rowCount() { return rows }
        function index(row, column) { return row }
        function data(index, role) {
            const holder = fake.printHeaderImportAdpater
            return { 258: holder.companyName, 259: holder.addressLine_1, 260: holder.addressLine_2, 261: holder.addressLine_3 }[role]
        }
    }
    function record(call) { calls = calls.concat([call]) }
    function loadHeaderLogo() {
        record(["load"])
        for (const key in logo)
            printHeaderImportAdpater[key] = logo[key]
        return {}
    }
    function importHeader() {
        const h = printHeaderImportAdpater
        record(["header", h.companyName, h.addressLine_1, h.addressLine_2, h.addressLine_3])
        return headerAnswer
    }
    function importHeaderLogo() { record(["logo"]); return logoAnswer }
}
