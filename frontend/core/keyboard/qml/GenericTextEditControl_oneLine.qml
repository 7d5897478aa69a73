import QtQuick 2.15

// The text-entry popup under its one-line name.
GenericTextEditControl {
}
