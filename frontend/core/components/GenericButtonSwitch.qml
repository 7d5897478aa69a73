import QtQuick 2.15
import korvane.standard.style 1.0

// On/off switch: a tap toggles state and emits clicked; the knob moves in 300 ms.
Rectangle {
    id: root
    property bool state: false
    property string onText: qsTr("T_on", "on")
    property string offText: qsTr("T_off", "off")
    signal clicked()

    function changeState(newState) { state = newState }

    implicitWidth: 120
    implicitHeight: 50
    radius: height / 2
    opacity: enabled ? 1.0 : 0.5
    color: state ? AppStyle.componentActiveColor : "#D5D8DE"
    Text {
        anchors.verticalCenter: parent.verticalCenter
        x: root.state ? 14 : root.width - width - 14
        text: root.state ? root.onText : root.offText
        color: "#ffffff"
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
    }
    Rectangle {
        id: knob
        width: root.height - 8
        height: width
        radius: width / 2
        y: 4
        x: root.state ? root.width - width - 4 : 4
        color: "#ffffff"
        Behavior on x { NumberAnimation { duration: 300 } }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: {
            root.state = !root.state
            root.clicked()
        }
    }
}
