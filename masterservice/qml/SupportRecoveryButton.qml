import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Korvane.MasterService 1.0
import "qrc:/core/components"
import "qrc:/core/themes"

// Starts the recovery tool.
GenericStatusBarButton {
    id: root
    anchors.top: parent.top
    anchors.right: parent.right
    anchors.topMargin: 16
    anchors.rightMargin: 16
    height: StandardStyle.statusBarIconHeight
    width: StandardStyle.statusBarIconWidth
    iconPath: "qrc:/core/assets/images/support.svg"
    onClicked: {
        console.log("Support icon clicked")
        MasterServiceControllers.masterService.startRecoveryToolService()
    }

    MouseArea {
        anchors.centerIn: parent
        width: root.width * 4
        height: root.height * 4
        onClicked: root.clicked()
    }
}
