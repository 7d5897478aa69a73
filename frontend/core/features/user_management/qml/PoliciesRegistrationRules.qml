import QtQuick 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Automatic logout, failed attempts and what follows the last one; written on Apply only.
GenericSubViewAreaWindow {
    id: root
    objectName: "policiesRegistrationRules"

    property alias autoLogoutSelection: autoLogout
    property alias failedAttemptsSelection: failedAttempts
    property alias afterMaxSelection: afterMax

    readonly property var userManagement: CoreControllers.userManagement
    readonly property var policies: userManagement ? userManagement.policies : null

    function apply() {
        if (!userManagement || !policies)
            return
        autoLogout.commit()
        failedAttempts.commit()
        afterMax.commit()
        const logoutId = policies.autoLogoutOnInactivitySelectionModel.selectedValue.id
        const result = userManagement.updateRegistrationRules(userManagement.currentUserUuid, false, logoutId,
                                                              policies.failedAttemtsSelectionModel.selectedValue.id,
                                                              policies.afterMaxFailedAttemtsSelectionModel.selectedValue.id)
        if (!result.status) {
            if (commonPopup)
                commonPopup.openPopupWithMsg(qsTr("T_Fail_to_update_Registration_Rules", "msgpopup#Fail to update Registration Rules"))
            return
        }
        const session = CoreControllers.sessionManager
        if (session) {
            session.autoLogout = logoutId !== AppConstants.OFF_POLICY
            if (session.autoLogout)
                session.sessionTimeString = logoutId
        }
        popMeStackView()
    }

    header.text: qsTr("T_Registration_rules", "hd#Registration rules")
    onFooterApplyClicked: apply()

    Column {
        parent: root.contentArea.contentItem
        x: 40
        y: 20
        width: root.width - 60  // the boxes end where the other settings pages' end
        spacing: 10
        PolicySelection {
            id: autoLogout
            objectName: "autoLogoutSelection"
            captionText: qsTr("T_Auto_logout_on_inactivity_after_", "drodoti#Auto. logout on inactivity after:")
            policyModel: root.policies ? root.policies.autoLogoutOnInactivitySelectionModel : null
        }
        PolicySelection {
            id: failedAttempts
            objectName: "failedAttemptsSelection"
            captionText: qsTr("T_Failed_attempts_", "drodoti#Failed attempts:")
            policyModel: root.policies ? root.policies.failedAttemtsSelectionModel : null
        }
        PolicySelection {
            id: afterMax
            objectName: "afterMaxSelection"
            captionText: qsTr("T_After_max_failed_attempts_", "drodoti#After max. failed attempts:")
            policyModel: root.policies ? root.policies.afterMaxFailedAttemtsSelectionModel : null
            // Follows the pending choice, so one visit can set both.
            enabled: failedAttempts.pendingIndex !== 0
        }
    }
}
