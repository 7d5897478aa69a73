import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Tab of a tab bar.
TabButton {
    id: root
    property bool isSelected: false
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeSmall
    opacity: enabled ? 1.0 : 0.5
    contentItem: Text {
        text: root.text
        font: root.font
        color: root.isSelected ? AppStyle.genericButtonHighlightedTextColor : AppStyle.componentTextColor
        verticalAlignment: Text.AlignVCenter
        leftPadding: 20
        elide: Text.ElideRight
    }
    background: Rectangle { color: root.isSelected ? AppStyle.componentActiveColor : AppStyle.componentBackgroundColor }
}
