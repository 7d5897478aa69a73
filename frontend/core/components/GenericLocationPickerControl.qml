import QtQuick 2.15

// Single storage choice: with isExport a folder (no navigation), otherwise a file.
StorageLocationSelector {
    property bool isExport: true
    mode: StorageLocationSelector.SingleSelect
    folderOnly: isExport
}
