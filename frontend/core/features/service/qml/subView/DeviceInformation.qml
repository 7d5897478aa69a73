import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// What the instrument is: serial number, name, addresses, software and build; a tapped row
// shows its value in a popup.
GenericSubViewAreaWindow {
    id: root
    objectName: "deviceInformation"

    readonly property var info: (CoreControllers.service ? CoreControllers.service.deviceInfoController : undefined) ?? null
    readonly property var network: CoreControllers.networkAdapter
    property alias infoPopup: popup
    property alias rowsColumn: rows

    header.text: qsTr("T_Device_Information", "btntab#Device Information")
    footerApplyButton.visible: false
    footerCancelButton.isHighLighted: true
    footerCancelButton.text: qsTr("T_Back", "btnbar#Back")
    onFooterCancelClicked: if (parentViewRef) parentViewRef.iamDone(root)

    // The addresses are read again after every fetch of the network settings.
    readonly property string ipText: {
        void (network ? network.networksList : null)
        return network ? network.ipAddress() : ""
    }
    readonly property string macText: {
        void (network ? network.networksList : null)
        return network ? network.macAddress() : ""
    }
    readonly property var entries: [
        [qsTr("T_Serial_Number", "infisubm#Serial Number"), (info ? info.device_serial_number : undefined) ?? ""],
        [qsTr("T_Device_Name", "infisubm#Device Name"), (info ? info.device_name : undefined) ?? ""],
        [qsTr("T_IP_Address", "infisubm#IP Address"), ipText],
        [qsTr("T_MAC_Address", "infisubm#MAC Address"), macText],
        [qsTr("T_Software_Version", "infisubm#Software Version"), (info ? info.image_version : undefined) ?? ""],
        [qsTr("T_System_Id", "infisubm#System ID"), (info ? info.hostname : undefined) ?? ""],
        [qsTr("T_App_Version", "infisubm#App Version"), (info ? info.app_version : undefined) ?? ""],
        [qsTr("T_Build_Date", "infisubm#Build Date"), (info ? info.image_build_timestamp : undefined) ?? ""]
    ]

    Component.onCompleted: {
        if (network) network.startPeriodicRefresh()
        if (info) info.refreshHostname()
    }
    Component.onDestruction: if (network) network.stopPeriodicRefresh()

    Column {
        id: rows
        anchors.top: root.header.bottom
        anchors.topMargin: 10
        width: root.width
        Repeater {
            model: root.entries
            InfoRow {
                objectName: "deviceInfoRow" + index
                width: rows.width
                label: modelData[0]
                value: modelData[1]
                onTapped: popup.openPopupWithMsg(label + " : " + value)
            }
        }
    }

    ConfirmationPopup {
        id: popup
        objectName: "deviceInfoPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
    }
}
