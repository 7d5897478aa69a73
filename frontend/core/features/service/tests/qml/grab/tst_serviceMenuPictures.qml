import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import "qrc:/core/components"
import "../../../../../tests/qmlsupport"

// Pictures of the service menu's views on a 1024 × 600 window over stand-in controllers.
TestCase {
    id: test
    PictureCheck { id: pictures; testCase: test }
    name: "ServiceMenuPictures"
    when: windowShown

    property var window: null
    property var stack: window ? window.stack : null
    Fakes { id: fakes }
    Component {
        id: windowComponent
        ApplicationWindow {
            property alias stack: pageStack
            width: 1024
            height: 600
            visible: true
            SubViewStack { id: pageStack; anchors.fill: parent }
        }
    }
    function initTestCase() {
        window = windowComponent.createObject(null)
        verify(window)
        tryCompare(window, "visible", true)
    }
    function cleanupTestCase() { window.destroy() }
    function init() {
        fakes.install()
        fakes.developmentMode = true
        fakes.granted = ["Service - Reset", "Service-SW-Update"]
    }
    function cleanup() {
        tryCompare(stack, "busy", false)
        stack.clear(StackView.Immediate)
        fakes.uninstall()
    }
    function push(url) {
        const view = stack.push(url, { "mainStackView": stack, "parentStackView": stack }, StackView.Immediate)
        verify(view, url)
        return view
    }
    function save(name, expected) {
        verify(window.contentItem.width === 1024 && window.contentItem.height === 600, name)
        pictures.shot(window.contentItem, name, expected)
    }
    function menuWithPage(index, name, texts) {
        const menu = push("qrc:/core/features/service/qml/ServiceView.qml")
        menu.loadComponent(index)
        tryVerify(function() { return menu.subMenuStackView.status === Loader.Ready })
        save(name, { "title": "Service", "texts": ["Device Information", "Software Update", "Technical support"].concat(texts) })
        return menu
    }

    function test_menuPages() {
        menuWithPage(0, "serviceView", ["Serial Number", "SN-0042", "Software Version", "2.4.1"])
        stack.clear(StackView.Immediate)
        menuWithPage(0, "deviceInformation", ["MAC Address", "00:11:22:33:44:55", "Build Date"])
        stack.clear(StackView.Immediate)
        menuWithPage(1, "deviceReset", ["Device reset", "The device will reset to factory defaults"])
        stack.clear(StackView.Immediate)
        const updates = menuWithPage(2, "softwareUpdateAvailableList",
                                     ["Available Updates (current: 2.4.1)", "korvane-tessaro-image 2.5.0", "Release Date: 2026-11-30"])
        const install = updates.subMenuStackView.item.installPopup
        fakes.softwareUpdate.updateProgress = 64
        fakes.softwareUpdate.isUpdateInProgress = true
        install.open()
        tryCompare(install, "opened", true)
        save("softwareUpdateInstall", { "texts": ["Updating Software...", "64%"] })
        // A refusal's long reason fits the popup above its buttons.
        fakes.softwareUpdate.isUpdateInProgress = false
        fakes.softwareUpdate.currentPackage = {"Name": "Development image", "Version": "2.1.0", "ImageFileName": "image-2.1.0.swu"}
        fakes.softwareUpdate.updateErrorMessage = "The selected Updated Package is not allowed to be installed. "
                + "\"Development image\" is not an image of this device (korvane-tessaro-image)."
        fakes.softwareUpdate.updateStatus = "kUpdateStatusFailed"
        save("softwareUpdateRefused", { "texts": ["Update Failed", "korvane-tessaro-image).", "Reboot"] })
        install.close()
        stack.clear(StackView.Immediate)
    }

    // A tab without its permission says so until OK is tapped.
    function test_permissionPopup() {
        fakes.granted = []
        const menu = push("qrc:/core/features/service/qml/ServiceView.qml")
        menu.loadComponent(1)
        tryCompare(menu.infoPopup, "opened", true)
        save("permissionPopup", { "texts": ["You do not have access permission.", "Missing permission: Service - Reset", "Ok"] })
        mouseClick(menu.infoPopup.okButton)
        tryCompare(menu.infoPopup, "opened", false)
        stack.clear(StackView.Immediate)
    }

    function test_informationPages() {
        menuWithPage(3, "manual", ["External link to the user manual"])
        stack.clear(StackView.Immediate)
        menuWithPage(4, "technicalSupport", ["Orvel Labs", "help@orvel.example"])
        stack.clear(StackView.Immediate)
        menuWithPage(5, "about", ["About/ Legal Information", "Poco Libraries"])
        stack.clear(StackView.Immediate)
        menuWithPage(6, "developmentFeaturesSubView", ["IP Address of VEX simulator", "Quit this Application", "Reset Database"])
    }

    function test_loginSupportPages() {
        const support = push("qrc:/core/features/session/qml/SupportLogin.qml")
        tryVerify(function() { return support.subMenuStackView.status === Loader.Ready })
        save("supportLogin", { "title": "Login support", "texts": ["Verify with OTP", "Reference code", "ABCD-1234-EFGH-5678"] })
        stack.clear(StackView.Immediate)
        push("qrc:/core/features/session/qml/SupportLoginOTP.qml")
        save("supportLoginOTP", { "title": "OTP Authentication", "texts": ["One-time password (OTP)"] })
        stack.clear(StackView.Immediate)
        const otp = push("qrc:/tessaro/qml/Service/ServiceModeOtpView.qml")
        otp.open()
        save("serviceModeOtpView", { "title": "Service mode", "texts": ["Reference code", "SM-BCBC-7371-BE68"] })

    }
}
