import QtQuick 2.15
import "qrc:/core/components"

// The API secrets menu.
GenericConfigurableMenu {
    id: root
    objectName: "apiAccessView"
    subMenu: qsTr("T_API_Access", "hd#API Access")
    // The list's Back at its root leaves the menu through the view that opened it.
    iamDoneImpl: function(childView) {
        if (parentViewRef) parentViewRef.iamDone(root)
    }
    submenuItems: [
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Create_token", "btnmenu#Create token")
            source: "qrc:/core/features/api_access/qml/ApiAccessListView.qml"
        }
    ]
}
