import QtQuick 2.15

// The sub-view area without header.
GenericSubViewAreaWindow {
    showHeader: false
}
