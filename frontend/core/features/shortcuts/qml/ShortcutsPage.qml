import QtQuick 2.15

// One page of shortcut tiles in the home screen's 3 × 3 grid.
Item {
    id: root
    property var sourceModel: null
    property int pageIndex: 0
    readonly property int slotsPerPage: sourceModel ? sourceModel.slotsPerPage : 0
    property int revision: 0
    property var labelResolver: null
    signal shortcutActivated(string actionId, string payload, string label, int slotIndex)
    signal emptySlotActivated(int slotIndex)
    signal deleteRequested(int slotIndex, string label)

    function labelFor(entry) {
        if (!entry) return ""
        const resolved = root.labelResolver ? root.labelResolver(entry) : ""
        if (resolved) return resolved
        return entry.iconText ?? ""
    }

    Connections {
        target: root.sourceModel
        function onDataChanged() { root.revision++ }
        function onModelReset() { root.revision++ }
    }

    Grid {
        anchors.centerIn: parent
        columns: 3
        rows: 3
        columnSpacing: 55
        rowSpacing: 10
        Repeater {
            model: root.slotsPerPage
            delegate: ShortcutDelegate {
                readonly property int slotIndex: root.pageIndex * root.slotsPerPage + index
                readonly property var entry: (root.revision, root.sourceModel ? root.sourceModel.entryAt(slotIndex) : ({}))
                objectName: "shortcutTile" + slotIndex
                shortcutName: entry.name ?? ""
                shortcutIconPath: entry.iconPath ?? ""
                shortcutIconText: root.labelFor(entry)
                shortcutActionId: entry.actionId ?? ""
                shortcutPinned: entry.pinned ?? false
                shortcutRemovable: entry.removable ?? false
                shortcutBorderColor: entry.borderColor ?? ""
                shortcutTextColor: entry.textColor ?? ""
                onClicked: {
                    if (isEmpty)
                        root.emptySlotActivated(slotIndex)
                    else
                        root.shortcutActivated(shortcutActionId, entry.actionPayload ?? "", root.labelFor(entry), slotIndex)
                }
                onPressAndHold: {
                    if (!isDeletable) return
                    const label = root.labelFor(entry)
                    root.deleteRequested(slotIndex, label !== "" ? label : (entry.name ?? ""))
                }
            }
        }
    }
}
