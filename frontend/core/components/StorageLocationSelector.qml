import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0

// Choice of storage locations over CoreControllers.locationPicker: one folder, one file
// (navigation and Apply while a file is selected) or several locations (check boxes, saved).
Item {
    id: root

    enum SelectionMode { SingleSelect, MultiSelect }

    property int mode: StorageLocationSelector.SingleSelect
    // Whether single-select mode walks into folders; multi-select never does.
    property bool navigationEnabled: !multiSelect
    property string persistenceKey: ""
    property bool includeUsb: true
    property bool includeNetwork: true
    property bool includeMtp: true
    property string filePattern: ""
    property bool folderOnly: true
    property string captionText: ""
    property string selectionBoxText: multiSelect ? selectedNames.join(", ") : selectedPathName
    property string selectedPath: ""
    property string selectedPathName: ""
    // The name the backend knows the chosen location by ("USB" for every drive).
    property string selectedLocationName: ""
    property var selectedPaths: []
    property var selectedNames: []
    readonly property var picker: CoreControllers.locationPicker
    readonly property bool multiSelect: mode === StorageLocationSelector.MultiSelect
    property alias selectionPopup: popup

    signal selectionChanged()
    signal selectionConfirmed()
    signal itemSelected(var selectedItem)

    function configureController() {
        picker.includeRemovableStorageLocations(includeUsb)
        picker.includeNetworkStorageLocations(includeNetwork)
        picker.includeMtpStorageLocations(includeMtp)
        picker.multiSelect = multiSelect
        picker.persistenceKey = persistenceKey
    }
    function refresh() {
        if (!picker)
            return
        configureController()
        picker.filePattern = filePattern
        picker.folderOnly = multiSelect ? true : folderOnly
        picker.navigationAllowed = multiSelect ? false : navigationEnabled
        picker.refresh()
        popup.selectedItemIndex = -1
    }
    function getSelectedMountPaths() { return picker ? picker.getSelectedMountPaths() : [] }
    function readSelection() {
        selectedPaths = getSelectedMountPaths()
        selectedNames = picker ? picker.selectionModel.getSelectedItems() : []
    }

    function choose(index, storageLocation) {
        const locations = picker.locations
        const entry = locations.index(index, 0)
        popup.selectedItemIndex = index
        if (!folderOnly) {
            picker.navigate(storageLocation)
            return
        }
        selectedPath = locations.data(entry, 258)
        selectedPathName = locations.data(entry, 0)
        selectedLocationName = locations.data(entry, 261)
        itemSelected(selectedPathName)
        selectionChanged()
    }
    function check(index, checked) {
        // The last chosen location stays chosen until another one is picked.
        if (!checked && picker.selectionModel.getChecked(index) && picker.selectionModel.getSelectedItems().length <= 1)
            return
        picker.selectionModel.setItemSelected(index, checked)
        readSelection()
        picker.saveSelectionsToSettings()
        selectionChanged()
    }
    function apply() {
        if (!folderOnly) {
            selectedPath = picker.currentPath
            selectedPathName = picker.currentPath.split("/").pop()
            selectedLocationName = selectedPathName
            itemSelected(selectedPathName)
        }
        selectionConfirmed()
    }

    Component.onCompleted: {
        refresh()
        if (multiSelect)
            readSelection()
    }

    implicitWidth: 900
    implicitHeight: 80

    StoredText {
        id: caption
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - box.width - 20
        storedText: root.captionText
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
    SelectionBox {
        id: box
        objectName: "storageSelectionBox"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        rowWidth: root.width
        reserved: caption.implicitWidth
        text: root.selectionBoxText
        onClicked: {
            root.refresh()
            popup.open()
        }
    }

    // A new listing of a folder has no chosen row; a found file keeps its row.
    Connections {
        target: root.picker
        ignoreUnknownSignals: true
        function onCurrentPathChanged() {
            if (!root.multiSelect && !root.picker.isFileSelected)
                popup.selectedItemIndex = -1
        }
    }

    GenericItemSelectionPopup {
        id: popup
        currentTitle: root.captionText
        defaultSelectionMode: false
        modelForSelectionItems: root.picker ? (root.multiSelect ? root.picker.selectionModel : root.picker.locations) : []
        delegateForSelectionItems: StorageLocationItemDelegate {
            objectName: "storageLocation" + index
            width: ListView.view ? ListView.view.width : 0
            text: root.multiSelect ? model.text : model.displayName
            isMultiSelect: root.multiSelect
            isChecked: root.multiSelect ? model.selected : false
            highlighted: !root.multiSelect && index === popup.selectedItemIndex
            onCheckedChanged: root.check(index, isChecked)
            onClicked: if (!root.multiSelect) root.choose(index, model.storageLocation)
        }
        applyButton.enabled: root.multiSelect || root.folderOnly || (root.picker !== null && root.picker.isFileSelected === true)
        onApplyClicked: root.apply()
    }

    GenericBusyPopup {
        visible: root.picker ? root.picker.busy === true : false
        onBusyPopupCancelled: root.picker.cancel()
    }
}
