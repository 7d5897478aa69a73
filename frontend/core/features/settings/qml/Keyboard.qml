import QtQuick 2.15
import QtQml.Models 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "SettingsRules.js" as Rules

// The external keyboard's layout; it applies after a restart.
GenericSubViewAreaWindow {
    id: root
    objectName: "keyboardSettings"
    readonly property var keyboard: CoreControllers.keyboard
    property int revision: 0
    readonly property var layoutLabels: (revision, Rules.labelsOf(keyboard ? keyboard.keyboardLayoutModel : null))

    header.text: qsTr("T_Keyboard", "hd#Keyboard")
    onFooterCancelClicked: if (mainStackView) mainStackView.clear()
    onFooterApplyClicked: {
        if (!keyboard) return
        const result = keyboard.updateKeyboardLayout(layoutSelection.selectedItemIndex)
        if (result.status) {
            messagePopup.imageSource = AppStyle.iconPath.iconInfoSameSizeAsError
            messagePopup.openPopupWithMsg(qsTr("T_Please_restart_the_system_to_apply_the_changes_",
                                               "Please restart the system to apply the changes!"))
        } else {
            messagePopup.imageSource = AppStyle.iconPath.iconError
            messagePopup.openPopupWithMsg(qsTr("T_Fail_to_update_Misc_Settings", "Fail to update Misc Settings"))
        }
    }

    Connections {
        target: root.keyboard ? root.keyboard.keyboardLayoutModel : null
        function onModelReset() { root.revision++ }
        function onSelectedIndexChanged() { layoutSelection.selectedItemIndex = root.keyboard.keyboardLayoutModel.selectedIndex }
    }

    contentArea.model: ObjectModel {
        GenericSelectionControl {
            id: layoutSelection
            objectName: "keyboardLayoutSelection"
            x: 20
            width: root.width - 40
            captionText: qsTr("T_Keyboard_external", "Keyboard external")
            titleText: captionText
            dataModel: root.layoutLabels
            selectedItemIndex: root.keyboard ? root.keyboard.keyboardLayoutModel.selectedIndex : 0
        }
    }

    ConfirmationPopup {
        id: messagePopup
        objectName: "keyboardMessage"
        hideCancelButton: true
    }
}
