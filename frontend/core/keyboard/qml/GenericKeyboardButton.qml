import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Key button of the numeric pad.
Button {
    id: root
    property bool btnAutoRepeat: false
    property alias btnBackgroundRect: backgroundRect
    property alias btnBackgroundColor: backgroundRect.color

    implicitWidth: 80
    implicitHeight: 80
    autoRepeat: btnAutoRepeat
    autoRepeatDelay: 500
    autoRepeatInterval: 100
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeBig
    font.weight: Font.Medium

    contentItem: Text {
        text: root.text
        font: root.font
        color: AppStyle.componentTextColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        id: backgroundRect
        color: "#F2F3F5"
        border.color: "#F2F3F5"
        border.width: 1
        radius: 4
    }
}
