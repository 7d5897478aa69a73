import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The sensor selection every calibration starts from: one row per calibratable sensor; touching
// one opens the calibration page of its type (or the OUR/SOUR page for such a method).
BaseView {
    id: root
    objectName: "calibrationMainView"
    width: 1024
    height: 550

    property bool lyrCheckMethod: false
    property bool ridUridMethod: false
    property bool phHMKCalibration: false
    property alias calibrationSensorsRepeater: sensorRepeater

    readonly property var sensorsData: typeof _sensorsData !== "undefined" ? _sensorsData : null
    readonly property var sessionManager: typeof _sessionManager !== "undefined" ? _sessionManager : null
    readonly property var calibrationModel: sensorsData ? sensorsData.calibrationSensorModel : null
    readonly property var calibrationSensors: calibrationModel ? calibrationModel.virtualModel : []
    // No connected sensor of the chosen kind: the list says so instead of staying empty.
    readonly property bool noSensor: {
        for (let i = 0; i < (calibrationSensors ? calibrationSensors.length : 0); ++i)
            if (calibrationSensors[i]) return false
        return true
    }

    function pageFor(type) {
        switch (type) {
        case "LYR_Oxygen":
        case "Ralvix_Oxygen": return "qrc:/tessaro/qml/Calibration/O2Calibration/O2CalibrationPreView.qml"
        case "pH":
        case "pH_HMK": return "qrc:/tessaro/qml/Calibration/pHCalibration/PhCalibrationPreView.qml"
        case "Conductivity": return "qrc:/tessaro/qml/Calibration/Conductivity/ConductivityCalibrationPreView.qml"
        case "Turbidity": return "qrc:/tessaro/qml/Calibration/TurbidityCalibration/TurbidityCalibrationPreView.qml"
        }
        return ""
    }

    // The first reason an oxygen sensor cannot run the OUR/SOUR method, or "".
    function ridUridRefusal(sensor) {
        if (!sensor.calibrationIsValid)
            return qsTr("T_No_valid_calibration", "msgmeasure#No valid calibration")
        if (!sensor.calibrationAcceptable)
            return qsTr("T_The_calibration_was_carried_out_externally_The_sensor_must_be_recalibrated_",
                        "The calibration was carried out externally. The sensor must be recalibrated.")
        if (sensor.calibrationIsExpired && sensor.calibrationIntervalActiveStatus)
            return qsTr("T_The_calibration_interval_has_expired_The_sensor_must_be_calibrated_",
                        "The calibration interval has expired. The sensor must be calibrated.")
        if (sensor.sensorType === "LYR_Oxygen" && sensor.capSerial === "")
            return qsTr("T_No_Cap_detected", "msgmeasure#No Cap detected")
        return ""
    }

    function select(sensor) {
        if (!sensor) return
        if (sensorsData) sensorsData.selectedCalibSensor = sensor
        const type = sensor.sensorType
        const common = { "sensor": sensor, "parentViewRef": root, "navigationCompRef": navigationCompRef }
        if (type === "LYR_Oxygen" || type === "Ralvix_Oxygen") {
            if (ridUridMethod && ((sessionManager ? sessionManager.isRidUridMethod : false) ?? false)) {
                const refusal = ridUridRefusal(sensor)
                if (refusal !== "") {
                    showMessage(refusal)
                    return
                }
                navigationCompRef.push("qrc:/tessaro/qml/Method/OurAndSourMethod/OurAndSourMethod.qml", common)
                return
            }
            common.lyrCheckCalibration = lyrCheckMethod
            common.bodCalibration = type === "Ralvix_Oxygen"
        } else if (type === "pH" || type === "pH_HMK") {
            common.phHMKCalibration = phHMKCalibration
        }
        // The page holds the calibration copy, which follows its sensor by identifier: a sensor
        // the backend reports again after a restart comes back on the page.
        common.sensor = (sensorsData ? sensorsData.selectedCalibSensor : null) ?? sensor
        const page = pageFor(type)
        if (page !== "" && navigationCompRef) navigationCompRef.push(page, common)
    }

    // Back: a view opened from another hands its leaving on; opened by itself, it leaves its stack.
    function leave() {
        if (parentViewRef || closeViewImpl) closeView()
        else iamDone(root)
    }

    function showMessage(text) {
        messagePopup.text = text
        messagePopup.open()
    }
    function onSensorCapRemoved() { showMessage(qsTr("T_No_Cap_detected", "msgmeasure#No Cap detected")) }
    function onSensorDisconnected() { showMessage(qsTr("T_Sensor_Disconnected", "msgmeasure#Sensor Disconnected")) }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    Column {
        x: 20
        y: 12
        spacing: 8
        Text {
            objectName: "calibrationMainTitle"
            text: qsTr("T_Sensor_selection", "hd#Sensor selection")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            font.bold: true
            color: AppStyle.componentTextColor
        }
        Text {
            objectName: "calibrationMainSubtitle"
            visible: !root.ridUridMethod
            text: qsTr("T_Select_one_Sensor_for_Calibration", "Select one Sensor for Calibration")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentTextColor
        }
    }

    Flickable {
        x: 20
        y: 90
        width: parent.width - 40
        height: parent.height - 180
        contentHeight: sensorColumn.height
        clip: true
        Column {
            id: sensorColumn
            width: parent.width
            spacing: 8
            Repeater {
                id: sensorRepeater
                model: root.calibrationSensors
                Rectangle {
                    objectName: "calibrationSensor" + index
                    readonly property var sensor: modelData
                    function selected() { root.select(sensor) }
                    // Empty slots of the tile list take no room.
                    visible: sensor !== null && sensor !== undefined
                    width: sensorColumn.width
                    height: visible ? 64 : 0
                    radius: 8
                    color: AppStyle.componentActiveColor
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        StoredText {
                            objectName: "calibrationSensorLabel"
                            width: parent.width / 2
                            anchors.verticalCenter: parent.verticalCenter
                            storedText: sensor ? sensor.sensorLabel : ""
                            font.family: AppStyle.componentFontFamily
                            font.pixelSize: AppStyle.componentPixelSizeStd
                            color: "#FFFFFF"
                        }
                        StoredText {
                            width: parent.width / 2
                            anchors.verticalCenter: parent.verticalCenter
                            storedText: sensor ? sensor.sensorSerial : ""
                            font.family: AppStyle.componentFontFamily
                            font.pixelSize: AppStyle.componentPixelSizeStd
                            color: "#FFFFFF"
                        }
                    }
                    MouseArea { anchors.fill: parent; onClicked: parent.selected() }
                }
            }
        }
    }

    Text {
        objectName: "calibrationMainNoSensor"
        visible: root.noSensor
        x: 20
        y: 90
        width: parent.width - 40
        wrapMode: Text.Wrap
        text: root.lyrCheckMethod || root.ridUridMethod
              ? qsTr("T_The_sensor_configured_for_this_method_is_not_connected",
                     "The sensor configured for this method is not connected.")
              : qsTr("T_No_sensor_for_this_calibration_is_connected", "No sensor for this calibration is connected.")
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }

    GenericSubViewFooterHighlightableButton {
        objectName: "calibrationMainBack"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        text: qsTr("T_Back", "Back")
        onClicked: root.leave()
    }

    Popup {
        id: messagePopup
        objectName: "calibrationMainMessage"
        property alias text: messageText.text
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 600
        height: 260
        modal: true
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: AppStyle.componentBackgroundColor; border.color: AppStyle.componentBorderColor; radius: 8 }
        Image {
            x: 20
            y: 20
            width: 40
            height: 40
            source: "qrc:/core/assets/images/PopUp/warning.svg"
        }
        Text {
            id: messageText
            x: 80
            y: 20
            width: parent.width - 100
            wrapMode: Text.Wrap
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "calibrationMainMessageOk"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            isHighLighted: true
            text: qsTr("T_OK", "btnbar#OK")
            onClicked: messagePopup.close()
        }
    }
}
