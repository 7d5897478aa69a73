import QtQuick 2.15

// Import and export of own pH buffer sets; after an import the pH lists are read again.
ImportExportPage {
    id: root
    objectName: "buffersetImportExportView"
    handler: typeof _bufferImportExport !== "undefined" ? _bufferImportExport : null
    entriesCaption: qsTr("T_Buffersets", "drodoti#Buffersets")
    entriesPlaceholder: qsTr("T_Select_Buffersets", "Select Buffersets")
    entriesTitle: qsTr("T_Bufferset_Import_Export", "hd#Bufferset Im/Export")
    filePattern: "^Bufferset_Data_\\d{8}_\\d{6}\\.json$"
    overwriteQuestion: qsTr("T_Do_you_want_to_overite_buffset_buffer",
                            "One or more of the BufferSet/Buffer exists with same name.\nDo you want to overwrite the existing Buffer/Bufferset(s)?")
    onImportSucceeded: {
        const settings = typeof _PHCalibrationSettingsController !== "undefined" ? _PHCalibrationSettingsController : null
        if (settings) {
            settings.makeBufferModelList()
            settings.makeBuffersetModelList()
        }
    }
}
