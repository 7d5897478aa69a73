import QtQuick 2.15

// Key and value side by side.
Row {
    property string keyText: ""
    property string valueText: ""
    spacing: 16
    SingleLineText { fullText: parent.keyText; font.bold: true }
    SingleLineText { fullText: parent.valueText }
}
