import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// Stands over the home screen while the interface does not know yet whether it must ask for a
// log-in: nobody works until the backend has answered.
BaseView {
    id: root
    objectName: "backendWaitView"

    Rectangle {
        anchors.fill: parent
        color: AppStyle.componentBackgroundColor
    }

    Column {
        anchors.centerIn: parent
        width: 760
        spacing: 24

        GenericCustomBusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: root.visible
        }
        Text {
            objectName: "backendWaitHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("T_Waiting_for_the_backend", "hd#Waiting for the backend")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd + 10
            color: AppStyle.componentTextColor
        }
        Text {
            objectName: "backendWaitText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("T_Users_and_login_not_known_yet_the_backend_does_not_answer",
                       "Whether a log-in is needed is not known yet: the backend does not answer. The instrument can be used once it has answered.")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
    }
}
