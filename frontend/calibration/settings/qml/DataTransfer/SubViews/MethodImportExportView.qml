import QtQuick 2.15

// Import and export of measurement methods; after an import the handler is told.
ImportExportPage {
    id: root
    objectName: "methodImportExportView"
    handler: typeof _methodImportExport !== "undefined" ? _methodImportExport : null
    entriesCaption: qsTr("T_Methods", "drodoti#Methods")
    entriesPlaceholder: qsTr("T_Select_Methods", "Select Methods")
    entriesTitle: qsTr("T_Method_Import_Export", "hd#Method Im/Export")
    filePattern: "^Method_Data_\\d{8}_\\d{6}\\.json$"
    overwriteQuestion: qsTr("T_Do_you_want_to_overwrite_methods_global_variables",
                            "One or more of the methods or global variables exist with the same name.\nOverwriting a global variable can affect other methods.\nDo you want to overwrite the existing methods and global variables?")
    onImportSucceeded: if (handler) handler.importCompleted()
}
