import QtQuick 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/features/session/qml"

// Names a new role; the role list opens its permissions once the role is appended.
BaseView {
    id: root
    objectName: "addRoles"

    property var parentStackView: null
    property var parentUserViewRef: null
    property alias roleNameField: nameField

    readonly property var userManagement: CoreControllers.userManagement

    // Words at single blanks, each with a capital first letter and the rest in lower case.
    function normalised(text) {
        return text.split(" ").map(function(word) {
            return word.length > 0 ? word.charAt(0).toUpperCase() + word.substring(1).toLowerCase() : word
        }).join(" ")
    }

    function showError(text) {
        if (parentUserViewRef) parentUserViewRef.showError(text)
    }

    function apply() {
        const text = nameField.getText()
        if (text === "") {
            nameField.fieldError = qsTr("T_Input_is_empty_", "msgedfi#Input is empty.")
            return
        }
        if (nameField.hasValidationError || !userManagement)
            return
        const name = normalised(text)
        if (userManagement.roles && userManagement.roles.getIndexOfRoleByName(name) >= 0) {
            showError(qsTr("T_Role_VAR1_already_exist_", "msgpopup#Role (%1) already exist!").replace("%1", name))
            return
        }
        if (parentUserViewRef) parentUserViewRef.roleToScroll = name
        const result = userManagement.addNewRole(name)
        if (result.status)
            return
        if (result.extendedStatus === 13)
            showError(qsTr("T_Role_VAR1_already_exist_", "msgpopup#Role (%1) already exist!").replace("%1", name))
        else
            showError(qsTr("T_Error_while_add_role_VAR1_", "msgpopup#Error while add role (%1)").replace("%1", name))
    }

    function close() {
        if (parentUserViewRef) parentUserViewRef.addingRole = false
        if (parentStackView && parentStackView.depth > 1)
            parentStackView.pop()
    }

    RoleNameValidator { id: roleValidator; maxLength: 21 }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    SubViewHeader {
        id: header
        width: parent.width
        text: qsTr("T_New_role", "hd#New role")
    }
    SessionField {
        id: nameField
        objectName: "roleNameField"
        x: 40
        anchors.top: header.bottom
        anchors.topMargin: 10
        title: qsTr("T_Role_name", "edfiti#Role name")
        titleView: qsTr("T_Enter_Role_name", "edfiti#Enter role name")
        viewName: qsTr("T_New_role", "hd#New role")
        maxLength: 21
        validator: roleValidator
    }
    Row {
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "applyButton"
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.apply()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "cancelButton"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.close()
        }
    }
}
