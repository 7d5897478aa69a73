import QtQuick 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/features/session/qml"

// The service mode's one-time password: the development features' own reference code, the
// code typed in and its check.
GenericSubViewAreaWindow {
    id: root
    objectName: "serviceModeOtpView"

    readonly property var devFeatures: typeof _devFeatures !== "undefined" ? _devFeatures : null
    readonly property string storedCode: (devFeatures ? devFeatures.service_mode_reference_code : undefined) ?? ""
    readonly property string referenceCode: storedCode === "" ? "" : "SM-" + groupsOfFour(storedCode.substring(3))
    property alias otpField: field
    property alias popup: message

    signal accepted()
    signal cancelled()

    function groupsOfFour(code) {
        const groups = []
        for (let i = 0; i < code.length; i += 4) groups.push(code.substring(i, i + 4))
        return groups.join("-")
    }
    function open() {
        field.clear()
        if (devFeatures) devFeatures.loadServiceModeReferenceCode()
    }
    function apply() {
        const code = String(field.getText()).replace(/[\s-]/g, "").toUpperCase()
        if (code.length !== 12) {
            message.openPopup(AppStyle.iconPath.iconError,
                              "OTP must be exactly 12 characters long. (Spaces and hyphens are not counted.)")
            return
        }
        if (devFeatures && devFeatures.enableServiceMode(code)) {
            field.clear()
            accepted()
            return
        }
        message.openPopup(AppStyle.iconPath.iconError, "OTP verification failed.")
    }

    header.text: "Service mode"
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerCancelButton.text: qsTr("T_Back", "btnbar#Back")
    onFooterApplyClicked: apply()
    onFooterCancelClicked: cancelled()

    Column {
        anchors.top: root.header.bottom
        anchors.topMargin: 16
        x: 40
        width: root.width - 80
        spacing: 12
        KeyValueText {
            objectName: "serviceModeReferenceCode"
            keyText: "Reference code"
            valueText: root.referenceCode
        }
        SessionField {
            id: field
            objectName: "serviceModeOtpField"
            title: "One-time password (OTP)"
            titleView: "Enter One-time password (OTP)"
            maxLength: 14
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: "After your OTP is accepted, Service mode is on until the next reboot: every endtest command (including HARD_RESET and SET_SERIAL_NUMBER) can be run over HTTPS at /service/ on this unit, with the user and password shown after Apply."
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentTextColor
        }
    }

    ConfirmationPopup {
        id: message
        objectName: "serviceModeMessage"
        hideCancelButton: true
        okButton.text: "Close"
    }
}
