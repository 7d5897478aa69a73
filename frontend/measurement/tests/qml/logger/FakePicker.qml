import QtQuick 2.15
import QtCustom 1.0

// The storage location picker with two locations; the test chooses which are selected.
QtObject {
    property bool multiSelect: false
    property string persistenceKey: ""
    property string filePattern: ""
    property bool folderOnly: true
    property bool navigationAllowed: true
    property bool busy: false
    property string currentPath: ""
    property var locations: null
    property var selectionModel: GenericMultiSelectListModel {}
    property var selected: []
    function includeRemovableStorageLocations(on) {}
    function includeNetworkStorageLocations(on) {}
    function includeMtpStorageLocations(on) {}
    function refresh() { selectionModel.setItemList(["USB", "NAS"]) }
    function getSelectedMountPaths() { return selected }
    function saveSelectionsToSettings() {}
    function cancel() {}
}
