import QtQuick 2.15

// A caption and sub-text with up to four icon buttons.
GenericSingleLineTextWithIconButtons {
    implicitHeight: 90
}
