import QtQuick 2.15
import Korvane.Core 1.0
import "qrc:/core/components"

// The user-management menu: Enable / Disable, users, roles and policies.
GenericConfigurableMenu {
    id: root
    objectName: "userManagementView"

    readonly property bool managementOn: (CoreControllers.userManagement ? CoreControllers.userManagement.enabled : undefined) ?? false

    function switchToTab(index) { loadComponent(index) }

    subMenu: qsTr("T_UserMan", "btntab#User management")
    submenuItems: [
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Enable_Disable", "btntab#Enable / Disable")
            source: "qrc:/core/features/user_management/qml/EnableDisableUserManagement.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_User", "btntab#User")
            source: "qrc:/core/features/user_management/qml/User.qml"
            tabEnabled: root.managementOn
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_User_roles", "btntab#User roles")
            source: "qrc:/core/features/user_management/qml/UserRoles.qml"
            enabled: root.managementOn
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Policies", "btntab#Policies")
            source: "qrc:/core/features/user_management/qml/Policies.qml"
            enabled: root.managementOn
        }
    ]
}
