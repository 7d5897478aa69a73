import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Service"
import "qrc:/core/features/session/qml"

// The instrument's development features: simulator address, system and reset commands, the
// firewall, the storage box's protocols, the service mode and the share password.
Column {
    id: root
    objectName: "developmentFeaturesExtension"
    width: parent ? parent.width : 800
    spacing: 14
    leftPadding: 30

    readonly property var dev: typeof _devFeatures !== "undefined" ? _devFeatures : null
    property alias serviceModeSwitch: serviceMode
    property alias mtpSwitch: mtp
    property alias smbSwitch: smb
    property alias otpOverlay: overlay
    property alias sharePasswordField: shareField
    property alias shareStatusText: shareStatus
    property alias shownPasswordText: shownPassword

    component Heading: Text {
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeBig
        color: AppStyle.componentTextColor
    }
    component Note: Text {
        width: root.width - 60
        wrapMode: Text.WordWrap
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentTextColor
    }
    component Command: GenericSubViewFooterHighlightableButton { width: 330 }

    Column {
        spacing: 8
        SessionField {
            id: simulatorField
            title: qsTr("T_IP_Address_of_VEX_simulator", "edfiti#IP Address of VEX simulator")
            contentText: (root.dev ? root.dev.sensorManagerIpAddress : undefined) ?? ""
        }
        Command {
            objectName: "applySimulatorAddress"
            text: qsTr("T_Apply", "Apply")
            onClicked: if (root.dev) root.dev.updateSensorManagerIpAddress(simulatorField.getText())
        }
    }
    Flow {
        width: root.width - 60
        spacing: 12
        Command { text: qsTr("T_Quit_this_Application", "Quit this Application"); onClicked: Qt.quit() }
        Command { text: qsTr("T_Shut_down", "Shutdown"); onClicked: if (root.dev) root.dev.shutdown() }
        Command { text: qsTr("T_Reboot", "Reboot"); onClicked: if (root.dev) root.dev.reboot() }
        Command { text: qsTr("T_Reset_Database", "Reset Database"); onClicked: if (root.dev) root.dev.resetDatabase() }
        Command {
            text: qsTr("T_Reset_Fs_based_configs", "Reset Fs-based configs")
            onClicked: if (root.dev) root.dev.resetFileSystemBasedConfig()
        }
        Command {
            text: qsTr("T_Restart_Systemd_Service_Stack", "Restart Systemd Service Stack")
            onClicked: if (root.dev) root.dev.restartSystemdServiceStack()
        }
        Command { text: "Open SensorManager Port"; onClicked: if (root.dev) root.dev.firewallOpenPort("sensormanager") }
        Command { text: "Open Update Server Port"; onClicked: if (root.dev) root.dev.firewallOpenPort("swupdate") }
    }

    Heading { text: "Storage box protocols" }
    Switch {
        id: mtp
        objectName: "mtpSwitch"
        text: "MTP (USB)"
        checked: (root.dev ? root.dev.mtpEnabled : undefined) ?? false
        onToggled: if (root.dev) root.dev.setMtpEnabled(checked)
    }
    Switch {
        id: smb
        objectName: "smbSwitch"
        text: "SMB (network share)"
        checked: (root.dev ? root.dev.smbEnabled : undefined) ?? false
        onToggled: if (root.dev) root.dev.setSmbEnabled(checked)
    }
    Note { text: "MTP and USB ethernet are mutually exclusive \u2014 enabling MTP stops the USB ethernet gadget." }

    Heading { text: "Service mode" }
    Switch {
        id: serviceMode
        objectName: "serviceModeSwitch"
        text: "Service mode (endtest CLI over HTTPS)"
        readonly property bool controllerState: (root.dev ? root.dev.service_mode_enabled : undefined) ?? false
        checked: controllerState
        onToggled: {
            const wanted = checked
            // The switch shows only the controller's state.
            checked = Qt.binding(function() { return serviceMode.controllerState })
            if (wanted) overlay.show()
            else if (root.dev) root.dev.disableServiceMode()
        }
    }
    Note {
        text: "Enabled with a one-time password (reference code SM-...) and off again after every reboot. While on, every endtest command (including HARD_RESET and SET_SERIAL_NUMBER) can be run over HTTPS at /service/ on this unit, with the user and password shown here; every session has a new password."
    }
    Note {
        objectName: "serviceModeSession"
        visible: serviceMode.controllerState
        text: ((root.dev ? root.dev.service_mode_session_available : undefined) ?? false)
              ? "Address:\n" + ((root.dev.service_mode_urls ?? []).join("\n")) + "\nUser: " + (root.dev.service_mode_user ?? "")
                + "\nPassword: " + (root.dev.service_mode_password ?? "")
              : "Session details unavailable"
    }

    Heading { text: "SMB share password (login: export)" }
    Column {
        spacing: 8
        SessionField {
            id: shareField
            objectName: "sharePasswordField"
            title: qsTr("T_New_share_password", "New share password")
            isPasswordField: true
        }
        Command {
            objectName: "setSharePassword"
            text: qsTr("T_Set", "Set")
            onClicked: {
                if (root.dev && root.dev.setSharePassword(shareField.getText())) {
                    shareField.clear()
                    shownPassword.text = ""
                    shareStatus.text = "Password set. Use 'Show effective password' to confirm."
                } else {
                    shareStatus.text = "Could not set the password (empty, or not writable)."
                }
            }
        }
    }
    Row {
        spacing: 12
        Command {
            objectName: "showSharePassword"
            text: qsTr("T_Show_effective_password", "Show effective password")
            onClicked: {
                shownPassword.text = root.dev ? root.dev.sharePassword() : ""
                shareStatus.text = "source: " + (root.dev ? root.dev.sharePasswordSource() : "")
            }
        }
        Command {
            objectName: "hideSharePassword"
            text: qsTr("T_Hide", "Hide")
            onClicked: shownPassword.text = ""
        }
    }
    Note { id: shownPassword; objectName: "shownSharePassword" }
    Note { id: shareStatus; objectName: "shareStatus" }

    // Covers the development-features page while the service mode's code is asked for.
    Rectangle {
        id: overlay
        objectName: "serviceModeOverlay"
        visible: false
        color: "white"
        property var host: null
        function show() {
            let item = root.parent
            while (item && item.objectName !== "developmentFeaturesSubView") item = item.parent
            if (!item) {
                console.error("Service mode: Development Features view not found")
                return
            }
            host = item
            parent = item
            anchors.fill = item
            z = 1000
            otpView.open()
            visible = true
        }
        MouseArea { anchors.fill: parent }
        ServiceModeOtpView {
            id: otpView
            anchors.fill: parent
            onAccepted: overlay.visible = false
            onCancelled: overlay.visible = false
        }
    }
}
