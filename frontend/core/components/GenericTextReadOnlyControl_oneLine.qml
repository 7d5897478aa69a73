import QtQuick 2.15

// Read-only labelled value on one line.
GenericTextReadOnlyControl {
}
