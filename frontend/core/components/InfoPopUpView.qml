import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Transient information: fades in over 2000 ms, out over 2000 ms, then closes.
Popup {
    id: root
    property alias text: label.storedText

    function showPopUpInfo() {
        open()
        fade.restart()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 600
    height: 200
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: AppStyle.componentBackgroundColor; border.color: AppStyle.componentActiveColor; radius: 4 }
    StoredText {
        id: label
        longestShown: 0
        anchors.fill: parent
        anchors.margins: 16
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentTextColor
    }
    SequentialAnimation {
        id: fade
        NumberAnimation { target: root; property: "opacity"; from: 0; to: 1; duration: 2000 }
        NumberAnimation { target: root; property: "opacity"; from: 1; to: 0; duration: 2000 }
        ScriptAction { script: root.close() }
    }
}
