import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/features/audit_trail/qml"

// The device-management grid: device settings, communication, user management, the audit trail
// with its one-time activation, data import/export, the service menu, then the product's tiles;
// each opens its view on this screen's own stack.
BaseView {
    id: root
    objectName: "deviceManagementView"

    property list<Component> extraItems
    property alias mainStackView: stack
    property alias activationPopup: activation
    property alias infoPopup: info
    property bool activationPending: false
    property bool userManagementStepDone: false

    readonly property var userManagement: CoreControllers.userManagement
    readonly property var auditTrail: CoreControllers.auditTrail
    readonly property bool managementOn: (userManagement ? userManagement.enabled : undefined) ?? false

    function pushToStack(url, parameters) { stack.push(url, parameters) }

    iamDoneImpl: function(childView) {
        if (stack.depth > 1) stack.pop()
        else stack.clear()
    }

    function openMenu(url) {
        pushToStack(url, { "mainStackView": stack, "parentViewRef": root })
    }
    function permitted(permission) {
        const session = CoreControllers.sessionManager
        return session ? session.checkPermission(permission) === true : false
    }

    function openUserManagement() {
        if (!permitted("User management")) {
            info.openPopupWithMsg(qsTr("T_You_do_not_have_access_permission_Missing_permission_User_management",
                                       "You do not have access permission.\nMissing permission: User management"))
            return false
        }
        stack.push("qrc:/core/features/user_management/qml/UserManagementView.qml",
                   {"parentViewRef": root, "mainStackView": stack})
        return true
    }

    function openAuditTrail() {
        if (!permitted("Audit Trail")) {
            info.openPopupWithMsg(qsTr("T_You_do_not_have_access_permission_Missing_permission_Audit_Trail",
                                       "You do not have access permission.\nMissing permission: Audit Trail"))
            return
        }
        if (!(auditTrail && auditTrail.enabled)) {
            activation.open()
            return
        }
        stack.push("qrc:/core/features/audit_trail/qml/AuditTrailView.qml", {"parentViewRef": root, "mainStackView": stack})
    }

    function activationApplied() {
        userManagementStepDone = true
        if (!managementOn) {
            activationPending = true
            openUserManagement()
            activation.close()
            return
        }
        const result = auditTrail ? auditTrail.activateAuditTrailSettings() : {"message": "", "status": false}
        info.openPopupWithMsg(result.message)
        activation.close()
    }

    function enableDrawers(enable) {
        if (typeof dashboard !== "undefined" && dashboard && dashboard.enableDragArea)
            dashboard.enableDragArea(enable)
    }

    // An applied activation waits for user management however the user switches it on (from the
    // step it opened, or later from its tile); one that then fails says so.
    onManagementOnChanged: {
        if (activationPending && managementOn) {
            activationPending = false
            userManagementStepDone = true
            const result = auditTrail ? auditTrail.activateAuditTrailSettings() : {"message": "", "status": false}
            if (!result.status)
                info.openPopupWithMsg(result.message)
        }
    }
    // A page on this stack keeps the drawer open against swipes; the grid alone does not.
    property bool holdingDrag: false
    function holdDrawer(hold) {
        if (hold === holdingDrag) return
        holdingDrag = hold
        if (typeof dashboard !== "undefined" && dashboard && dashboard.holdDrag)
            dashboard.holdDrag(hold)
    }
    Component.onDestruction: holdDrawer(false)
    Connections {
        target: stack
        function onDepthChanged() {
            root.holdDrawer(stack.depth > 0)
        }
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    Grid {
        x: 40
        y: 40
        spacing: 20
        columns: 4
        GenericGridItem {
            objectName: "deviceSettingsTile"
            iconPath: "qrc:/core/assets/images/SystemSlider/device_settings.svg"
            text: qsTr("T_Device_Settings", "btnmenu#Device Settings")
            onClicked: root.openMenu("qrc:/core/features/settings/qml/DeviceSettingsView.qml")
        }
        GenericGridItem {
            objectName: "communicationTile"
            iconPath: "qrc:/core/assets/images/SystemSlider/communication.svg"
            text: qsTr("T_Communication", "btnmenu#Communication")
            onClicked: {
                if (root.permitted("Communication")) {
                    root.openMenu("qrc:/core/features/communication/qml/CommunicationMainView.qml")
                    return
                }
                info.openPopupWithMsg(qsTr("T_You_do_not_have_access_permission_Missing_permission_Communication",
                                           "You do not have access permission.\nMissing permission: Communication"))
            }
        }
        GenericGridItem {
            objectName: "userManagementTile"
            iconPath: "qrc:/core/assets/images/SystemSlider/user_management.svg"
            text: qsTr("T_User_management", "btnmenu#User management")
            onClicked: root.openUserManagement()
        }
        GenericGridItem {
            objectName: "auditTrailTile"
            iconPath: "qrc:/core/assets/images/SystemSlider/audit_trail.svg"
            text: qsTr("T_Audit_Trail", "btnmenu#Audit Trail")
            onClicked: root.openAuditTrail()
        }
        GenericGridItem {
            objectName: "apiAccessTile"
            iconPath: "qrc:/core/assets/images/SystemSlider/api_access.svg"
            text: qsTr("T_API_Access", "btnmenu#API Access")
            // Opened as the grid's own menus are, so that its Back returns to the grid.
            onClicked: root.openMenu("qrc:/core/features/api_access/qml/ApiAccessView.qml")
        }
        GenericGridItem {
            objectName: "dataTransferTile"
            iconPath: "qrc:/core/assets/images/SystemSlider/data_transfer.svg"
            text: qsTr("T_DataImpEx", "btnmenu#Data import/export")
            onClicked: root.openMenu("qrc:/core/features/data_transfer/qml/DataTransferMainView.qml")
        }
        GenericGridItem {
            objectName: "serviceTile"
            iconPath: "qrc:/core/assets/images/SystemSlider/service.svg"
            text: qsTr("T_Service", "btnmenu#Service")
            onClicked: root.openMenu("qrc:/core/features/service/qml/ServiceView.qml")
        }
        Repeater {
            model: root.extraItems.length
            delegate: Loader { sourceComponent: root.extraItems[index] }
        }
    }

    // The grid stays hidden under an open view.
    Rectangle {
        anchors.fill: parent
        visible: stack.depth > 0
        color: AppStyle.componentBackgroundColor
    }
    SubViewStack {
        id: stack
        objectName: "deviceManagementStack"
        anchors.fill: parent
    }

    AuditTrailActivationPopup {
        id: activation
        onApplyClicked: root.activationApplied()
        onCancelClicked: close()
        onOkClicked: close()
        onOpened: if (stack.depth === 0) root.enableDrawers(false)
        onClosed: root.enableDrawers(true)
    }

    ConfirmationPopup {
        id: info
        objectName: "deviceManagementInfo"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
    }
}
