import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// The credential view of a two-level approval over an ApproveCriticalOperationController. The
// password leaves the view only with approvalValidated; the view keeps no copy once it closes.
GenericSubViewAreaWindow {
    id: root
    objectName: "approveCriticalOperation"

    property var controller: null
    property alias userNameField: userName
    property alias passwordField: password
    property alias approveButton: root.footerApplyButton
    property alias cancelButton: root.footerCancelButton

    readonly property bool processing: (controller ? controller.isProcessing : undefined) ?? false
    readonly property int level: (controller ? controller.currentLevel : undefined) ?? 0

    signal approvalValidated(string approverUuid, string approverName, int approvalLevel, string username, string password)
    signal approvalCancelled()

    header.text: level === 1 ? qsTr("T_Approval_First_Level", "Approval First Level")
               : level === 2 ? qsTr("T_Approval_Second_Level", "Approval Second Level")
               : qsTr("T_Approval", "Approval")

    function popParent() {
        if (parentStackView && parentStackView.depth > 0)
            parentStackView.pop()
        else
            console.error("Cannot pop: parentStackView is null or depth is 0")
    }

    function forgetInput() {
        userName.contentText = ""
        password.contentText = ""
    }

    footerApplyButton.text: qsTr("T_Approve", "Approve")
    footerApplyButton.enabled: controller !== null && !processing
                               && ((controller.username ?? "") !== "") && ((controller.password ?? "") !== "")
    footerCancelButton.text: qsTr("T_Cancel", "Cancel")
    footerCancelButton.enabled: !processing
    onFooterApplyClicked: if (controller) controller.submitApproval()
    onFooterCancelClicked: {
        root.approvalCancelled()
        if (controller) controller.reset()
        root.forgetInput()
        // The window's own cancel pops the parent stack already when it holds more than one page.
        if (!parentStackView || parentStackView.depth <= 1) root.popParent()
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onApprovalValidated(approverUuid, approverName, approvalLevel, username, password) {
            root.approvalValidated(approverUuid, approverName, approvalLevel, username, password)
            root.forgetInput()
            if (root.parentStackView) root.popParent()
        }
        function onApprovalFailed(errorMessage) {
            console.log("Approval failed:", errorMessage)
        }
        // A field edited through its popup no longer follows its binding: the controller's
        // changes (the password cleared after a try) are copied in, so Approve follows both.
        function onUsernameChanged() {
            if (userName.contentText !== root.controller.username) userName.contentText = root.controller.username
        }
        function onPasswordChanged() {
            if (password.contentText !== root.controller.password) password.contentText = root.controller.password
        }
    }

    Column {
        anchors.top: root.header.bottom
        width: root.width
        leftPadding: 40
        topPadding: 10
        spacing: 12
        Text {
            objectName: "approvalPrompt"
            readonly property string operation: (root.controller ? root.controller.operationName : undefined) ?? ""
            visible: text !== ""
            width: root.width - 80
            wrapMode: Text.WordWrap
            text: operation === "" ? "" : qsTr("T_Enter_Credentials_To_Approve", "Enter credentials to approve %1 in %2 level")
                                              .replace("%1", operation)
                                              .replace("%2", root.level === 1 ? qsTr("T_Approval_level_first", "first")
                                                                              : qsTr("T_Approval_level_second", "second"))
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        GenericFormInputTextField {
            id: userName
            title: qsTr("T_User", "edfiti#User")
            viewName: qsTr("T_Login", "edfiti#Login")
            titleView: qsTr("T_Enter_name", "edfiti#Enter user name")
            maxLength: AppStyle.defaultTextEditControlCharLimit
            enabled: !root.processing
            opacity: enabled ? 1.0 : 0.5
            contentText: (root.controller ? root.controller.username : undefined) ?? ""
            onTextChanged: if (root.controller && root.controller.username !== text) root.controller.username = text
        }
        GenericFormInputTextField {
            id: password
            title: qsTr("T_Password", "edfiti#Password")
            viewName: qsTr("T_Login", "edfiti#Login")
            titleView: qsTr("T_Enter_Password", "edfiti#Enter user password")
            isPasswordField: true
            maxLength: AppStyle.passwordTextEditControlCharLimit
            enabled: !root.processing
            opacity: enabled ? 1.0 : 0.5
            contentText: (root.controller ? root.controller.password : undefined) ?? ""
            onTextChanged: if (root.controller && root.controller.password !== text) root.controller.password = text
        }
        StoredText {
            longestShown: 0
            objectName: "approvalError"
            readonly property string message: (root.controller ? root.controller.errorMessage : undefined) ?? ""
            visible: message !== ""
            width: root.width - 80
            wrapMode: Text.WordWrap
            storedText: message
            color: AppStyle.componentErrorColor
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
        }
        Text {
            visible: root.processing
            text: qsTr("T_Processing", "Processing...")
            color: AppStyle.componentTextColor
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
        }
    }
}
