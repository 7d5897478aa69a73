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
        wait(400)
        verify(window.contentItem.width === 1024 && window.contentItem.height === 600, name)
        pictures.shot(window.contentItem, name, expected)
    }
    function menuWithPage(index, name) {
        const menu = push("qrc:/core/features/service/qml/ServiceView.qml")
        menu.loadComponent(index)
        tryVerify(function() { return menu.subMenuStackView.status === Loader.Ready })
        save(name)
        return menu
    }

    function test_menuPages() {
        menuWithPage(0, "serviceView")
        stack.clear(StackView.Immediate)
        menuWithPage(0, "deviceInformation")
        stack.clear(StackView.Immediate)
        menuWithPage(1, "deviceReset")
        stack.clear(StackView.Immediate)
        const updates = menuWithPage(2, "softwareUpdateAvailableList")
        const install = updates.subMenuStackView.item.installPopup
        fakes.softwareUpdate.updateProgress = 64
        fakes.softwareUpdate.isUpdateInProgress = true
        install.open()
        tryCompare(install, "opened", true)
        save("softwareUpdateInstall")
        install.close()
        stack.clear(StackView.Immediate)
    }

    function test_informationPages() {
        menuWithPage(3, "manual")
        stack.clear(StackView.Immediate)
        menuWithPage(4, "technicalSupport")
        stack.clear(StackView.Immediate)
        menuWithPage(5, "about")
        stack.clear(StackView.Immediate)
        menuWithPage(6, "developmentFeaturesSubView")
    }

    function test_loginSupportPages() {
        const support = push("qrc:/core/features/session/qml/SupportLogin.qml")
        tryVerify(function() { return support.subMenuStackView.status === Loader.Ready })
        save("supportLogin")
        stack.clear(StackView.Immediate)
        push("qrc:/core/features/session/qml/SupportLoginOTP.qml")
        save("supportLoginOTP")
        stack.clear(StackView.Immediate)
        const otp = push("qrc:/tessaro/qml/Service/ServiceModeOtpView.qml")
        otp.open()
        save("serviceModeOtpView")
    }
}
