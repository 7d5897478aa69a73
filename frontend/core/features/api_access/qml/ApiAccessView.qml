import QtQuick 2.15
import "qrc:/core/components"

// The API secrets menu.
GenericConfigurableMenu {
    id: root
    objectName: "apiAccessView"
    subMenu: qsTr("T_API_Access", "hd#API Access")
    submenuItems: [
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Create_token", "btnmenu#Create token")
            source: "qrc:/core/features/api_access/qml/ApiAccessListView.qml"
        }
    ]
}
