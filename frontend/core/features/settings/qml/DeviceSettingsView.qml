import QtQuick 2.15
import "qrc:/core/components"

// The device settings menu: language, date and time, display and keyboard, then the product's pages.
GenericConfigurableMenu {
    id: root
    objectName: "deviceSettingsView"
    subMenu: qsTr("T_DevSett", "btntab#Device settings")
    submenuItems: [
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Language", "btntab#Language")
            source: "qrc:/core/features/settings/qml/Language.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Date_Time", "btntab#Date/Time")
            source: "qrc:/core/features/settings/qml/DateTimeSettings.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Display_settings", "btntab#Display settings")
            source: "qrc:/core/features/settings/qml/DisplaySettings.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Keyboard", "btntab#Keyboard")
            source: "qrc:/core/features/settings/qml/Keyboard.qml"
        }
    ]

    Component.onCompleted: {
        const extensions = typeof _productSettingsExtensions !== "undefined" ? _productSettingsExtensions : null
        if (!extensions || extensions.count === undefined || !extensions.get) return
        for (let i = 0; i < extensions.count; ++i) {
            const entry = extensions.get(i)
            appendItem(entry.controlName, entry.componentFileName, entry.objectName ?? "")
        }
    }
}
