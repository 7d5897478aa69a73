import QtQuick 2.15

// The selection control with caption and box on one line.
GenericSelectionControl {
}
