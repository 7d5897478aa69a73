import QtQuick 2.15
import QtQml.Models 2.15
import Korvane.Core 1.0
import "qrc:/core/components"
import "SettingsRules.js" as Rules

// Brightness and the dim and turn-off delays; every choice takes effect at once.
GenericSubViewAreaWindow {
    id: root
    objectName: "displaySettings"
    readonly property var display: CoreControllers.displaySettings
    property bool loaded: false
    property int revision: 0
    readonly property var dimLabels: (revision, Rules.labelsOf(display ? display.dimScreenModel : null))
    readonly property var turnOffLabels: (revision, Rules.labelsOf(display ? display.turnOffScreenModel : null))

    header.text: qsTr("T_Display_settings", "hd#Display settings")
    footerApplyButton.visible: false
    footerCancelButton.text: qsTr("T_Back", "Back")
    footerCancelButton.isHighLighted: true
    onFooterCancelClicked: Rules.leave(mainStackView)

    Connections {
        target: root.display ? root.display.dimScreenModel : null
        function onModelReset() { root.revision++ }
        function onSelectedIndexChanged() { dimSelection.selectedItemIndex = root.display.dimScreenModel.selectedIndex }
    }
    Connections {
        target: root.display ? root.display.turnOffScreenModel : null
        function onModelReset() { root.revision++ }
        function onSelectedIndexChanged() { turnOffSelection.selectedItemIndex = root.display.turnOffScreenModel.selectedIndex }
    }

    contentArea.model: ObjectModel {
        GenericSliderControl {
            id: brightness
            objectName: "brightnessSlider"
            x: 20
            width: root.width - 40
            // The icons and their spacing beside the slider take 2 x (40 + 16) pixels.
            sliderWidth: width - 112
            captionText: qsTr("T_Brightness", "Brightness")
            from: root.display ? root.display.brightnessMinimumValue : 30
            to: 100
            stepSize: 10
            value: root.display ? root.display.brightnessLevel : 90
            onValueChanged: {
                if (!root.loaded || !root.display || value === root.display.brightnessLevel) return
                const level = Math.round(value)
                if (root.display.setLCDBacklightBrightness(level).status) {
                    root.display.brightnessLevel = level
                    root.display.persistDisplaySettingBrightness(level)
                } else {
                    // Refused: the slider shows the brightness the backlight keeps.
                    value = root.display.brightnessLevel
                }
            }
        }
        GenericSelectionControl {
            id: dimSelection
            objectName: "dimSelection"
            x: 20
            width: root.width - 40
            captionText: qsTr("T_Dim_Screen", "Dim screen after:")
            titleText: captionText
            dataModel: root.dimLabels
            selectedItemIndex: root.display ? root.display.dimScreenModel.selectedIndex : -1
            onSelectedItemIndexChanged: {
                if (root.loaded && root.display && selectedItemIndex >= 0
                        && selectedItemIndex !== root.display.dimScreenModel.selectedIndex)
                    root.display.updateDisplaySetting("DIM_SCREEN", selectedItemIndex)
            }
        }
        GenericSelectionControl {
            id: turnOffSelection
            objectName: "turnOffSelection"
            x: 20
            width: root.width - 40
            captionText: qsTr("T_Trun_off", "Turn off screen after:")
            titleText: captionText
            dataModel: root.turnOffLabels
            selectedItemIndex: root.display ? root.display.turnOffScreenModel.selectedIndex : -1
            // Stored whenever the shown text changes, also when the labels are translated anew.
            onSelectionBoxTextChanged: {
                if (root.loaded && root.display && selectedItemIndex >= 0)
                    root.display.updateDisplaySetting("TURN_OFF_SCREEN", selectedItemIndex)
            }
        }
    }

    Component.onCompleted: loaded = true
}
