import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "CommunicationRules.js" as Rules

// The network adapters with their addresses; the list refreshes while the view exists.
GenericSubViewAreaWindow {
    id: root
    objectName: "networksListSubView"

    readonly property var networkAdapter: CoreControllers.networkAdapter

    header.text: qsTr("T_Available_networks", "hd#Available networks")
    footerApplyButton.visible: false
    footerCancelButton.text: qsTr("T_Back", "Back")
    footerCancelButton.isHighLighted: true
    onFooterCancelClicked: Rules.popPage(mainStackView)

    function openEthernet(row) {
        if (!mainStackView)
            return
        mainStackView.push("qrc:/core/features/communication/qml/SubViews/EthernetSubView.qml", {
            "parentStackView": mainStackView, "mainStackView": mainStackView,
            "networkName": row.networkName, "ipAddress": row.ipAddress, "netmask": row.netmask,
            "gateway": row.gateway, "dhcpEnabled": row.dhcpEnabled, "dns": row.dns })
    }

    contentArea.model: networkAdapter ? networkAdapter.networksList : null
    contentArea.delegate: GenericSubMenuDualLineListItem {
        objectName: "networkRow" + index
        x: 20
        width: ListView.view.width - 40
        captionText: model.networkName
        subText: model.ipAddress
        iconSource1: AppStyle.iconPath.iconEdit
        onClickedIcon1: root.openEthernet(model)
    }

    Component.onCompleted: if (networkAdapter) networkAdapter.startPeriodicRefresh()
    Component.onDestruction: if (networkAdapter) networkAdapter.stopPeriodicRefresh()
}
