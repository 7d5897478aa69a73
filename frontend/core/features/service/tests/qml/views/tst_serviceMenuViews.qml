import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The service menu, its pages and the one-time-code pages over stand-in controllers.
Item {
    id: window
    width: 1024
    height: 600

    SubViewStack { id: stack; anchors.fill: parent }
    Component { id: gridPage; BaseView { property var doneWith: null; iamDoneImpl: function(child) { doneWith = child } } }
    Fakes { id: fakes }

    TestCase {
        name: "ServiceMenuViews"
        when: windowShown

        property var grid: null

        function init() {
            fakes.install()
            grid = stack.push(gridPage, {}, StackView.Immediate)
        }
        function cleanup() {
            tryCompare(stack, "busy", false)
            stack.clear(StackView.Immediate)
            fakes.uninstall()
        }
        function push(url, properties) {
            const props = Object.assign({ "mainStackView": stack, "parentStackView": stack, "parentViewRef": grid },
                                        properties || {})
            const view = stack.push(url, props, StackView.Immediate)
            verify(view, url)
            return view
        }
        function menu() { return push("qrc:/core/features/service/qml/ServiceView.qml") }
        function names(calls) { return calls.map(function(call) { return call[0] }) }
        function page(file) { return push("qrc:///core/features/service/qml/subView/" + file) }
        function tabTexts(view) {
            const texts = []
            for (let i = 0; i < view.menuEntries.length; ++i) texts.push(view.menuEntries[i].controlName)
            return texts
        }

        function test_tabsAndPermissions() {
            let view = menu()
            compare(tabTexts(view), ["Device Information", "Reset", "Software Update", "Manual", "Technical support", "About"])
            // Opening loads the device information for everybody.
            tryVerify(function() { return view.subMenuStackView.item && view.subMenuStackView.item.objectName === "deviceInformation" })
            mouseClick(findChild(view, "tab1"))
            compare(view.selectedIndex, 0)
            compare(view.infoPopup.message, "You do not have access permission.\nMissing permission: Service - Reset")
            stack.pop(StackView.Immediate)

            fakes.developmentMode = true
            fakes.granted = ["Service - Reset"]
            view = menu()
            compare(view.menuEntries.length, 7)
            compare(view.menuEntries[6].controlName, "Development Features")
            // The tab column is made anew once the development entry is added.
            wait(50)
            // The last tab stays above the status bar.
            const last = findChild(view, "tab6")
            verify(last.mapToItem(view, 0, last.height).y <= AppStyle.homescreenHeight)
            mouseClick(findChild(view, "tab1"))
            tryVerify(function() { return view.subMenuStackView.item.objectName === "deviceReset" })
            // Back leaves the menu through the grid.
            mouseClick(findChild(view, "tab0"))
            tryVerify(function() { return view.subMenuStackView.item.objectName === "deviceInformation" })
            mouseClick(view.subMenuStackView.item.footerCancelButton)
            compare(grid.doneWith, view)
        }

        function test_deviceInformationRows() {
            const view = page("DeviceInformation.qml")
            compare(names(fakes.calls), ["startPeriodicRefresh", "refreshHostname"])
            const labels = []
            const values = []
            for (let i = 0; i < 8; ++i) {
                const row = findChild(view, "deviceInfoRow" + i)
                labels.push(row.label)
                values.push(row.value)
            }
            compare(labels, ["Serial Number", "Device Name", "IP Address", "MAC Address", "Software Version", "System ID",
                             "App Version", "Build Date"])
            compare(values, ["SN-0042", "Tessaro 4", "192.168.1.20", "00:11:22:33:44:55", "2.4.1", "tessaro-0042",
                             "2.4.1-9-5bad82b48", "2026-12-01 10:00"])
            mouseClick(findChild(view, "deviceInfoRow5"))
            compare(view.infoPopup.message, "System ID : tessaro-0042")
            view.infoPopup.close()
            // A later fetch of the network settings shows its address.
            fakes.network.mac = "02:00:00:00:00:01"
            fakes.network.networksList = ({})
            compare(view.entries[3], ["MAC Address", "02:00:00:00:00:01"])
            fakes.network.mac = "00:11:22:33:44:55"
            stack.pop(StackView.Immediate)
            compare(fakes.calls[fakes.calls.length - 1][0], "stopPeriodicRefresh")
        }

        function test_resetWithoutAuditTrailIsSentAtOnce() {
            const view = page("DeviceReset.qml")
            compare(view.resetOptionId, "FACTORY_RESET")
            compare(findChild(view, "resetOption0").captionText, "Device reset")
            mouseClick(view.footerApplyButton)
            verify(view.confirmationPopup.opened)
            verify(view.confirmationPopup.message.indexOf("The device will reset to factory defaults. This operation can halt") === 0)
            mouseClick(view.confirmationPopup.okButton)
            compare(fakes.calls, [["performReset", "FACTORY_RESET"]])
            // Success closes the page on the menu's stack.
            compare(stack.depth, 1)
        }

        function test_failedResetShowsItsPopup() {
            fakes.resetAnswer = false
            const view = page("DeviceReset.qml")
            mouseClick(view.footerApplyButton)
            mouseClick(view.confirmationPopup.okButton)
            verify(view.failurePopup.opened)
            compare(view.failurePopup.message, "Device reset failed.")
            view.failurePopup.close()
        }

        function test_resetWithAuditTrailNeedsTwoApprovals() {
            fakes.auditTrail.enabled = true
            const view = page("DeviceReset.qml")
            mouseClick(view.footerApplyButton)
            mouseClick(view.confirmationPopup.okButton)
            compare(names(fakes.calls), ["configure"])
            compare(fakes.calls[0][1], 1)
            compare(fakes.calls[0][2], "u-admin1")
            compare(fakes.calls[0][4], "Service - Reset", "an approver needs the reset permission")
            tryCompare(stack, "busy", false)
            compare(stack.currentItem.objectName, "approveCriticalOperation")

            // Cancelling forgets the first approver; the next Apply starts at level 1 again.
            fakes.approval.approvalValidated("u-tech1", "tech1", 1, "tech1", "pw")
            compare(view.level1ApproverUuid, "u-tech1")
            tryCompare(stack, "busy", false)
            tryCompare(fakes.calls, "length", 2, 1000)
            compare(fakes.calls[1][1], 2)
            compare(fakes.calls[1][2], "u-admin1,u-tech1")
            tryCompare(stack, "busy", false)
            mouseClick(stack.currentItem.footerCancelButton)
            compare(view.level1ApproverUuid, "")
            compare(names(fakes.calls).indexOf("approvalReset") >= 0, true)
            tryCompare(stack, "busy", false)
            compare(stack.currentItem, view)

            fakes.calls = []
            mouseClick(view.footerApplyButton)
            mouseClick(view.confirmationPopup.okButton)
            compare(fakes.calls[0][1], 1)
            fakes.approval.approvalValidated("u-tech1", "tech1", 1, "tech1", "pw")
            const askedAt = Date.now()
            tryVerify(function() { return fakes.calls.length === 2 }, 1000)
            verify(Date.now() - askedAt >= 90)
            tryCompare(stack, "busy", false)
            fakes.approval.approvalValidated("u-tech2", "tech2", 2, "tech2", "pw")
            compare(fakes.calls[2], ["performReset", "FACTORY_RESET"])
            compare(view.level1ApproverUuid, "")
        }

        function test_installPopupStatesAndCountdown() {
            const list = page("SoftwareUpdateAvailableList.qml")
            compare(list.header.text, "Available Updates (current: 2.4.1)")
            fakes.deviceInfo.image_version = ""
            compare(list.header.text, "Available Updates (current: unavailable)")
            fakes.deviceInfo.image_version = "2.4.1"
            compare(list.selection.Id, "p1")
            mouseClick(list.footerApplyButton)
            verify(list.confirmationPopup.opened)
            compare(list.confirmationPopup.message, "Please confirm the installation of the update package korvane-tessaro-image.")
            // The package leaving the stick closes the question.
            _testContext.removeItem(fakes.packageModel, 0)
            tryCompare(list.confirmationPopup, "opened", false)
            // With nothing listed Apply is off and a tap on it asks nothing.
            tryCompare(list.footerApplyButton, "enabled", false)
            mouseClick(list.footerApplyButton)
            verify(!list.confirmationPopup.opened)
            _testContext.appendItem(fakes.packageModel, {"Id": "p2", "Name": "korvane-tessaro-image", "ReleaseDate": "2026-12-01"})
            tryVerify(function() { return list.selection.Id === "p2" })
            tryCompare(list.footerApplyButton, "enabled", true)
            mouseClick(list.footerApplyButton)
            mouseClick(list.confirmationPopup.okButton)
            compare(fakes.calls, [["startUpdate", "p2"]])
            const install = list.installPopup
            tryCompare(install, "opened", true)

            fakes.softwareUpdate.isUpdateInProgress = true
            verify(!findChild(install, "updateOk").visible)
            verify(!findChild(install, "updateRebootNow").visible)
            fakes.softwareUpdate.isUpdateInProgress = false
            fakes.softwareUpdate.updateStatus = "kUpdateStatusFailed"
            fakes.softwareUpdate.updateErrorMessage = "no space"
            compare(findChild(install, "updateResult").text, "Update Failed. (Error: no space )")
            // The chosen package is named with its version and image file.
            fakes.softwareUpdate.currentPackage = {"Name": "korvane-tessaro-image", "Version": "2.5.0", "ImageFileName": "tessaro-2.5.0.img"}
            compare(findChild(install, "updateResult").text,
                    "korvane-tessaro-image 2.5.0 (tessaro-2.5.0.img)\nUpdate Failed. (Error: no space )")
            verify(findChild(install, "updateOk").visible)
            verify(findChild(install, "updateReboot").visible)
            compare(install.rebootTimer.running, false)

            fakes.softwareUpdate.updateStatus = "kUpdateStatusSuccessful"
            compare(findChild(install, "updateRebootNow").text, "Reboot (9)")
            verify(install.rebootTimer.running)
            tryCompare(install, "counter", 7, 3000)
            compare(findChild(install, "updateRebootNow").text, "Reboot (7)")
            tryVerify(function() { return names(fakes.calls).indexOf("reboot") >= 0 }, 12000)
            // No reboot followed: OK leaves the popup.
            verify(!findChild(install, "updateRebootNow").visible)
            verify(findChild(install, "updateReboot").visible)
            mouseClick(findChild(install, "updateOk"))
            tryCompare(install, "opened", false)
        }

        function test_aboutLazyRowsAndButton() {
            const view = page("About.qml")
            tryCompare(view.list, "count", 2)
            verify(names(fakes.calls).indexOf("ReadTextFiles") >= 0)
            compare(fakes.calls[0][1], "/l/poco/LICENSE")
            const more = findChild(view, "aboutFetchAll")
            verify(more.visible)
            mouseClick(more)
            compare(names(fakes.calls).indexOf("FetchAll") >= 0, true)
            verify(!more.visible)
        }

        function test_manualQrFallback() {
            let view = page("Manual.qml")
            compare(String(view.qrImage.source), "qrc:/core/assets/images/SystemSlider/qrCode.svg")
            tryCompare(view.qrImage, "status", Image.Ready)
            stack.pop(StackView.Immediate)
            fakes.support.qrCodePath = "/no/such/qrCode.svg"
            view = page("Manual.qml")
            compare(String(view.qrImage.source), "file:///no/such/qrCode.svg")
            tryCompare(view.qrImage, "status", Image.Error)
        }

        function test_technicalSupportTexts() {
            const view = page("TechnicalSupport.qml")
            compare(view.brandText.text, "Orvel Labs")
            compare(view.telephoneText.text, "Tel:      +1 555 0100")
            compare(view.emailText.text, "E: help@orvel.example")
        }

        function test_serviceModeSwitchFollowsTheController() {
            const view = page("DevelopmentFeaturesSubView.qml")
            tryCompare(view.contentLoader, "status", Loader.Ready)
            const dev = view.contentLoader.item
            const serviceMode = dev.serviceModeSwitch
            // The page is taller than the window: the switches are toggled as a tap does.
            function userToggle(control) {
                control.toggle()
                control.toggled()
            }
            userToggle(serviceMode)
            compare(serviceMode.checked, false)
            verify(dev.otpOverlay.visible)
            compare(names(fakes.calls), ["loadServiceModeReferenceCode"])
            const otpView = findChild(dev.otpOverlay, "serviceModeOtpView")
            compare(findChild(otpView, "serviceModeReferenceCode").valueText, "SM-BCBC-7371-BE68")
            mouseClick(otpView.footerCancelButton)
            verify(!dev.otpOverlay.visible)
            compare(serviceMode.checked, false)

            fakes.dev.service_mode_enabled = true
            compare(serviceMode.checked, true)
            compare(findChild(dev, "serviceModeSession").text,
                    "Address:\nhttps://10.0.0.2/service/\nUser: endtest\nPassword: pw-1")
            userToggle(serviceMode)
            compare(fakes.calls[fakes.calls.length - 1], ["disableServiceMode"])
            compare(serviceMode.checked, true)

            // Only the user's own change reaches the storage-box protocols.
            fakes.dev.mtpEnabled = true
            compare(dev.mtpSwitch.checked, true)
            verify(names(fakes.calls).indexOf("setMtpEnabled") < 0)
            userToggle(dev.smbSwitch)
            compare(fakes.calls[fakes.calls.length - 1], ["setSmbEnabled", false])
        }

        function test_sharePasswordStatuses() {
            const view = page("DevelopmentFeaturesSubView.qml")
            tryCompare(view.contentLoader, "status", Loader.Ready)
            const dev = view.contentLoader.item
            findChild(dev, "setSharePassword").clicked()
            compare(dev.shareStatusText.text, "Could not set the password (empty, or not writable).")
            dev.sharePasswordField.contentText = "n3w-share"
            findChild(dev, "setSharePassword").clicked()
            compare(dev.shareStatusText.text, "Password set. Use 'Show effective password' to confirm.")
            compare(dev.sharePasswordField.getText(), "")
            findChild(dev, "showSharePassword").clicked()
            compare(dev.shownPasswordText.text, "share-secret")
            compare(dev.shareStatusText.text, "source: file")
            findChild(dev, "hideSharePassword").clicked()
            compare(dev.shownPasswordText.text, "")
        }

        function test_supportLoginOtp() {
            fakes.challenge = "ABCD1234EFGH56"
            const view = push("qrc:/core/features/session/qml/SupportLoginOTP.qml")
            compare(findChild(view, "referenceCode").valueText, "ABCD-1234-EFGH-56")
            view.otpField.contentText = "ab12-cd34-ef5"
            mouseClick(view.footerApplyButton)
            compare(view.popup.message, "OTP must be exactly 12 characters long. (Spaces and hyphens are not counted.)")
            compare(fakes.calls, [])
            view.popup.close()

            fakes.disableAnswer = false
            view.otpField.contentText = "ab12-cd34 ef56"
            mouseClick(view.footerApplyButton)
            compare(fakes.calls, [["validateOTP", "AB12CD34EF56"], ["disable", "AB12CD34EF56"]])
            compare(view.popup.message, "Failed to perform action after successful OTP verification.")
            view.popup.close()

            fakes.calls = []
            fakes.disableAnswer = true
            mouseClick(view.footerApplyButton)
            compare(names(fakes.calls), ["validateOTP", "disable", "generateNewChallengeCode"])
            compare(view.otpField.getText(), "")

            fakes.calls = []
            fakes.otpAnswer = false
            view.otpField.contentText = "AB12CD34EF56"
            mouseClick(view.footerApplyButton)
            compare(names(fakes.calls), ["validateOTP"])
            compare(view.popup.message, "OTP verification failed.")
            // A wrong code keeps what was typed.
            compare(view.otpField.getText(), "AB12CD34EF56")
            view.popup.close()
        }

        function test_serviceModeOtpView() {
            const view = push("qrc:/tessaro/qml/Service/ServiceModeOtpView.qml")
            let accepted = 0
            view.accepted.connect(function() { accepted += 1 })
            view.open()
            compare(findChild(view, "serviceModeReferenceCode").valueText, "SM-BCBC-7371-BE68")
            view.otpField.contentText = "zz12 zz34-zz56"
            mouseClick(view.footerApplyButton)
            compare(fakes.calls[fakes.calls.length - 1], ["enableServiceMode", "ZZ12ZZ34ZZ56"])
            compare(accepted, 1)
            fakes.dev.enableAnswer = false
            view.otpField.contentText = "zz12zz34zz56"
            mouseClick(view.footerApplyButton)
            compare(view.popup.message, "OTP verification failed.")
            compare(accepted, 1)
            view.popup.close()
        }

        function test_supportLoginMenu() {
            const view = push("qrc:/core/features/session/qml/SupportLogin.qml")
            compare(tabTexts(view), ["Verify with OTP", "Device Information", "Technical support"])
            tryVerify(function() { return view.subMenuStackView.item && view.subMenuStackView.item.objectName === "supportLoginOTP" })
            mouseClick(view.subMenuStackView.item.footerCancelButton)
            compare(stack.depth, 1)
        }
    }
}
