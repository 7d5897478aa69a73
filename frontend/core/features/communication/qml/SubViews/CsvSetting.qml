import QtQuick 2.15
import QtQml.Models 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The separator and decimal point of CSV exports.
GenericSubViewAreaWindow {
    id: root
    objectName: "csvSetting"

    readonly property var results: _results
    property bool loaded: false
    property alias errorPopup: error

    header.text: qsTr("T_CSV_settings", "hd#CSV settings")
    footerApplyButton.text: qsTr("T_Apply", "btn#Apply")
    footerCancelButton.text: qsTr("T_Cancel", "btn#Cancel")
    onFooterApplyClicked: {
        if (results)
            results.updateCSVExportSettings(selectedId(results.csvSeperatorModel), selectedId(results.csvDecimalPointModel))
    }
    onFooterCancelClicked: closeSettingsStack()

    function selectedId(model) {
        const value = model ? model.selectedValue : undefined
        return value && value.id !== undefined ? String(value.id) : ""
    }
    function closeSettingsStack() {
        if (mainStackView)
            mainStackView.clear()
    }

    // The entries of a choice model, as the selection popup lists them.
    function entriesOf(model) {
        const entries = []
        for (let i = 0; model && i < model.rowCount(); ++i)
            entries.push(model.data(model.index(i, 0)))
        return entries
    }

    // Shows the model's selected entry; a choice goes back to the model once loading is over.
    component CsvChoice: GenericSelectionControl {
        property var choices: null
        x: 20
        width: root.width - 40
        dataModel: root.entriesOf(choices)
        selectedItemIndex: choices ? choices.selectedIndex : -1
        selectionBoxText: choices && choices.selectedValue ? String(choices.selectedValue.value) : ""
        selectionPopup.fnGetterForToListRoleFromModel: function(entry) { return entry && entry.value !== undefined ? String(entry.value) : "" }
        onSelectionBoxClicked: dataModel = root.entriesOf(choices)
        onSelectedItemIndexChanged: if (root.loaded && choices && selectedItemIndex !== choices.selectedIndex) choices.setSelectedIndex(selectedItemIndex)
    }

    contentArea.model: ObjectModel {
        CsvChoice {
            id: separator
            objectName: "csvSeparator"
            titleText: qsTr("T_Separator", "drodoti#Separator")
            captionText: titleText
            choices: root.results ? root.results.csvSeperatorModel : null
        }
        CsvChoice {
            id: decimalPoint
            objectName: "csvDecimalPoint"
            titleText: qsTr("T_Decimal_Point", "drodoti#Decimal point")
            captionText: titleText
            choices: root.results ? root.results.csvDecimalPointModel : null
        }
    }

    Connections {
        target: root.results
        ignoreUnknownSignals: true
        function onCsvImportSettingUpdatestaus(status, msg) {
            if (status)
                root.closeSettingsStack()
            else
                error.openPopup(AppStyle.iconPath.iconError, msg)
        }
    }

    ConfirmationPopup {
        id: error
        objectName: "csvSettingError"
        hideCancelButton: true
    }

    Component.onCompleted: {
        if (results)
            results.getCSVExportSettings()
        loaded = true
    }
}
