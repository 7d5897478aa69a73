import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The permission tree of one role: groups and their permissions, editable or read-only.
BaseView {
    id: root
    objectName: "EditRolePermissions"

    property var parentStackView: null
    property var parentUserViewRef: null
    property bool isSys: false
    property string roleName: ""
    property string roleUuid: ""
    property bool roleInfo: false
    property alias permissionList: list
    property alias errorPopup: error

    readonly property var userManagement: CoreControllers.userManagement
    readonly property var permissions: userManagement ? userManagement.permission : null

    readonly property var labels: ({
        "Method Slider": qsTr("T_Method_Slider", "perm#Method Slider"),
        "System Slider": qsTr("T_System_Slider", "perm#System Slider"),
        "Data Slider": qsTr("T_Data_Slider", "perm#Data Slider"),
        "Homescreen": qsTr("T_Homescreen", "perm#Homescreen"),
        "Create method": qsTr("T_Create_method", "perm#Create method"),
        "Delete method": qsTr("T_Delete_method", "perm#Delete method"),
        "Copy method": qsTr("T_Copy_method", "perm#Copy method"),
        "Set Favourite": qsTr("T_Set_Favourite", "perm#Set Favourite"),
        "Start method": qsTr("T_Start_method", "perm#Start method"),
        "Start Cal": qsTr("T_Start_Cal", "perm#Start Cal"),
        "Cal settings": qsTr("T_Cal_settings", "perm#Cal settings"),
        "Buffer / Bufferset": qsTr("T_Buffer_Bufferset", "perm#Buffer / Bufferset"),
        "Revision method (digital signature)": qsTr("T_Revision_method", "perm#Revision method (digital signature)"),
        "Approval method (digital signature)": qsTr("T_Approval_method", "perm#Approval method (digital signature)"),
        "lock / unlock method": qsTr("T_lock_unlock_method", "perm#lock / unlock method"),
        "Setting - Date / Time": qsTr("T_Setting_Date_Time", "perm#Setting - Date / Time"),
        "User management": qsTr("T_User_management", "perm#User management"),
        "Communication": qsTr("T_Communication", "perm#Communication"),
        "Data Im/Export": qsTr("T_Data_Im_Export", "perm#Data Im/Export"),
        "External device": qsTr("T_External_device", "perm#External device"),
        "Service - Reset": qsTr("T_Service_Reset", "perm#Service - Reset"),
        "Service-SW-Update": qsTr("T_perm_Service_SW_Update", "perm#Service-SW-Update"),
        "Revision result (digital signature)": qsTr("T_Revision_result", "perm#Revision result (digital signature)"),
        "Approval result (digital signature)": qsTr("T_Approval_result", "perm#Approval result (digital signature)"),
        "Audit Trail": qsTr("T_Audit_Trail", "perm#Audit Trail"),
        "History": qsTr("T_History", "perm#History"),
        "Worklist": qsTr("T_Worklist", "perm#Worklist"),
        "Recalculation": qsTr("T_Recalculation", "perm#Recalculation"),
        "Create shortcut": qsTr("T_Create_shortcut", "perm#Create shortcut"),
        "start short": qsTr("T_start_short", "perm#start short"),
        "start active method": qsTr("T_start_active_method", "perm#start active method")
    })

    function label(name) { return labels[name] !== undefined ? labels[name] : name }

    // A tapped group sets its permissions; a permission row tells its group.
    function toggled(row, isGroup, checked) {
        if (!permissions)
            return
        if (isGroup) {
            permissions.setCheckState(row, -1, checked)
            permissions.setParentCheckState(row, checked)
        } else {
            permissions.setCheckState(row, permissions.getIndexOfPermissionParent(row), checked)
        }
    }

    function apply() {
        if (!userManagement)
            return
        const result = userManagement.applyPermissions(roleUuid)
        if (!result.status) {
            error.openPopupWithMsg(qsTr("T_Error_while_updating_permissions_for_user_VAR1_",
                                        "msgpopup#Error while updating permissions for user (%1)").replace("%1", roleName))
            return
        }
        if (parentUserViewRef && typeof parentUserViewRef.roleSaved === "function")
            parentUserViewRef.roleSaved(roleUuid)
        close()
    }

    function close() {
        if (parentStackView && parentStackView.depth > 1)
            parentStackView.pop()
        else if (parentStackView && parentStackView.clear)
            parentStackView.clear()
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    SubViewHeader {
        id: header
        width: parent.width
        text: root.roleInfo ? qsTr("T_Assignment_of_user_rights", "hd#Assignment of user rights")
                            : qsTr("T_Edit_role_permissions", "hd#Edit role permissions")
    }
    SingleLineText {
        id: roleLine
        objectName: "roleNameLine"
        x: 20
        width: parent.width - 40
        anchors.top: header.bottom
        visible: root.roleName !== ""
        height: visible ? 40 : 0
        fullText: qsTr("T_Role_name", "usr#Role name") + ": " + root.roleName
    }
    ListView {
        id: list
        objectName: "permissionList"
        anchors.top: roleLine.bottom
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        model: root.permissions
        delegate: GenericCheckBox {
            objectName: "permission" + index
            x: model.groupParent ? 20 : 60
            width: ListView.view.width - x
            height: model.groupParent ? 60 : 52
            text: root.label(model.name)
            font.bold: model.groupParent
            font.pixelSize: model.groupParent ? AppStyle.componentPixelSizeStd + 2 : AppStyle.componentPixelSizeStd
            checked: model.isChecked
            enabled: !root.isSys
            onToggled: root.toggled(index, model.groupParent, checked)
        }
    }
    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "backButton"
            visible: root.isSys
            isHighLighted: true
            text: qsTr("T_Back", "btnbar#Back")
            onClicked: root.close()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "applyButton"
            visible: !root.isSys
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.apply()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "cancelButton"
            visible: !root.isSys
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.close()
        }
    }
    ConfirmationPopup {
        id: error
        objectName: "permissionsError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
