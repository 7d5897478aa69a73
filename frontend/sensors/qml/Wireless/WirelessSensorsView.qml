import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// Search for wireless sensors, select them and connect them.
BaseView {
    id: root
    objectName: "wirelessSensorsView"
    width: AppStyle.homescreenWidth
    height: AppStyle.homescreenHeight

    readonly property var ctrl: _wirelessSensorCtrl
    readonly property int maxNumberOfSensors: _sensorManager ? _sensorManager.maxConnectedSensorCount : 0
    readonly property int adapterMaxNumberOfSensors: 3
    property var sensorsToConnect: []
    property int numberOfSensorsToConnect: 0
    property bool maxNumberOfSensorsPerAdaptersReached:
        numberOfSensorsToConnect > ctrl.adapterCount * adapterMaxNumberOfSensors
    property bool maxNumberOfSensorsReached: numberOfSensorsToConnect > maxNumberOfSensors
    property bool newAdapterDetected: false
    readonly property bool listEmpty: sensorList.count === 0
    readonly property var status: statusRule()
    readonly property bool searchEnabled: !ctrl.anySensorInProgress && ctrl.adapterCount > 0
    readonly property bool connectEnabled: numberOfSensorsToConnect > 0 && !newAdapterDetected
        && !maxNumberOfSensorsReached && !maxNumberOfSensorsPerAdaptersReached && !ctrl.scanRunning
        && !ctrl.anySensorInProgress && ctrl.adapterCount > 0
        && ctrl.connectedSensorsCount < numberOfSensorsToConnect

    // The first rule that holds: { error, key }.
    function statusRule() {
        if (ctrl.adapterCount === 0) return { error: true, key: "T_No_NWX_M_dongle_connected_" }
        if (ctrl.scanRunning)
            return { error: false, key: listEmpty ? "T_Search_in_progress"
                                                  : "T_Search_is_running_End_the_search_to_connect_the_sensors_" }
        if (ctrl.anySensorInProgress) return { error: false, key: "T_Connection_is_being_established_" }
        if (listEmpty) return { error: false, key: "T_Start_the_search_to_find_sensors_" }
        if (newAdapterDetected) return { error: true, key: "T_New_adapter_detected_Start_new_search_to_find_sensors_" }
        if (maxNumberOfSensorsReached)
            return { error: true, key: "T_Maximum_number_of_connectable_wireless_sensors_reached_" }
        if (maxNumberOfSensorsPerAdaptersReached)
            return { error: true, key: "T_Maximum_number_per_dongle_reached_Please_plug_in_another_dongle_" }
        if (ctrl.anySensorConnectingFailed)
            return { error: true, key: "T_Connection_failed_Try_again_or_start_new_search_" }
        if (ctrl.anySensorConnectionAborted)
            return { error: true, key: "T_To_reconnect_a_sensor_a_new_search_must_first_be_carried_out_" }
        if (numberOfSensorsToConnect <= 0 || ctrl.connectedSensorsCount < numberOfSensorsToConnect)
            return { error: false, key: "T_To_connect_first_select_sensors_and_then_press_Connect_" }
        return { error: false, key: "T_Start_a_new_search_to_connect_other_sensors" }
    }

    function statusText(key) {
        switch (key) {
        case "T_No_NWX_M_dongle_connected_": return qsTr("T_No_NWX_M_dongle_connected_", "hd#No NWX-M dongle connected.")
        case "T_Search_in_progress": return qsTr("T_Search_in_progress", "hd#Search in progress")
        case "T_Search_is_running_End_the_search_to_connect_the_sensors_":
            return qsTr("T_Search_is_running_End_the_search_to_connect_the_sensors_",
                        "hd#Search is running. End the search to connect the sensors.")
        case "T_Connection_is_being_established_":
            return qsTr("T_Connection_is_being_established_", "hd#Connection is being established...")
        case "T_Start_the_search_to_find_sensors_":
            return qsTr("T_Start_the_search_to_find_sensors_", "hd#Start the search to find sensors.")
        case "T_New_adapter_detected_Start_new_search_to_find_sensors_":
            return qsTr("T_New_adapter_detected_Start_new_search_to_find_sensors_",
                        "hd#Adapter added/removed. Start new search to find sensors.")
        case "T_Maximum_number_of_connectable_wireless_sensors_reached_":
            return qsTr("T_Maximum_number_of_connectable_wireless_sensors_reached_",
                        "hd#Limit of connectable sensors exceeded.")
        case "T_Maximum_number_per_dongle_reached_Please_plug_in_another_dongle_":
            return qsTr("T_Maximum_number_per_dongle_reached_Please_plug_in_another_dongle_",
                        "hd#Limit of connectable sensors exceeded. Additional adapter required.")
        case "T_Connection_failed_Try_again_or_start_new_search_":
            return qsTr("T_Connection_failed_Try_again_or_start_new_search_",
                        "hd#Connection failed. Try again or start new search.")
        case "T_To_reconnect_a_sensor_a_new_search_must_first_be_carried_out_":
            return qsTr("T_To_reconnect_a_sensor_a_new_search_must_first_be_carried_out_",
                        "hd#Start a new search to re-connect sensors.")
        case "T_To_connect_first_select_sensors_and_then_press_Connect_":
            return qsTr("T_To_connect_first_select_sensors_and_then_press_Connect_",
                        "hd#To connect, select sensor(s) and tap \"Connect\".")
        default:
            return qsTr("T_Start_a_new_search_to_connect_other_sensors", "hd#Start a new search to change connected sensors.")
        }
    }

    function removeSensorFromToConnectList(sensor) {
        const index = sensorsToConnect.indexOf(sensor)
        if (index >= 0) sensorsToConnect.splice(index, 1)
    }

    function updateCount() {
        numberOfSensorsToConnect = sensorsToConnect.length
        console.debug("numberOfSensorsToConnect: ", numberOfSensorsToConnect)
        console.debug("maxNumberOfSensorsReached: ", maxNumberOfSensorsReached)
    }

    function goBack() {
        const stack = StackView.view
        if (stack && stack.depth > 1) {
            stack.pop()
            return
        }
        if (typeof baseStackViewPopup !== "undefined") baseStackViewPopup.close()
        if (stack) stack.clear()
    }

    function searchTapped() {
        if (ctrl.scanRunning) {
            ctrl.stopWirelessSensorScan()
            return
        }
        sensorsToConnect = []
        numberOfSensorsToConnect = 0
        newAdapterDetected = false
        ctrl.startWirelessSensorScan()
    }

    Connections {
        target: root.ctrl
        function onAdapterCountChanged() {
            root.newAdapterDetected = true
            root.ctrl.stopWirelessSensorScan()
        }
    }

    // A sensor screen: the backend's sensor discovery runs while it is shown, or a scan finds nothing.
    readonly property var methodHost: typeof _methodHost !== "undefined" ? _methodHost : null
    Component.onCompleted: {
        if (typeof _vexAutoReadStateHandler !== "undefined" && _vexAutoReadStateHandler)
            _vexAutoReadStateHandler.wirelessScreenActive = true
        if (methodHost)
            methodHost.sensorScreenOpened()
    }
    Component.onDestruction: {
        if (typeof _vexAutoReadStateHandler !== "undefined" && _vexAutoReadStateHandler)
            _vexAutoReadStateHandler.wirelessScreenActive = false
        if (methodHost)
            methodHost.sensorScreenClosed()
    }

    component Spinner: Image {
        id: spin
        property bool running: false
        source: "qrc:/core/assets/images/MeasurementScreen/spinner_.png"
        width: AppStyle.wirelessBusyHeight
        height: AppStyle.wirelessBusyHeight
        fillMode: Image.PreserveAspectFit
        RotationAnimation on rotation {
            from: 0; to: 360; duration: 400; loops: Animation.Infinite; running: spin.running
        }
    }

    SubViewHeader {
        id: header
        anchors.top: parent.top
        width: parent.width
        text: qsTr("T_Available_wireless_sensors", "hd#Available wireless sensors")
    }

    ListView {
        id: sensorList
        objectName: "wirelessSensorList"
        anchors.top: header.bottom
        anchors.topMargin: AppStyle.wirelessListTopMargin
        anchors.bottom: statusLine.top
        width: parent.width
        model: root.ctrl.wirelessSensorModel
        clip: true
        focus: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        snapMode: ListView.SnapToItem
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        Component.onCompleted: forceActiveFocus()

        delegate: Item {
            id: row
            objectName: "wirelessRow_" + sensorUuid
            width: sensorList.width
            height: AppStyle.wirelessBusyHeight + 2 * AppStyle.wirelessDelegatePadding
            readonly property var adapter: connectedSensor
            readonly property string actual: adapter ? adapter.actualState : ""
            readonly property string desired: adapter ? adapter.desiredState : ""
            readonly property bool sensorBusy: actual === "connecting" || actual === "disconnecting"
            readonly property bool sensorUnknown: !!adapter && adapter.sensorModel === "UNKNOWN"
            readonly property bool sensorConnectingFailed: actual === "connectingFailed"
            readonly property bool sensorConnectionAborted: actual === "connectionAborted"
            readonly property bool sensorNotFound: actual === "notFound"
            readonly property bool sensorConnected: actual === "connected"
            readonly property bool sensorConnectionDesired: desired === "connected"
            readonly property color fontColor: sensorConnectionAborted ? AppStyle.wirelessStatusColorDisabled
                                                                       : AppStyle.wirelessStatusColor
            readonly property string sensorTypeCorrected: sensorType === "LYR_Oxygen" ? "LYR"
                                                        : sensorType === "Conductivity" ? "COND" : sensorType
            property string cachedUuid: ""

            Component.onDestruction: {
                console.log("Delegate for", cachedUuid, "is being destroyed")
                root.removeSensorFromToConnectList(cachedUuid)
                root.updateCount()
            }

            Image {
                id: statusImage
                anchors.left: parent.left
                anchors.leftMargin: AppStyle.wirelessDelegatePadding
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.sensorBusy
                source: !row.sensorConnectionDesired || row.actual === "disconnected" ? ""
                      : row.sensorConnected ? "qrc:/core/assets/images/wireless/connect.svg"
                                            : "qrc:/core/assets/images/wireless/connect_error.svg"
                width: AppStyle.wirelessBusyHeight
                height: AppStyle.wirelessBusyHeight
            }
            Spinner {
                anchors.centerIn: statusImage
                visible: row.sensorBusy
                running: visible
            }
            Row {
                anchors.left: statusImage.right
                anchors.leftMargin: AppStyle.wirelessTypeLeftMargin
                anchors.verticalCenter: parent.verticalCenter
                spacing: AppStyle.wirelessNameLeftMargin
                Repeater {
                    model: [[row.sensorTypeCorrected, AppStyle.wirelessTypeWidth],
                            [sensorModel, AppStyle.wirelessNameWidth], [sensorSerial, AppStyle.wirelessSerialWidth]]
                    StoredText {
                        storedText: modelData[0]
                        width: modelData[1]
                        color: row.fontColor
                        elide: Text.ElideRight
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.wirelessStatusPixelSize
                    }
                }
            }
            GenericCheckBox {
                id: box
                objectName: "wirelessCheck_" + sensorUuid
                anchors.right: parent.right
                anchors.rightMargin: AppStyle.wirelessDelegatePadding
                anchors.verticalCenter: parent.verticalCenter
                enabled: !row.sensorConnected && !row.sensorConnectingFailed && !row.sensorConnectionAborted
                         && !row.sensorNotFound && !row.sensorBusy && !root.ctrl.scanRunning && !row.sensorUnknown
                isGrey: !enabled
                Component.onCompleted: {
                    row.cachedUuid = sensorUuid
                    console.debug("Delegate for", row.cachedUuid, "completed")
                    checked = row.sensorConnectionDesired
                }
                onCheckedChanged: {
                    if (checked) {
                        console.debug("Add", row.cachedUuid, "to sensorsToConnect")
                        root.sensorsToConnect.push(row.cachedUuid)
                    } else {
                        root.removeSensorFromToConnectList(row.cachedUuid)
                        if (row.sensorConnectionDesired && !row.sensorConnected)
                            root.ctrl.disconnectWirelessSensor(row.cachedUuid)
                    }
                    root.updateCount()
                }
            }
        }
    }

    Row {
        id: statusLine
        objectName: "wirelessStatusLine"
        anchors.bottom: footer.top
        anchors.bottomMargin: AppStyle.wirelessStatusBottomMargin
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: AppStyle.wirelessStatusIconSpacing
        Image {
            source: root.status.error ? AppStyle.iconPath.iconError : AppStyle.iconPath.iconInfoSameSizeAsError
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "wirelessStatusText"
            text: root.statusText(root.status.key)
            color: root.status.error ? AppStyle.componentErrorColor : AppStyle.wirelessStatusColor
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.wirelessStatusPixelSize
        }
    }

    SubViewFooterContainer {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        buttonObjModel: ObjectModel {
            // Beside the buttons' middle, as far from the screen's edge as the footers keep their
            // buttons.
            Item {
                width: footerSpinner.width + 11
                height: connectButton.height
                Spinner {
                    id: footerSpinner
                    objectName: "wirelessFooterSpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.ctrl.scanRunning
                    running: root.ctrl.scanRunning || root.ctrl.anySensorInProgress
                }
            }
            SubViewFooterButton {
                id: connectButton
                objectName: "wirelessConnectButton"
                text: qsTr("T_Connect", "btnbar#Connect")
                enabled: root.connectEnabled
                onClicked: root.ctrl.connectWirelessSensors(root.sensorsToConnect)
            }
            SubViewFooterButton {
                objectName: "wirelessSearchButton"
                width: AppStyle.wirelessSearchButtonWidth
                text: qsTr("T_Search", "btnbar#Search")
                enabled: root.searchEnabled
                icon.source: root.ctrl.scanRunning ? "qrc:/sensorfrontend/assets/images/wireless/stop_search.svg"
                                                  : "qrc:/sensorfrontend/assets/images/wireless/start_search.svg"
                icon.height: root.ctrl.scanRunning ? AppStyle.wirelessSearchIconWidth : AppStyle.wirelessSearchIconStartHeight
                onClicked: root.searchTapped()
            }
            SubViewFooterButton {
                objectName: "wirelessBackButton"
                text: qsTr("T_Back", "btnbar#Back")
                isHighLighted: true
                onClicked: root.goBack()
            }
        }
    }
}
