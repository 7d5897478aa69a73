import QtQml 2.15

// The product's pages of the data-transfer menu, read as a list (count, get) by the main view:
// the buffer-set import and export.
QtObject {
    readonly property int count: 1
    function get(index) {
        if (index !== 0)
            return undefined
        return { "controlName": qsTr("T_Bufferset_Import_Export", "btntab#Bufferset Im/Export"),
                 "componentFileName": "qrc:/tessaro/qml/DataTransfer/SubViews/BuffersetImportExportView.qml",
                 "objectName": "" }
    }
}
