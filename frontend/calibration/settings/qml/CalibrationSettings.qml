import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The calibration settings of one sensor type: a vertical tab per settings page, each guarded
// by a permission of the session manager (every tab is offered while there is none). A stack
// view in the content area shows the chosen page.
BaseView {
    id: root
    objectName: "calibrationSettings"

    property string sensorTypeIndex: ""
    property var mainStackView: null
    property var parentStackView: null
    property bool isLYRCheckSettings: false
    property bool isMethodSettings: false
    property int selectedIndex: -1
    property int itemHeight: 80
    readonly property string subMenu: isMethodSettings ? qsTr("T_Method", "btntab#Method")
                                                       : qsTr("T_Calibration", "btntab#Calibration")
    readonly property string settingsPermission: "Cal settings"
    readonly property string bufferPermission: "Buffer / Bufferset"
    property var verticalBarModel: []
    property alias subMenuStackView: content
    property alias accessPopup: access

    readonly property string calibrationFolder: "qrc:/tessaro/qml/Calibration/"

    function tab(name, file, objectName, permission) {
        return { "controlName": name, "componentFileName": file, "objectName": objectName,
                 "permission": permission, "accessPermission": hasPermission(permission) }
    }
    function hasPermission(permission) {
        const session = CoreControllers.sessionManager
        return session ? session.checkPermission(permission) === true : true
    }
    function tabsFor(type) {
        const settings = qsTr("T_Settings", "btntab#Settings")
        switch (type) {
        case "Cond":
            return [tab(settings, calibrationFolder + "Conductivity/ConductivityCalibrationSettingsSubViewAreaWindow.qml",
                        settingsPermission, settingsPermission)]
        case "pH":
        case "pH_HMK":
            return [tab(settings, calibrationFolder + "pHCalibration/PhCalibrationSettingsListView.qml",
                        settingsPermission, settingsPermission),
                    tab(qsTr("T_Buffersets", "btntab#Buffersets"),
                        calibrationFolder + "pHCalibration/PhCalibrationSettings/PhCalibrationBuffersetListView.qml",
                        bufferPermission, bufferPermission),
                    tab(qsTr("T_Buffers", "btntab#Buffers"),
                        calibrationFolder + "pHCalibration/PhCalibrationSettings/PhCalibrationBufferListView.qml",
                        bufferPermission, bufferPermission)]
        case "LYR_Oxygen":
        case "Ralvix_Oxygen":
            return [tab(settings, calibrationFolder + "O2Calibration/O2CalibrationSettingsSubViewAreaWindow.qml",
                        settingsPermission, settingsPermission)]
        case "OUR_SOUR":
            return [tab(settings, "qrc:/tessaro/qml/Method/OurAndSourMethod/RidUridSettingsSubViewAreaWindow.qml",
                        settingsPermission, settingsPermission)]
        case "Turbidity":
            return [tab(settings, calibrationFolder + "TurbidityCalibration/TurbidityCalibrationSettingsSubViewAreaWindow.qml",
                        settingsPermission, settingsPermission)]
        }
        return []
    }

    // Shows the tab's page, or the access popup when its permission is not held.
    function loadComponent(index) {
        const entry = verticalBarModel[index]
        if (!entry)
            return false
        if (!entry.accessPermission) {
            access.open()
            return false
        }
        selectedIndex = index
        const properties = { "parentStackView": content, "mainStackView": root.mainStackView }
        // The calibration pages also read the sensor type and where the page was opened from.
        if (entry.componentFileName.startsWith(calibrationFolder)) {
            properties.sensorTypeIndex = root.sensorTypeIndex
            properties.isLYRCheckSettings = root.isLYRCheckSettings
        }
        content.replace(null, entry.componentFileName, properties, StackView.Immediate)
        return true
    }

    Component.onCompleted: {
        verticalBarModel = tabsFor(sensorTypeIndex)
        for (let i = 0; i < verticalBarModel.length; ++i) {
            if (verticalBarModel[i].accessPermission) {
                loadComponent(i)
                return
            }
        }
        if (verticalBarModel.length > 0)
            access.open()
    }

    // Opaque over the list it was opened from, and taking every press and wheel turn its pages
    // leave: the list below neither scrolls nor opens another page through it.
    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    MouseArea {
        objectName: "calibrationSettingsInputCover"
        anchors.fill: parent
        onWheel: wheel.accepted = true
    }

    Column {
        id: tabs
        width: 300
        spacing: 0
        Text {
            width: tabs.width
            height: 60
            leftPadding: 20
            verticalAlignment: Text.AlignVCenter
            text: root.subMenu
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        Repeater {
            model: root.verticalBarModel
            GenericTabButton {
                objectName: "tab_" + modelData.objectName
                width: tabs.width
                height: root.itemHeight
                text: modelData.controlName
                isSelected: index === root.selectedIndex
                opacity: modelData.accessPermission ? 1.0 : 0.5
                onClicked: root.loadComponent(index)
            }
        }
    }

    SubViewStack {
        id: content
        objectName: "calibrationSettingsStack"
        anchors.left: tabs.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    ConfirmationPopup {
        id: access
        objectName: "calibrationSettingsAccessPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        message: qsTr("T_You_do_not_have_access_permission_", "You do not have access permission.")
        hideCancelButton: true
        hideOkButton: false
        closePolicy: Popup.CloseOnPressOutside
        onClosed: if (root.mainStackView) root.mainStackView.clear()
        MouseArea {
            anchors.fill: parent
            onClicked: access.close()
        }
    }
}
