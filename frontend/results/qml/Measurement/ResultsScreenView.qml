import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The result of a measurement, one swipe page per sensor; every value is the free measurement's
// current result sensor, which follows the page shown.
BaseView {
    id: root
    objectName: "resultsScreenView"

    property var parentStackView: null
    property string subTitle: ""
    readonly property var freeMeas: typeof _freeMeas !== "undefined" ? _freeMeas : null
    readonly property var sensor: freeMeas ? freeMeas.currentResultSensor : null
    readonly property var clock: typeof _setDateTime !== "undefined" ? _setDateTime : null
    readonly property var settings: typeof sensorSettingCtrl !== "undefined" ? sensorSettingCtrl : null
    property int indexMax: 0
    property alias pages: swipe
    property alias headerText: title
    property alias markers: markerRow
    property alias backButton: back

    function value(name) {
        const v = sensor ? sensor[name] : undefined
        return v === undefined || v === null ? "" : String(v)
    }
    function localTime(iso) { return clock ? clock.isoDateTimeToLocalTime(iso, true, false) : iso }
    function modeText() {
        const mode = value("currentSensorMode")
        if (!settings) return mode
        return settings.modeDescriptionToTranslatedModeLabel(settings.convertVexModeToModeShortFormSelectionText(mode))
    }
    function temperatureText() {
        const manual = sensor ? sensor.isManualTemperatureComp : false
        return value("sensorResultTemperature") + (manual !== false && sensor
                                                    ? " " + AppStyle.manualTempCompensationIndicator : "")
    }
    // The rating as the sensor reports it ("No Rating", "Error", "+" to "+++", "n %"), its words translated.
    function qualityText() {
        const rating = value("sensorQuality")
        if (rating === "No Rating") return qsTr("T_No_Rating", "No Rating")
        if (rating === "Error") return qsTr("T_Error", "Error")
        return rating
    }
    function rows() {
        const comment = value("comment")
        return [[qsTr("T_Sample_ID", "infipopup#Sample ID"), value("sampleId")],
                [qsTr("T_Mode", "infipopup#Mode"), modeText()],
                [qsTr("T_Used_channel", "infipopup#Used channel"), value("sensorSlot")],
                [qsTr("T_Measured_value", "infipopup#Measured value"), value("sensorResultValue")],
                [qsTr("T_Temperature", "infipopup#Temperature"), temperatureText()],
                [qsTr("T_Measure_start", "infipopup#Measured start"), localTime(value("autoReadStartTime"))],
                [qsTr("T_Measure_end", "infipopup#Measured end"), localTime(value("autoReadEndTime"))],
                [qsTr("T_Device_name", "infipopup#Device name"), value("deviceName")],
                [qsTr("T_Device_serial", "infipopup#Device serial"), value("deviceSerial")],
                [qsTr("T_Senor_name", "infipopup#Sensor name"), value("sensorName")],
                [qsTr("T_Serial_number", "infipopup#Serial number"), value("sensorSerial")],
                [qsTr("T_Sensor_quality", "infipopup#Sensor quality"), qualityText()],
                [qsTr("T_User", "infipopup#User"), value("user")],
                [qsTr("T_Comment", "infipopup#Comment"), comment === "" ? qsTr("T_", "-") : comment],
                [" ", " "]]
    }
    function goBack() {
        if (!parentStackView) return
        if (parentStackView.depth > 1) parentStackView.pop()
        else parentStackView.clear()
    }

    Component.onCompleted: {
        indexMax = (freeMeas ? freeMeas.getNumberOfSensorsForResult() : undefined) ?? 0
        if (freeMeas) freeMeas.setResultSensor(0)
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    Column {
        id: header
        x: 20
        y: 8
        spacing: 2
        Text {
            id: title
            objectName: "resultsHeader"
            text: qsTr("T_Results_screen_VAR1_VAR2_", "hd#Results screen %1 / %2")
                  .replace("%1", swipe.currentIndex + 1).replace("%2", root.indexMax)
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        StoredText {
            objectName: "resultsSubtitle"
            width: root.width - 40
            maximumLineCount: 1
            elide: Text.ElideRight
            storedText: root.subTitle
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentTextColor
        }
    }
    SwipeView {
        id: swipe
        objectName: "resultPages"
        anchors.top: header.bottom
        anchors.topMargin: AppStyle.scrollViewTopMargin
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        clip: true
        currentIndex: 0
        onCurrentIndexChanged: if (root.freeMeas) root.freeMeas.setResultSensor(currentIndex)
        Repeater {
            model: root.indexMax
            delegate: Flickable {
                objectName: "resultPage" + index
                contentHeight: column.height + AppStyle.scrollViewBottomPadding
                flickableDirection: Flickable.VerticalFlick
                clip: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; interactive: true }
                Column {
                    id: column
                    spacing: AppStyle.scrollViewColumnSpacing
                    Repeater {
                        model: root.sensor ? root.rows() : []
                        delegate: Row {
                            objectName: "resultRow" + index
                            x: AppStyle.resultsDelegateLeftMargin
                            height: AppStyle.resultsDelegateHeight
                            spacing: AppStyle.resultsDelegateRowSpacing
                            Text {
                                width: AppStyle.resultsDelegateTextWidth
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData[0]
                                elide: Text.ElideRight
                                clip: true
                                font.family: AppStyle.componentFontFamily
                                font.pixelSize: AppStyle.componentPixelSizeSmall
                                color: AppStyle.resultsDelegateTextColor
                            }
                            StoredText {
                                objectName: "resultValue"
                                width: 600
                                anchors.verticalCenter: parent.verticalCenter
                                storedText: modelData[1]
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                clip: true
                                font.family: AppStyle.componentFontFamily
                                font.pixelSize: AppStyle.componentPixelSizeSmall
                                color: AppStyle.resultsDelegateTextColor
                            }
                        }
                    }
                }
            }
        }
    }
    Item {
        id: footer
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 70
        Row {
            id: markerRow
            objectName: "pageMarkers"
            anchors.centerIn: parent
            spacing: 39
            Repeater {
                model: root.indexMax
                delegate: Rectangle {
                    objectName: "pageMarker" + index
                    width: 20
                    height: 20
                    radius: 100
                    color: index === swipe.currentIndex ? AppStyle.componentActiveColor : AppStyle.componentBorderColor
                    MouseArea { anchors.fill: parent; onClicked: swipe.currentIndex = index }
                }
            }
        }
        GenericSubViewFooterHighlightableButton {
            id: back
            objectName: "resultsScreenBack"
            anchors.right: parent.right
            anchors.rightMargin: 11
            anchors.verticalCenter: parent.verticalCenter
            isHighLighted: true
            text: qsTr("T_Back", "btnbar#Back")
            onClicked: root.goBack()
        }
    }
}
