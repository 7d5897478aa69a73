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
    StoredText {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        storedText: root.text
        longestShown: 41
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
