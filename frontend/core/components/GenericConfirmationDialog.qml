import QtQuick 2.15
import korvane.standard.style 1.0

// Inline box over a half-transparent backdrop, hidden until showDialog.
Rectangle {
    id: root
    property string displayText: ""
    signal confirmClicked()
    signal cancelClicked()
    function showDialog() { visible = true }

    anchors.fill: parent
    visible: false
    color: "#80000000"
    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.centerIn: parent
        width: 600
        height: 260
        radius: 4
        color: AppStyle.componentBackgroundColor
        StoredText {
            longestShown: 0
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            storedText: root.displayText
            wrapMode: Text.WordWrap
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        Row {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottomMargin: 16
            spacing: 20
            GenericSubViewFooterHighlightableButton {
                text: qsTr("T_Cancel", "btnbar#Cancel")
                onClicked: { root.visible = false; root.cancelClicked() }
            }
            GenericSubViewFooterHighlightableButton {
                isHighLighted: true
                text: qsTr("T_Confirm", "btnbar#Confirm")
                onClicked: { root.visible = false; root.confirmClicked() }
            }
        }
    }
}
