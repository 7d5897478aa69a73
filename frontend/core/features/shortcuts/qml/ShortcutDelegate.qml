import QtQuick 2.15
import "qrc:/core/components"

// One shortcut tile: its icon (the add icon when empty), its label and its colours.
GenericGridItem {
    id: root
    property string shortcutName: ""
    property string shortcutIconPath: ""
    property string shortcutIconText: ""
    property string shortcutActionId: ""
    property bool shortcutPinned: false
    property bool shortcutRemovable: false
    property string shortcutBorderColor: "#80C4C4C4"
    property string shortcutTextColor: "#80C4C4C4"
    readonly property bool isEmpty: shortcutActionId === ""
    readonly property bool isDeletable: shortcutRemovable && !shortcutPinned && !isEmpty
    signal pressAndHold()

    implicitWidth: 134
    implicitHeight: 134
    iconWidth: 80
    iconHeight: 80
    iconPath: shortcutIconPath !== "" ? shortcutIconPath : "qrc:/core/assets/images/Homescreen/addShortcut.svg"
    text: shortcutIconText !== "" ? shortcutIconText : qsTr("T_Shortcut", "Shortcut")
    iconBorderColor: shortcutBorderColor !== "" ? shortcutBorderColor : "#80C4C4C4"
    iconTextColor: shortcutTextColor !== "" ? shortcutTextColor : "#80C4C4C4"
    onLongPressed: root.pressAndHold()
}
