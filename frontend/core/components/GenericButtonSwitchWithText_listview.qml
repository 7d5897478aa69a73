import QtQuick 2.15

// Switch with a caption, as a list row.
GenericButtonSwitchWithText {
}
