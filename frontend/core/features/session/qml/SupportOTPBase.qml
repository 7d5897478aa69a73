import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The one-time-password page: the reference code in groups of four, the code typed in, and
// the checks; a page fills in what happens after a code is accepted.
GenericSubViewAreaWindow {
    id: root
    objectName: "supportOTPBase"

    property string headerText: ""
    property string infoText: ""
    readonly property var otp: CoreControllers.otpController
    readonly property string referenceCode: groupsOfFour((otp ? otp.current_challenge_code : undefined) ?? "")
    property alias otpField: field
    property alias popup: message

    property var fnOnOTPValidatedImpl: function() {
        message.openPopupWithMsg("OTP validated successfully.")
        return true
    }
    property var fnPostNavigateImpl: function() { return true }

    function groupsOfFour(code) {
        const groups = []
        for (let i = 0; i < code.length; i += 4) groups.push(code.substring(i, i + 4))
        return groups.join("-")
    }
    function cleaned(text) { return String(text).replace(/[\s-]/g, "").toUpperCase() }
    function showError(text) { message.openPopup(AppStyle.iconPath.iconError, text) }

    function apply() {
        const code = cleaned(field.getText())
        if (code.length !== 12) {
            showError("OTP must be exactly 12 characters long. (Spaces and hyphens are not counted.)")
            return
        }
        if (!otp || !otp.validateOTP(code)) {
            showError("OTP verification failed.")
            return
        }
        if (!fnOnOTPValidatedImpl(code)) {
            showError("Failed to perform action after successful OTP verification.")
            return
        }
        otp.generateNewChallengeCode()
        field.clear()
        fnPostNavigateImpl()
    }

    header.text: headerText
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerCancelButton.text: qsTr("T_Back", "btnbar#Back")
    onFooterApplyClicked: apply()
    onFooterCancelClicked: if (parentViewRef) parentViewRef.iamDone(root)

    Column {
        anchors.top: root.header.bottom
        anchors.topMargin: 16
        x: 40
        width: root.width - 80
        spacing: 12
        KeyValueText {
            objectName: "referenceCode"
            keyText: "Reference code"
            valueText: root.referenceCode
        }
        SessionField {
            id: field
            objectName: "otpField"
            title: "One-time password (OTP)"
            titleView: "Enter One-time password (OTP)"
            maxLength: 14
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.infoText
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentTextColor
        }
    }

    ConfirmationPopup {
        id: message
        objectName: "otpMessage"
        hideCancelButton: true
        okButton.text: "Close"
    }
}
