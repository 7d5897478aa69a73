import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Move up, move down, edit, delete and close for the selected card.
Rectangle {
    id: root
    property var controller: null
    property int selectedIndex: -1
    property int moduleCount: 0
    readonly property bool movable: controller !== null && selectedIndex >= 0 && selectedIndex < moduleCount
                                    && !controller.isModuleLocked(selectedIndex)
    readonly property bool canMoveUp: movable && selectedIndex > 0 && !controller.isModuleLocked(selectedIndex - 1)
    readonly property bool canMoveDown: movable && selectedIndex < moduleCount - 1

    signal moveUpRequested()
    signal moveDownRequested()
    signal editRequested()
    signal deleteRequested()
    signal closeRequested()

    height: 70
    color: "transparent"
    // The style's colour at 0.75, behind opaque icons.
    Rectangle {
        objectName: "actionBarBackground"
        anchors.fill: parent
        color: AppStyle.componentActiveColor
        opacity: 0.75
    }
    // Presses on the bar never reach the cards below.
    MouseArea { anchors.fill: parent }

    Row {
        anchors.centerIn: parent
        spacing: 30
        Repeater {
            model: [
                { name: "moveUp", icon: "arrow_up_white.svg" },
                { name: "moveDown", icon: "arrow_down_white.svg" },
                { name: "edit", icon: "edit_white.svg" },
                { name: "delete", icon: "delete_white.svg" },
                { name: "close", icon: "close_white.svg" }
            ]
            delegate: Item {
                objectName: "action_" + modelData.name
                readonly property bool active: modelData.name === "moveUp" ? root.canMoveUp
                                             : modelData.name === "moveDown" ? root.canMoveDown
                                             : modelData.name === "delete" ? root.movable : true
                width: 50
                height: 50
                enabled: active
                opacity: active ? 1.0 : 0.4
                Image {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    source: "qrc:/tessaro/assets/images/Method/" + modelData.icon
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        switch (modelData.name) {
                        case "moveUp": root.moveUpRequested(); break
                        case "moveDown": root.moveDownRequested(); break
                        case "edit": root.editRequested(); break
                        case "delete": root.deleteRequested(); break
                        default: root.closeRequested()
                        }
                    }
                }
            }
        }
    }
}
