import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Footer push button: highlighted or plain colours, half opaque while disabled.
Button {
    id: root
    property bool isHighLighted: false

    implicitWidth: AppStyle.genericButtonWidth
    implicitHeight: AppStyle.genericButtonHeight
    opacity: enabled ? 1.0 : 0.5
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeSmall

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.isHighLighted ? AppStyle.genericButtonHighlightedTextColor : AppStyle.genericButtonTextColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: AppStyle.genericButtonRadius
        color: root.isHighLighted ? AppStyle.genericButtonHighlightedColor : AppStyle.genericButtonColor
        border.color: AppStyle.genericButtonBorderColor
        border.width: 1
    }
}
