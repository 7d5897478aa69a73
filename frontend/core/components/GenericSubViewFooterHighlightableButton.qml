import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Footer push button: highlighted or plain colours, half opaque while disabled; an icon, when
// icon.source names one, at the left with the text after it.
Button {
    id: root
    property bool isHighLighted: false
    readonly property bool hasIcon: String(icon.source) !== ""
    readonly property color labelColor: isHighLighted ? AppStyle.genericButtonHighlightedTextColor
                                                      : AppStyle.genericButtonTextColor

    // As wide as the standard button, wider where the text needs it.
    implicitWidth: Math.max(AppStyle.genericButtonWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: AppStyle.genericButtonHeight
    opacity: enabled ? 1.0 : 0.5
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeSmall

    contentItem: Item {
        implicitWidth: label.implicitWidth + (root.hasIcon ? iconImage.width + AppStyle.wirelessSearchIconLeftMargin : 0)
        implicitHeight: label.implicitHeight
        Image {
            id: iconImage
            objectName: "footerButtonIcon"
            visible: root.hasIcon
            anchors.left: parent.left
            anchors.leftMargin: AppStyle.wirelessSearchIconLeftMargin - root.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            source: root.icon.source
            height: root.icon.height > 0 ? root.icon.height : AppStyle.wirelessSearchIconStartHeight
            width: height
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
        }
        Text {
            id: label
            anchors.fill: parent
            anchors.leftMargin: root.hasIcon ? iconImage.x + iconImage.width : 0
            text: root.text
            font: root.font
            color: root.labelColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        radius: AppStyle.genericButtonRadius
        color: root.isHighLighted ? AppStyle.genericButtonHighlightedColor : AppStyle.genericButtonColor
        border.color: AppStyle.genericButtonBorderColor
        border.width: 1
    }
}
