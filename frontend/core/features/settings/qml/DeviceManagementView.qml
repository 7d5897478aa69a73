import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The device-management grid: device settings, communication, data import/export, then the
// product's tiles; each opens its menu on the view's own page stack.
BaseView {
    id: root
    property list<Component> extraItems
    property alias mainStackView: stack
    function pushToStack(url, parameters) { stack.push(url, parameters) }
    function iamDone(childView) {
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
                permissionInfo.text = qsTr("T_You_do_not_have_access_permission_", "You do not have access permission.") + "\n"
                                    + qsTr("T_Missing_permission_", "Missing permission:") + " Communication"
                permissionInfo.showPopUpInfo()
            }
        }
        GenericGridItem {
            objectName: "dataTransferTile"
            iconPath: "qrc:/core/assets/images/SystemSlider/data_transfer.svg"
            text: qsTr("T_DataImpEx", "btnmenu#Data import/export")
            onClicked: root.openMenu("qrc:/core/features/data_transfer/qml/DataTransferMainView.qml")
        }
        Repeater {
            model: root.extraItems.length
            delegate: Loader { sourceComponent: root.extraItems[index] }
        }
    }
    SubViewStack {
        id: stack
        objectName: "deviceManagementStack"
        anchors.fill: parent
        // The grid does not show through an open menu.
        background: Rectangle { visible: stack.depth > 0; color: AppStyle.componentBackgroundColor }
    }
    InfoPopUpView { id: permissionInfo }
}
