import QtQuick 2.15
import "qrc:/core/themes"

// The channel a sensor sits on: its slot text in a circle, the sensor image for a wireless one.
Rectangle {
    id: channelInfoControl
    objectName: "channelInfoControl"
    width: 40
    height: 40
    color: "transparent"

    property string currentSelectedChannel: ""
    readonly property bool wireless: currentSelectedChannel === "ZOV"

    Image {
        id: wirelessIcon
        objectName: "wirelessIcon"
        anchors.fill: parent
        visible: channelInfoControl.wireless
        source: "qrc:/core/assets/images/Statusbar/sensor.svg"
        sourceSize.width: width
        sourceSize.height: height
    }

    Rectangle {
        id: channel
        objectName: "channel"
        width: 40
        height: 40
        radius: width / 2
        visible: !channelInfoControl.wireless
        color: StandardStyle.componentBackgroundColor
        border.color: StandardStyle.componentBorderColor
        border.width: 1

        Text {
            id: slotText
            objectName: "slotText"
            anchors.centerIn: parent
            text: channelInfoControl.wireless ? "" : channelInfoControl.currentSelectedChannel
            font.family: StandardStyle.componentFontFamily
            font.pixelSize: 24
            color: StandardStyle.componentTextColor
        }
    }
}
