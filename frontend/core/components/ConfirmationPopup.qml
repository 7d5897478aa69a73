import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Modal message popup with image, optional busy indicator and OK / Cancel. The OK button is
// shown while hideOkButton is true (callers rely on it); OK closes unless windowName is "NTP".
Popup {
    id: root

    property alias imageSource: image.source
    property alias message: messageText.storedText
    // A code or secret shown under the message in a face whose letters and digits differ.
    property alias codeText: codeLine.storedText
    property string windowName: ""
    property bool hideCancelButton: false
    property bool hideOkButton: true
    property bool hideImage: false
    property bool hideBusyIndicator: true
    property int messageAlignment: Text.AlignHCenter
    property int messageMaximumLineCount: 4
    property int messageFontPixelSize: AppStyle.componentPixelSizeStd
    property alias okButton: okBtn
    property alias cancelButton: cancelBtn

    signal okClicked()
    signal cancelClicked()

    function openPopup(iconPath, msg) {
        imageSource = iconPath
        message = msg
        open()
    }
    function openPopupWithMsg(msg) {
        message = msg
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 700
    height: 420
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: AppStyle.componentBackgroundColor; radius: 4 }

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16
        Image {
            id: image
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.hideImage && source != ""
            width: 64
            height: 64
            fillMode: Image.PreserveAspectFit
        }
        GenericCustomBusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.hideBusyIndicator
            running: visible
        }
        StoredText {
            id: messageText
            longestShown: 0
            width: parent.width
            horizontalAlignment: root.messageAlignment
            wrapMode: Text.WordWrap
            maximumLineCount: root.messageMaximumLineCount
            elide: Text.ElideRight
            font.family: AppStyle.componentFontFamily
            font.pixelSize: root.messageFontPixelSize
            color: AppStyle.componentTextColor
        }
        StoredText {
            id: codeLine
            longestShown: 0
            objectName: "confirmationCode"
            width: parent.width
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            font.family: AppStyle.codeFontFamily
            font.pixelSize: root.messageFontPixelSize
            color: AppStyle.componentTextColor
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 10
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            id: okBtn
            objectName: "confirmationOk"
            visible: root.hideOkButton
            enabled: root.hideOkButton
            isHighLighted: true
            text: qsTr("T_Ok", "btnbar#Ok")
            onClicked: {
                root.okClicked()
                if (root.windowName !== "NTP")
                    root.close()
            }
        }
        GenericSubViewFooterHighlightableButton {
            id: cancelBtn
            objectName: "confirmationCancel"
            visible: !root.hideCancelButton
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: {
                root.cancelClicked()
                root.close()
            }
        }
    }
}
