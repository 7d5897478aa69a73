import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Method"

// The default calibrations: start one (with "Start Cal") or open its settings (with "Cal settings";
// the pH settings also with "Buffer / Bufferset").
BaseView {
    id: root
    objectName: "calibrationMethods"
    property Item parentStackView: null
    property StackView mainStackView: null

    readonly property var session: typeof _sessionManager !== "undefined" ? _sessionManager : null
    readonly property var sensorsData: typeof _sensorsData !== "undefined" ? _sensorsData : null
    readonly property string editIcon: "qrc:/core/assets/images/SystemSlider/edit.svg"
    readonly property string infoIcon: "qrc:/core/assets/images/SystemSlider/info.svg"
    readonly property var calibrations: [
        { "label": qsTr("T_Default_con_Cal", "info2btn#Default conductivity-Cal"), "type": "Cond", "icon": editIcon },
        { "label": qsTr("T_Default_pH_Cal", "info2btn#Default pH-Cal"), "type": "pH", "icon": editIcon },
        { "label": qsTr("T_Default_o2_Cal", "info2btn#Default o2-Cal"), "type": "LYR_Oxygen", "icon": editIcon },
        { "label": qsTr("T_Default_pH_HMK_Cal", "info2btn#Default pH_HMK-Cal"), "type": "pH_HMK", "icon": infoIcon },
        { "label": qsTr("T_Default_Ralvix_Cal", "info2btn#Default Ralvix-Cal"), "type": "Ralvix_Oxygen", "icon": editIcon },
        { "label": qsTr("T_Default_Turbidity_Cal", "info2btn#Default turbidity-Cal"), "type": "Turbidity", "icon": editIcon }
    ]

    function permitted(name) { return session ? session.checkPermission(name) === true : false }

    function reloadDashboard() {
        if (typeof mainLoader !== "undefined" && typeof dashboardViewComponent !== "undefined") {
            mainLoader.sourceComponent = undefined
            mainLoader.sourceComponent = dashboardViewComponent
        }
        if (typeof mainApplicationWindow !== "undefined") mainApplicationWindow.typeOfCalibration = ""
    }

    function startCalibration(type) {
        if (!permitted("Start Cal")) {
            accessPopup.openPopupWithMsg(qsTr("T_You_do_not_have_access_permission_Missing_permission_Start_Cal",
                                              "You do not have access permission.\nMissing permission: Start Cal"))
            return
        }
        if (sensorsData) sensorsData.setSensorTypeFilterForCalibration(type)
        if (typeof mainApplicationWindow !== "undefined") mainApplicationWindow.typeOfCalibration = type
        if (!parentStackView) return
        const component = Qt.createComponent("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml")
        const view = component.createObject(null, { "navigationCompRef": parentStackView, "phHMKCalibration": type === "pH_HMK" })
        if (!view) return
        parentStackView.push(view)
        const model = sensorsData ? sensorsData.calibrationSensorModel : null
        const repeater = view.calibrationSensorsRepeater
        if (model && model.rowCount() === 1 && repeater && repeater.itemAt(0)) repeater.itemAt(0).selected()
    }

    // Every oxygen calibration ("LYR_Oxygen" and the BOD probe's "Ralvix_Oxygen") is guarded as the
    // other editable ones are; "pH" also opens with "Buffer / Bufferset" alone.
    function openSettings(type) {
        if (!permitted("Cal settings")) {
            if (type === "LYR_Oxygen" || type === "Ralvix_Oxygen" || type === "Cond" || type === "Turbidity") {
                accessPopup.openPopupWithMsg(qsTr("T_You_do_not_have_access_permission_Missing_permission_Cal_settings",
                                                  "You do not have access permission. Missing permission: Cal settings"))
                return
            }
            if (type === "pH" && !permitted("Buffer / Bufferset")) {
                accessPopup.openPopupWithMsg(qsTr("T_You_do_not_have_access_permission_Missing_permissions_Cal_settings_and_Buffer_Bufferset",
                                                  "You do not have access permission. Missing permissions: Cal settings and  Buffer / Bufferset"))
                return
            }
        }
        if (parentStackView)
            parentStackView.push("qrc:/tessaro/qml/Calibration/CalibrationSettings.qml", {
                "sensorTypeIndex": type, "mainStackView": parentStackView, "isLYRCheckSettings": true })
    }

    SubViewHeader {
        id: header
        width: parent.width
        text: qsTr("T_Calibration_methods", "hd#Calibration methods")
    }

    ListView {
        id: list
        objectName: "calibrationList"
        anchors.top: header.bottom
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.calibrations
        // The rows do not all fit the page: the bar shows that more follow and where.
        ScrollBar.vertical: ScrollBar {
            id: listBar
            objectName: "calibrationListScrollBar"
            width: 24
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            interactive: true
        }
        delegate: MethodListRow {
            objectName: "calibrationRow_" + index
            width: list.width - (listBar.policy === ScrollBar.AlwaysOn ? listBar.width : 0)
            label: modelData.label
            startIcon: "qrc:/core/assets/images/SystemSlider/play_blue.svg"
            rightIcon: modelData.icon
            onStartClicked: root.startCalibration(modelData.type)
            onRightClicked: root.openSettings(modelData.type)
        }
    }

    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        GenericSubViewFooterHighlightableButton {
            objectName: "backButton"
            isHighLighted: true
            text: qsTr("T_Back", "btnbar#Back")
            onClicked: root.reloadDashboard()
        }
    }

    // A refusal has no buttons: a tap on it or beside it dismisses it.
    ConfirmationPopup {
        id: accessPopup
        objectName: "accessPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideOkButton: false
        hideCancelButton: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        MouseArea {
            objectName: "accessPopupDismiss"
            anchors.fill: parent
            onClicked: accessPopup.close()
        }
    }
}
