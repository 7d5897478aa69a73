import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import korvane.standard.style 1.0
import DataImportExportResult.enum 1.0
import "qrc:/core/components"

// The import and export page of one handler: the action, the entries offered for an export, the
// source file or the target folder, and the data-transfer controller's busy and result popups.
// A duplicate import asks whether to overwrite; Agree imports the same file again with overwrite.
GenericSubViewAreaWindowNoHeader {
    id: root

    property var handler: null
    readonly property var controller: typeof _dataImportExport !== "undefined" ? _dataImportExport : null
    property string entriesCaption: ""
    property string entriesPlaceholder: ""
    property string entriesTitle: ""
    property string filePattern: ""
    property string overwriteQuestion: ""
    readonly property var actions: handler ? handler.dataActionModel : null
    readonly property var exports: handler ? handler.dataExports : null
    property int actionIndex: actions ? actions.selectedIndex : 0
    readonly property bool isImport: actionIndex === 0
    property int tickedCount: 0
    readonly property bool sourceChosen: source.selectedPath !== "" && source.selectionBoxText !== source.placeholder
    readonly property bool targetChosen: target.selectedPath !== ""
    property alias actionSelection: action
    property alias sourceSelector: source
    property alias targetSelector: target
    property alias entriesPopup: entriesChoice
    property alias overwritePopup: overwrite
    property alias busyPopup: busy
    property alias infoPopup: info
    property alias errorPopup: error

    // Told after a successful import, before its message.
    signal importSucceeded()

    footerApplyButton.objectName: "transferApply"
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerApplyButton.enabled: isImport ? sourceChosen : (targetChosen && tickedCount > 0)
    footerCancelButton.objectName: "transferCancel"
    footerCancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
    onFooterApplyClicked: apply()
    // Cleared after the button's own handling, which still needs the page.
    onFooterCancelClicked: {
        const stack = mainStackView
        if (stack) Qt.callLater(function() { stack.clear() })
    }
    parentStackView: null

    function entriesOf(model) {
        const entries = []
        for (let i = 0; model && i < model.rowCount(); ++i)
            entries.push(model.data(model.index(i, 0)))
        return entries
    }
    function ticked() {
        return exports ? exports.getSelectedItems() : []
    }
    function countTicked() { tickedCount = ticked().length }
    function apply() {
        if (!handler || !controller)
            return
        if (isImport) {
            handler.datalocation = source.selectedPath
            controller.importData(handler, false)
        } else {
            handler.datalocation = target.selectedPath
            controller.exportData(handler)
        }
    }
    function finished(result) {
        const text = controller ? controller.finishedMessage(result) : ""
        if (result === DataImportExportResult.DuplicateRecord) {
            overwrite.openPopup(AppStyle.iconPath.iconError, overwriteQuestion)
        } else if (result === DataImportExportResult.ImportSuccessful) {
            importSucceeded()
            info.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError, text)
        } else if (result === DataImportExportResult.NoError || result === DataImportExportResult.ExportSuccessul) {
            info.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError, text)
        } else {
            error.openPopup(AppStyle.iconPath.iconError, text)
        }
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onShowBusyIndicator(message) { busy.openPopupWithMsg(message) }
        function onCloseBusyIndicator() { busy.close() }
        function onImportExportFinished(result) { root.finished(result) }
    }
    Connections {
        target: root.exports
        ignoreUnknownSignals: true
        function onDataChanged() { root.countTicked() }
        function onModelReset() { root.countTicked() }
    }

    contentArea.model: ObjectModel {
        GenericSelectionControl {
            id: action
            objectName: "transferAction"
            x: 20
            width: root.width - 40
            titleText: qsTr("T_Action", "drodoti#Action")
            captionText: titleText
            dataModel: root.entriesOf(root.actions)
            selectedItemIndex: root.actionIndex
            selectionBoxText: dataModel[root.actionIndex] ? String(dataModel[root.actionIndex].value) : ""
            selectionPopup.fnGetterForToListRoleFromModel: function(entry) { return entry && entry.value !== undefined ? String(entry.value) : "" }
            onSelectionBoxClicked: dataModel = root.entriesOf(root.actions)
            onSelectedItemIndexChanged: {
                if (root.actions && selectedItemIndex >= 0 && selectedItemIndex !== root.actions.selectedIndex)
                    root.actions.setSelectedIndex(selectedItemIndex)
                root.actionIndex = root.actions ? root.actions.selectedIndex : selectedItemIndex
            }
        }
        Item {
            objectName: "transferEntries"
            x: 20
            width: root.width - 40
            visible: !root.isImport
            height: visible ? 80 : 0
            Text {
                id: entriesCaptionText
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: root.entriesCaption
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            SelectionBox {
                objectName: "transferEntriesBox"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                rowWidth: parent.width
                reserved: entriesCaptionText.implicitWidth
                marker: ""
                color: "transparent"
                text: root.tickedCount > 0 ? root.ticked().join(", ") : root.entriesPlaceholder
                onClicked: entriesChoice.open()
            }
        }
        StorageLocationSelector {
            id: source
            objectName: "transferSource"
            readonly property string placeholder: qsTr("T_Select_Source", "Select Source")
            x: 20
            width: root.width - 40
            visible: root.isImport
            height: visible ? implicitHeight : 0
            folderOnly: false
            filePattern: root.filePattern
            captionText: qsTr("T_Source", "drodoti#Source")
            selectionBoxText: selectedPath !== "" ? selectedPathName : placeholder
        }
        StorageLocationSelector {
            id: target
            objectName: "transferTarget"
            x: 20
            width: root.width - 40
            visible: !root.isImport
            height: visible ? implicitHeight : 0
            folderOnly: true
            includeMtp: false
            captionText: qsTr("T_Target", "drodoti#Target")
            selectionBoxText: selectedPathName !== "" ? selectedPathName : qsTr("T_Select_Target", "Select Target")
        }
    }

    Popup {
        id: entriesChoice
        objectName: "transferEntriesPopup"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 600
        height: 460
        modal: true
        background: Rectangle { color: AppStyle.componentBackgroundColor; border.color: AppStyle.componentActiveColor }
        Text {
            id: popupTitle
            width: parent.width
            text: root.entriesTitle
            font.bold: true
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        ListView {
            id: entriesList
            anchors.top: popupTitle.bottom
            anchors.topMargin: 10
            anchors.bottom: closeEntries.top
            width: parent.width
            clip: true
            model: root.exports
            delegate: GenericCheckBox {
                objectName: "transferEntry_" + model.text
                width: entriesList.width
                text: model.text
                checked: root.exports ? root.exports.getChecked(index) : false
                onToggled: if (root.exports) root.exports.setItemSelected(index, checked)
            }
        }
        GenericSubViewFooterHighlightableButton {
            id: closeEntries
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            isHighLighted: true
            text: qsTr("T_OK", "btn#OK")
            onClicked: entriesChoice.close()
        }
    }

    ConfirmationPopup {
        id: overwrite
        objectName: "transferOverwrite"
        hideCancelButton: false
        hideOkButton: true
        okButton.text: qsTr("T_Agree", "btn#Agree")
        onOkClicked: {
            close()
            if (root.controller && root.handler) root.controller.importData(root.handler, true)
        }
        onCancelClicked: close()
    }
    ConfirmationPopup {
        id: busy
        objectName: "transferBusy"
        hideImage: true
        hideOkButton: false
        hideCancelButton: true
        hideBusyIndicator: false
    }
    ConfirmationPopup {
        id: info
        objectName: "transferInfo"
        hideCancelButton: true
        hideOkButton: true
        onOkClicked: close()
    }
    ConfirmationPopup {
        id: error
        objectName: "transferError"
        hideCancelButton: true
        hideOkButton: true
        onOkClicked: close()
    }

    Component.onCompleted: {
        if (handler) handler.loadData()
        countTicked()
    }
}
