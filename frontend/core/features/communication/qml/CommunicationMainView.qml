import QtQuick 2.15
import "qrc:/core/components"

// The communication menu: network adapters, storage paths and the CSV export format.
GenericConfigurableMenu {
    id: root
    objectName: "communicationMainView"
    subMenu: qsTr("T_Communication", "btntab#Communication")
    submenuItems: [
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Ethernet", "btntab#Ethernet")
            source: "qrc:/core/features/communication/qml/SubViews/NetworksListSubView.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Storage_Path", "btntab#Storage Path")
            source: "qrc:/core/features/communication/qml/SubViews/StoragePathSubView.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_CSV_settings", "btntab#CSV settings")
            source: "qrc:/core/features/communication/qml/SubViews/CsvSetting.qml"
        }
    ]
}
