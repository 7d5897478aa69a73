import QtQuick 2.15
import Korvane.Core 1.0

// The login support: a one-time password that the backend accepts switches user management off.
SupportOTPBase {
    id: root
    objectName: "supportLoginOTP"
    headerText: "OTP Authentication"
    infoText: "After your OTP is accepted, User Management will be disabled."

    fnOnOTPValidatedImpl: function(code) {
        const otpController = CoreControllers.otpController
        const off = otpController ? otpController.disableUserManagementWithServiceCode(code) : false
        if (!off) console.log("User Management is still enabled after OTP validation.")
        return off
    }
    fnPostNavigateImpl: function() {
        if (typeof mainApplicationWindow !== "undefined" && mainApplicationWindow
                && mainApplicationWindow.wrapperhandleUserManagementDisabled)
            mainApplicationWindow.wrapperhandleUserManagementDisabled()
        return true
    }
}
