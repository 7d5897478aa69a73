import QtQuick 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "CommunicationRules.js" as Rules

// One network adapter's settings: DHCP or a fixed address, mask, gateway and DNS server.
GenericSubViewAreaWindow {
    id: root
    objectName: "ethernetSubView"

    property string networkName: ""
    property string ipAddress: ""
    property string netmask: ""
    property string gateway: ""
    property bool dhcpEnabled: false
    property string dns: ""

    readonly property var networkAdapter: CoreControllers.networkAdapter
    readonly property var fields: [ipField, maskField, gatewayField, dnsField]
    readonly property var settingNames: ["dhcpEnabled", "ipAddress", "netmask", "gateway", "dns"]
    property var initial: ({})
    readonly property var current: ({ "dhcpEnabled": dhcpSwitch.state, "ipAddress": ipField.contentText,
                                      "netmask": maskField.contentText, "gateway": gatewayField.contentText,
                                      "dns": dnsField.contentText })
    readonly property bool anyFieldError: fields.some(function(f) { return f.reportsError })
    property alias failurePopup: failure
    property alias successPopup: success

    header.text: qsTr("T_Network_settings_VAR1_", "hd#Network settings %1").arg(networkName)
    footerApplyButton.enabled: !anyFieldError && Rules.differs(initial, current, settingNames)
    onFooterApplyClicked: apply()

    function scrollTo(position) {
        indexToScroll = -1
        scrollViewToIndex(position)
    }

    function apply() {
        const dhcp = dhcpSwitch.state
        for (let i = 0; i < 3; ++i) {
            if (fields[i].reportsError) {
                scrollTo(i + 1)
                return
            }
        }
        if (networkAdapter && networkAdapter.updateNetworkSetting(dhcp, ipField.contentText, maskField.contentText,
                                                                  gatewayField.contentText, dnsField.contentText)) {
            initial = current
            success.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError,
                              qsTr("T_Network_settings_update_success", "msgpopup#Network settings updated successfully"))
        } else {
            failure.openPopup(AppStyle.iconPath.iconError,
                              qsTr("T_Network_settings_update_failed", "msgpopup#Network settings update failed"))
        }
    }

    component AddressField: CommunicationField {
        property int position: 0
        width: root.width - 40
        x: 20
        isNumericField: true
        enabled: !dhcpSwitch.state
        validator: IpAddressValidator { maxLength: AppStyle.defaultTextEditControlCharLimit }
        onHasValidationErrorChanged: if (hasValidationError) root.scrollTo(position)
        // The validator judges a text only once it changes: an address the page opened empty is
        // marked here while the field is in use.
        readonly property bool leftEmpty: enabled && contentText === ""
        function markEmpty() {
            fieldError = leftEmpty ? qsTr("T_Please_enter_a_valid_ip_address", "msgedfi#Please enter a valid ip address") : ""
        }
        onLeftEmptyChanged: markEmpty()
        Component.onCompleted: markEmpty()
    }

    contentArea.model: ObjectModel {
        GenericButtonSwitchWithText {
            id: dhcpSwitch
            objectName: "dhcpSwitch"
            x: 20
            width: root.width - 40
            text: qsTr("T_DHCP", "btntog#DHCP")
            state: root.dhcpEnabled
        }
        AddressField {
            id: ipField
            objectName: "ipAddressField"
            position: 1
            title: qsTr("T_IP_address", "edfiti#IP address")
            titleView: qsTr("TEnter_IP_address", "edfiti#Enter IP address - xxx.xxx.xxx.xxx")
            contentText: root.ipAddress
        }
        AddressField {
            id: maskField
            objectName: "netmaskField"
            position: 2
            title: qsTr("T_Subnet_mask", "edfiti#Subnet mask")
            titleView: qsTr("T_Enter_Subnet_mask", "edfiti#Enter subnet mask - xxx.xxx.xxx.xxx")
            contentText: root.netmask
        }
        AddressField {
            id: gatewayField
            objectName: "gatewayField"
            position: 3
            title: qsTr("T_Default_gateway", "edfiti#Default gateway")
            titleView: qsTr("T_Enter_Default_gateway", "edfiti#Enter default gateway - xxx.xxx.xxx.xxx")
            contentText: root.gateway
        }
        AddressField {
            id: dnsField
            objectName: "dnsField"
            position: 4
            title: qsTr("T_DNS", "edfiti#DNS")
            titleView: qsTr("T_Enter_DNS", "edfiti#Enter DNS - xxx.xxx.xxx.xxx")
            contentText: root.dns
        }
    }

    ConfirmationPopup {
        id: failure
        objectName: "networkUpdateFailed"
        hideCancelButton: true
    }
    ConfirmationPopup {
        id: success
        objectName: "networkUpdateSuccess"
        hideCancelButton: true
        onOkClicked: root.popMeStackView()
    }

    Component.onCompleted: initial = current
}
