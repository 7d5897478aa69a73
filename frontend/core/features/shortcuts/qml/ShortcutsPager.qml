import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import "qrc:/core/components"

// The shortcut pages with their dots, the edit permission, the delete question and its errors.
Item {
    id: root
    property var controller: CoreControllers.shortcuts
    readonly property var shortcutsModel: controller ? controller.model : null
    readonly property int pageCount: controller ? controller.pageCount : 0
    property var labelResolver: null
    property string permissionDeniedMessage: qsTr("T_You_do_not_have_access_permission_", "You do not have access permission.")
    signal shortcutActivated(string actionId, string payload, string label, int slotIndex)
    signal emptySlotActivated(int slotIndex)

    readonly property int resultSuccess: 0
    readonly property int resultInvalidArguments: 1
    readonly property int resultSlotPinned: 2
    readonly property int resultRpcFailure: 4
    property int pendingSlot: -1

    function editAllowed() {
        if (!root.controller || !root.controller.editPermission) return true
        const session = CoreControllers.sessionManager
        return session ? session.checkPermission(root.controller.editPermission) : false
    }
    function requestDelete(slotIndex, label) {
        if (!editAllowed()) {
            accessPopup.openPopupWithMsg(root.permissionDeniedMessage)
            return
        }
        root.pendingSlot = slotIndex
        deletePopup.openPopupWithMsg(qsTr("T_Delete_shortcut_question", "Delete %1 shortcut?").arg(label))
    }
    function confirmDelete() {
        const slotIndex = root.pendingSlot
        root.pendingSlot = -1
        if (slotIndex < 0 || !root.controller) return
        const result = root.controller.removeShortcut(slotIndex)
        if (result === root.resultSuccess) return
        errorPopup.openPopupWithMsg(result === root.resultSlotPinned
                                    ? qsTr("T_Slot_pinned", "This slot cannot be modified.")
                                    : qsTr("T_Delete_shortcut_failed", "Failed to delete the shortcut. Please try again."))
    }

    SwipeView {
        id: pages
        objectName: "shortcutPages"
        anchors.fill: parent
        clip: true
        currentIndex: 0
        Repeater {
            model: root.pageCount
            ShortcutsPage {
                sourceModel: root.shortcutsModel
                pageIndex: index
                labelResolver: root.labelResolver
                onShortcutActivated: root.shortcutActivated(actionId, payload, label, slotIndex)
                onEmptySlotActivated: {
                    if (root.editAllowed())
                        root.emptySlotActivated(slotIndex)
                    else
                        accessPopup.openPopupWithMsg(root.permissionDeniedMessage)
                }
                onDeleteRequested: root.requestDelete(slotIndex, label)
            }
        }
    }
    Connections {
        target: pages.contentItem
        function onDraggingChanged() {
            if (typeof enableDragArea === "function") enableDragArea(!pages.contentItem.dragging)
        }
    }
    SwipeIndicatorDots {
        swipeView: pages
        spacing: 30
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
    }
    ConfirmationPopup {
        id: accessPopup
        objectName: "shortcutAccessPopup"
        imageSource: "qrc:/core/assets/images/PopUp/info.svg"
        hideCancelButton: true
    }
    ConfirmationPopup {
        id: deletePopup
        objectName: "shortcutDeletePopup"
        imageSource: "qrc:/core/assets/images/PopUp/info.svg"
        okButton.text: qsTr("T_Delete", "Delete")
        onOkClicked: root.confirmDelete()
        onCancelClicked: root.pendingSlot = -1
    }
    ConfirmationPopup {
        id: errorPopup
        objectName: "shortcutErrorPopup"
        imageSource: "qrc:/core/assets/images/PopUp/warning.svg"
        hideCancelButton: true
    }
}
