import QtQuick 2.15
import korvane.standard.style 1.0

// Switch with a caption shortened to 40 characters and "…".
Item {
    id: root
    property alias state: toggle.state
    property string text: ""
    property alias onText: toggle.onText
    property alias offText: toggle.offText
    property bool hasQuestionBox: false
    signal clicked()
    function changeState(newState) { toggle.changeState(newState) }

    implicitWidth: 900
    implicitHeight: 70
    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.text.length > 40 ? root.text.substring(0, 40) + "\u2026" : root.text
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
    GenericButtonSwitch {
        id: toggle
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.clicked()
    }
}
