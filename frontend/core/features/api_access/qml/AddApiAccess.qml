import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/features/user_management/qml"
import "qrc:/core/features/session/qml"

// A new named API secret with the permissions the user may give it.
BaseView {
    id: root
    objectName: "addApiAccess"

    property var parentStackView: null
    property var listView: null
    property var checkedNames: ({})
    property alias nameField: name
    property alias warningPopup: warning

    NameLabels { id: nameLabels }
    readonly property var controller: typeof _apiAccessController !== "undefined" ? _apiAccessController : null
    readonly property var userManagement: CoreControllers.userManagement
    readonly property bool managementOn: (userManagement ? userManagement.enabled : undefined) ?? false
    readonly property var offered: offeredPermissions()

    function offeredPermissions() {
        if (!controller) return []
        const assignable = controller.assignablePermissionNames()
        if (!managementOn) return assignable
        const held = userManagement ? userManagement.getCurrentUserPermissionsList() : []
        const names = []
        for (const p of held)
            if (assignable.indexOf(p.name) >= 0 && names.indexOf(p.name) < 0) names.push(p.name)
        return names
    }
    function isChecked(permission) {
        return (controller && controller.isPermissionMandatory(permission)) || checkedNames[permission] === true
    }
    function toggle(permission) {
        const copy = Object.assign({}, checkedNames)
        copy[permission] = !(copy[permission] === true)
        checkedNames = copy
    }
    function apply() {
        const text = name.getText()
        if (text === "") {
            warning.openPopupWithMsg(qsTr("T_Please_enter_a_secret_name_", "msgpopup#Please enter a secret name."))
            return
        }
        const chosen = offered.filter(function(p) { return root.isChecked(p) })
        if (chosen.length === 0) {
            warning.openPopupWithMsg(qsTr("T_Please_select_at_least_one_permission_", "msgpopup#Please select at least one permission."))
            return
        }
        const result = controller.createAccess(userManagement ? userManagement.currentUserUuid : "", text, chosen)
        if (!result.success) {
            warning.openPopupWithMsg(qsTr("T_Error_while_creating_the_API_secret_", "msgpopup#Error while creating the API secret."))
            return
        }
        if (listView) listView.created(result.raw_secret)
        close()
    }
    function close() {
        if (parentStackView && parentStackView.depth > 1) parentStackView.pop()
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    SubViewHeader {
        id: header
        width: parent.width
        text: qsTr("T_New_API_secret", "hd#New API secret")
    }
    Column {
        x: 40
        anchors.top: header.bottom
        anchors.topMargin: 10
        spacing: 10
        SessionField {
            id: name
            objectName: "secretNameField"
            title: qsTr("T_Secret_name_", "edfiti#Secret name *")
            titleView: qsTr("T_Enter_secret_name_", "edfiti#Enter secret name *")
            viewName: qsTr("T_New_API_secret", "hd#New API secret")
            maxLength: AppStyle.portNametextEditControlCharLimit
        }
        Text {
            text: qsTr("T_Permissions_", "infofi#Permissions *")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        Repeater {
            model: root.offered
            delegate: GenericCheckBox {
                objectName: "permissionRow" + index
                readonly property bool mandatory: root.controller ? root.controller.isPermissionMandatory(modelData) : false
                text: mandatory ? qsTr("T_Permission_required_suffix", "perm#%1 (required)").replace("%1", nameLabels.permission(modelData))
                                : nameLabels.permission(modelData)
                checked: root.isChecked(modelData)
                enabled: !mandatory
                onClicked: root.toggle(modelData)
            }
        }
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
    ConfirmationPopup {
        id: warning
        objectName: "apiWarning"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
