import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Measurement/MeasurementPreview"

// The home screen: the measurement preview, the start tile of the active method and the grid of
// shortcut tiles. Tile actions call the functions the dashboard overrides.
BaseView {
    id: homeView
    objectName: "homescreenView"
    width: AppStyle.homescreenWidth
    height: AppStyle.homescreenHeight

    readonly property string imagePath: "qrc:/core/assets/images/Homescreen/"
    readonly property color tileColor: "#0085AD"

    // Overridden by the dashboard.
    property var tileActions: ({})

    signal startTileClicked()

    // False until the backend has told the active method (no session manager: nothing to wait for).
    readonly property bool activeMethodKnown: (CoreControllers.sessionManager ? CoreControllers.sessionManager.activeMethodKnown : undefined) ?? true

    function missingSensor(message) {
        isMeasurmentScreenOpen = false
        missingSensorPopup.openPopupWithMsg(message)
    }

    function startMeasurementLogger() {
        const logger = _measurementLoggerController
        const session = CoreControllers.sessionManager
        if (!logger || !logger.loadActiveMethodSettings((session ? session.activeMethodUuid : undefined) ?? "")) {
            missingSensor(qsTr("T_Failed_to_load_the_method_settings", "Failed to load the settings of the active method."))
            return
        }
        const check = logger.validateConfiguredSensors()
        if (!((check ? check.valid : undefined) ?? false)) {
            missingSensor(qsTr("T_The_method_cannot_be_started_with_the_connected_sensors",
                               "The method cannot be started with the connected sensors:") + "\n" + ((check ? check.message : undefined) ?? ""))
            return
        }
        const sensor = logger.sensorForMeasuredValue(0)
        if (!sensor) {
            missingSensor(qsTr("T_The_sensor_configured_for_this_method_is_not_connected",
                               "The sensor configured for this method is not connected."))
            return
        }
        const parameters = { "sensor": sensor, "parentViewRef": homeView, "navigationCompRef": homeView.navigationCompRef }
        if (!logger.sampleIdEnteredManually)
            homeView.navigationCompRef.push("qrc:/tessaro/qml/Method/MeasurementLogger/MeasurementLogger.qml", parameters)
        else
            homeView.navigationCompRef.push("qrc:/tessaro/qml/Method/MeasurementLogger/MeasurementLoggerSampleIdView.qml",
                                            parameters)
    }

    ConfirmationPopup {
        id: missingSensorPopup
        objectName: "missingSensorPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
    }

    ConfirmationPopup {
        id: shutdownConfirmation
        objectName: "shutdownConfirmation"
        imageSource: AppStyle.iconPath.iconError
        message: qsTr("T_Are_you_sure_you_want_to_turn_off_the_system_Press_Shutdown_to_confirm",
                      "Are you sure you want to turn off the system? Press 'Shutdown' to confirm.")
        okButton.text: qsTr("T_Shut_down", "btnbarlong#Shutdown")
        cancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
        onOkClicked: {
            if (CoreControllers.systemEvent) CoreControllers.systemEvent.request_poweroff()
            close()
        }
        onCancelClicked: close()
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 64
        anchors.rightMargin: 64
        anchors.topMargin: 47
        anchors.bottomMargin: 20
        spacing: 80

        Column {
            width: 260
            height: 482
            spacing: 24
            MeasurementPreview { width: 256; height: 232 }
            Rectangle {
                id: startTile
                objectName: "startTile"
                width: 256
                height: 232
                border.color: homeView.tileColor
                radius: 4
                Image {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -20
                    width: 120
                    height: 120
                    sourceSize: Qt.size(120, 120)
                    source: homeView.imagePath + "start.svg"
                }
                Text {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 12
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 16
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    color: homeView.tileColor
                    text: homeView.activeMethodKnown
                          ? ((CoreControllers.sessionManager ? CoreControllers.sessionManager.activeMethodDisplayName : undefined) ?? "")
                          : qsTr("T_Active_method_not_known_yet", "Active method not known yet")
                }
                MouseArea { anchors.fill: parent; onClicked: homeView.startTileClicked() }
            }
        }

        Grid {
            id: shortcutGrid
            width: 545
            height: 485
            columns: 3
            rows: 3
            columnSpacing: 55
            rowSpacing: 10
            Repeater {
                model: [
                    { name: "systemButton", icon: "system.svg", text: qsTr("T_System", "btnshort#System") },
                    { name: "methodButton", icon: "method.svg", text: qsTr("T_Method", "btnshort#Method") },
                    { name: "historyButton", icon: "history.svg", text: qsTr("T_History", "btnshort#History") },
                    { name: "calibrationButton", icon: "calibration.svg", text: qsTr("T_CAL", "btnshort#CAL") },
                    { name: "shortcut1", icon: "", text: "" },
                    { name: "shortcut2", icon: "", text: "" },
                    { name: "shortcut3", icon: "", text: "" },
                    { name: "shortcut4", icon: "", text: "" },
                    { name: "shutdownButton", icon: "shutdown.svg", text: qsTr("T_Shut_down", "btnshort#Shut down") }
                ]
                delegate: Rectangle {
                    objectName: modelData.name
                    width: 134
                    height: 134
                    radius: 4
                    readonly property color tileTextColor: modelData.icon !== "" ? homeView.tileColor : "#80C4C4C4"
                    border.color: tileTextColor
                    Image {
                        visible: modelData.icon !== ""
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 14
                        width: 80
                        height: 80
                        sourceSize: Qt.size(80, 80)
                        source: modelData.icon !== "" ? homeView.imagePath + modelData.icon : ""
                    }
                    StoredText {
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 10
                        anchors.horizontalCenter: parent.horizontalCenter
                        color: parent.tileTextColor
                        storedText: modelData.text
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            const action = homeView.tileActions[modelData.name]
                            if (action)
                                action()
                            else if (modelData.name === "shutdownButton")
                                shutdownConfirmation.open()
                        }
                    }
                }
            }
        }
    }
}
