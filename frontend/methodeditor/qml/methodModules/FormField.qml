import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// One captioned text field of a module form; applies on accept or when it loses the focus.
Column {
    id: root
    property string caption: ""
    property alias text: field.text
    property alias maximumLength: field.maximumLength
    property string errorText: ""
    property alias field: field
    signal applied(string value)
    spacing: 4
    Text {
        text: root.caption
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSize
        color: AppStyle.componentTextColor
    }
    TextField {
        id: field
        width: root.width
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSize
        onAccepted: root.applied(text)
        onActiveFocusChanged: if (!activeFocus) root.applied(text)
    }
    Text {
        visible: root.errorText !== ""
        text: root.errorText
        color: "#B71C1C"
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSize * 0.85
    }
}
