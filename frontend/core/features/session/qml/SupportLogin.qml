import QtQuick 2.15
import "qrc:/core/components"

// The login screen's support menu: unlock with a one-time password, the device information and
// the technical support contacts.
GenericConfigurableMenu {
    id: root
    objectName: "supportLogin"
    subMenu: "Login support"

    // A page that is done closes the menu on the stack it was opened on.
    iamDoneImpl: function(childView) {
        if (!mainStackView) return
        if (mainStackView.depth > 1) mainStackView.pop()
        else mainStackView.clear()
    }

    submenuItems: [
        ConfigurableSubMenuItem {
            controlName: "Verify with OTP"
            source: "qrc:/core/features/session/qml/SupportLoginOTP.qml"
        },
        ConfigurableSubMenuItem {
            controlName: "Device Information"
            source: "qrc:///core/features/service/qml/subView/DeviceInformation.qml"
        },
        ConfigurableSubMenuItem {
            controlName: "Technical support"
            source: "qrc:///core/features/service/qml/subView/TechnicalSupport.qml"
        }
    ]
}
