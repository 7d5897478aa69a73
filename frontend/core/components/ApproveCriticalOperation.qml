import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// The credential view of a two-level approval over an ApproveCriticalOperationController. The
// password leaves the view only with approvalValidated; the view keeps no copy once it closes.
BaseView {
    id: root

    property var controller: null
    property var parentStackView: null
    property alias userNameField: userName
    property alias passwordField: password
    property alias approveButton: approve
    property alias cancelButton: cancel

    signal approvalValidated(string approverUuid, string approverName, int approvalLevel, string username, string password)
    signal approvalCancelled()

    function close() {
        userName.contentText = ""
        password.contentText = ""
        if (parentStackView && parentStackView.depth > 1)
            parentStackView.pop()
    }

    Connections {
        target: root.controller
        function onApprovalValidated(approverUuid, approverName, approvalLevel, username, password) {
            root.approvalValidated(approverUuid, approverName, approvalLevel, username, password)
            root.close()
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16
        SubViewHeader {
            width: parent.width
            text: {
                const level = root.controller ? root.controller.currentLevel : 0
                if (level === 1)
                    return qsTr("T_Approval_First_Level", "First level approval")
                if (level === 2)
                    return qsTr("T_Approval_Second_Level", "Second level approval")
                return qsTr("T_Approval", "Approval")
            }
        }
        GenericFormInputTextField {
            id: userName
            title: qsTr("T_User_name", "User name")
            viewName: title
            maxLength: AppStyle.userNameTextEditControlCharLimit
            onApplyBtnClicked: if (root.controller) root.controller.username = getText()
        }
        GenericFormInputTextField {
            id: password
            title: qsTr("T_Password", "Password")
            viewName: title
            isPasswordField: true
            maxLength: AppStyle.passwordTextEditControlCharLimit
            onApplyBtnClicked: if (root.controller) root.controller.password = getText()
        }
        Text {
            visible: text !== ""
            text: root.controller && root.controller.errorMessage ? root.controller.errorMessage : ""
            color: AppStyle.componentErrorColor
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
        }
        Row {
            spacing: 20
            GenericSubViewFooterHighlightableButton {
                id: approve
                isHighLighted: true
                enabled: root.controller !== null && !root.controller.isProcessing
                         && userName.getText() !== "" && password.getText() !== ""
                text: qsTr("T_Approve", "btnbar#Approve")
                onClicked: root.controller.submitApproval()
            }
            GenericSubViewFooterHighlightableButton {
                id: cancel
                text: qsTr("T_Cancel", "btnbar#Cancel")
                onClicked: {
                    root.approvalCancelled()
                    if (root.controller)
                        root.controller.reset()
                    root.close()
                }
            }
        }
    }
}
