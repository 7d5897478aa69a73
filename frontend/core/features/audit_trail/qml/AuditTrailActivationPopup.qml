import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The warning before the audit trail is switched on for good.
Popup {
    id: root
    objectName: "auditTrailActivationPopup"
    signal okClicked()
    signal cancelClicked()
    signal applyClicked()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 760
    height: 380
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        color: AppStyle.componentBackgroundColor
        radius: 4
        border.color: "#40000000"
        Rectangle { z: -1; x: 6; y: 6; width: parent.width; height: parent.height; radius: 4; color: "#30000000" }
    }
    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 20
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            sourceSize: Qt.size(width, height)
            source: AppStyle.iconPath.iconError
        }
        Text {
            objectName: "activationMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("T_If_you_activate_the_functionality_this_can_no_longer_be_undone_The_device_must_be_returned_to_the_manufacturer_to_reset_it_",
                       "msgpopup#If you activate the functionality, this can no longer\nbe undone. The device must be returned to the\n manufacturer to reset it.")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
    }
    Row {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "activationApply"
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.applyClicked()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "activationCancel"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.cancelClicked()
        }
    }
}
