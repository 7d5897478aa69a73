import QtQuick 2.15
import "qrc:/core/components"

// The data import/export menu: system backup, printout header and log export, then the product's
// own pages.
GenericConfigurableMenu {
    id: root
    objectName: "dataTransferMainView"
    subMenu: qsTr("T_DataImpEx", "btntab#Data import/export")
    submenuItems: [
        ConfigurableSubMenuItem {
            controlName: qsTr("T_System_Backup", "btntab#System Backup")
            source: "qrc:/core/features/data_transfer/qml/SubViews/SystemBackupImportExportView.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Printout_header", "btntab#Printout header")
            source: "qrc:/core/features/data_transfer/qml/SubViews/PrintHeaderImportView.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Log_Export", "btntab#Log Export")
            source: "qrc:/core/features/data_transfer/qml/SubViews/LogExportView.qml"
        }
    ]

    Component.onCompleted: {
        const extensions = typeof _productDataTransferExtensions !== "undefined" ? _productDataTransferExtensions : null
        for (let i = 0; extensions && i < extensions.count; ++i) {
            const entry = extensions.get(i)
            appendItem(entry.controlName, entry.componentFileName, entry.objectName ?? "")
        }
    }
}
