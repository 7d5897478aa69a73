import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Measurement/ChartView"

// The start and end values of each measured value of a stopped log, then the chart of measured
// value 1; for the live run or, in history mode, for a stored session.
BaseView {
    id: root
    objectName: "measurementLoggerResultView"

    property bool measurementHistory: false
    property var historyPages: []
    property var historyChartValues: []
    // The stored samples' times after the run's start in seconds; empty draws them on the interval grid.
    property var historySampleSeconds: []
    property real historyXAxisMaxValue: 0
    property int historyLabelStepSeconds: 15
    // What a stored run says of the samples it lacks; empty for a complete one.
    property string historyCutNotice: ""
    property var parentStackView: null
    readonly property var logger: typeof _measurementLoggerController !== "undefined" ? _measurementLoggerController : null
    readonly property var session: CoreControllers.sessionManager
    readonly property var temperatureUtil: typeof _temperatureUtil !== "undefined" ? _temperatureUtil : null
    // Temperatures are logged in °C and shown in the display unit.
    readonly property string temperatureUnit: (temperatureUtil ? temperatureUtil.temperatureUnit : undefined) || "\u00B0C"
    property string subTitle: {
        const name = session && session.activeMethodDisplayName ? session.activeMethodDisplayName : ""
        return name !== "" ? name : qsTr("T_Measurement_Logger", "Measurement Logger")
    }
    readonly property var resultPages: measurementHistory ? (historyPages || []) : (logger ? (logger.resultPages || []) : [])
    readonly property int pageCount: resultPages.length + 1

    // As the live screen shows it (the page's text), else with the given decimals.
    function valueText(page, key, decimals) {
        const value = page ? page[key] : undefined
        if (value === undefined || value === null || isNaN(Number(value))) return "-"
        const shown = page[key.replace("Value", "Text")]
        return shown ? shown : Number(value).toFixed(decimals)
    }
    function temperatureText(page, key) {
        const value = page ? page[key] : undefined
        if (value === undefined || value === null || isNaN(Number(value))) return "-"
        void temperatureUnit
        return Number(temperatureUtil ? temperatureUtil.temperatureValue(Number(value)) : value).toFixed(1)
    }
    function temperatureLabel(text) { return text.replace("\u00B0C", temperatureUnit) }
    function rowsOf(page, n) {
        const unit = page && page.unit ? page.unit : (page && page.parameterType ? page.parameterType : "")
        return [
            { "name": qsTr("T_Start_measured_value_VAR1_VAR2_", "Start measured value %1 [%2]").arg(n).arg(unit),
              "value": valueText(page, "startValue", 3) },
            { "name": temperatureLabel(qsTr("T_Start_temperature_VAR1_C_", "Start temperature %1 [\u00B0C]").arg(n)),
              "value": temperatureText(page, "startTemperature") },
            { "name": qsTr("T_End_measured_value_VAR1_VAR2_", "End measured value %1 [%2]").arg(n).arg(unit),
              "value": valueText(page, "endValue", 3) },
            { "name": temperatureLabel(qsTr("T_End_temperature_VAR1_C_", "End temperature %1 [\u00B0C]").arg(n)),
              "value": temperatureText(page, "endTemperature") },
            { "name": "", "value": "" }
        ]
    }
    // A live run's result closes the run's whole stack; a stored one goes back to the list below it.
    function back() {
        const stack = parentStackView
        if (!stack) return
        if (measurementHistory && stack.depth > 1) stack.pop()
        else stack.clear()
    }
    function showExportError() {
        if (!logger) return
        const error = logger.takeAutoExportError()
        if (error && error !== "") exportErrorPopup.openPopupWithMsg(error)
    }

    Component.onCompleted: if (!measurementHistory) Qt.callLater(showExportError)
    Connections {
        target: root.measurementHistory ? null : root.logger
        ignoreUnknownSignals: true
        function onAutoExportFailed() { root.showExportError() }
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    SubViewHeader {
        id: header
        objectName: "resultHeader"
        width: parent.width
        text: qsTr("T_Results_screen_VAR1_VAR2_", "Results screen %1 / %2").arg(pages.currentIndex + 1).arg(root.pageCount)
    }
    StoredText {
        id: subTitleText
        objectName: "resultSubTitle"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.leftMargin: 20
        height: 36
        verticalAlignment: Text.AlignVCenter
        storedText: root.subTitle
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }

    // A run that misses samples says so, live and when stored as incomplete.
    Text {
        id: cutNotice
        objectName: "runCutNotice"
        readonly property string message: root.measurementHistory ? (root.historyCutNotice ?? "")
                                                                  : ((root.logger ? root.logger.runCutMessage : "") ?? "")
        visible: message !== ""
        anchors.top: subTitleText.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        height: visible ? implicitHeight + 8 : 0
        wrapMode: Text.WordWrap
        text: message
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentErrorColor
    }

    // A run whose history result the backend has not taken yet says so until it has.
    Text {
        id: historyPendingNotice
        objectName: "historyPendingNotice"
        readonly property string message: root.measurementHistory ? ""
                                                                  : ((root.logger ? root.logger.historyPendingMessage : "") ?? "")
        visible: message !== ""
        anchors.top: cutNotice.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        height: visible ? implicitHeight + 8 : 0
        wrapMode: Text.WordWrap
        text: message
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentErrorColor
    }

    SwipeView {
        id: pages
        objectName: "resultPages"
        anchors.top: historyPendingNotice.bottom
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        Repeater {
            model: root.pageCount
            delegate: Loader {
                readonly property bool chartPage: index === root.resultPages.length
                asynchronous: chartPage
                sourceComponent: chartPage ? chartComponent : valuesComponent
                onLoaded: if (!chartPage) item.rows = Qt.binding(function() { return root.rowsOf(root.resultPages[index], index + 1) })
            }
        }
    }

    Component {
        id: valuesComponent
        Column {
            id: rows
            property var rows: []
            // The named rows keep within the page when notices above it take room.
            readonly property int namedRows: rows.rows.filter(function(row) { return row.name !== "" }).length
            readonly property int rowHeight: Math.min(56, Math.floor(pages.height / Math.max(1, namedRows)))
            Repeater {
                model: rows.rows
                delegate: Item {
                    objectName: "resultRow_" + index
                    width: pages.width
                    height: rows.rowHeight
                    Rectangle {
                        visible: modelData.name !== ""
                        anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppStyle.componentBorderColor
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width / 2
                        text: modelData.name
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.componentPixelSizeStd
                        color: AppStyle.componentTextColor
                    }
                    StoredText {
                        objectName: "resultValue"
                        anchors.left: parent.horizontalCenter
                        anchors.verticalCenter: parent.verticalCenter
                        storedText: modelData.value
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.componentPixelSizeStd
                        color: AppStyle.componentTextColor
                    }
                }
            }
        }
    }

    Component {
        id: chartComponent
        LineChart {
            objectName: "resultChart"
            resultGraph: true
            interactive: false
            animationDuration: 0
            pointRadius: 0
            firstSampleAfterInterval: true
            sensorType: root.resultPages.length > 0 ? (root.resultPages[0].sensorType || "") : ""
            datasetLabel: root.resultPages.length > 0 ? (root.resultPages[0].parameterType || "") : ""
            xAxisMaxValue: root.measurementHistory ? root.historyXAxisMaxValue
                                                   : ((root.logger ? root.logger.maxDurationMinutes : 0) ?? 0)
            labelStepSeconds: root.measurementHistory ? root.historyLabelStepSeconds
                                                      : ((root.logger ? root.logger.measureInterval : 15000) ?? 15000) / 1000
            chartValues: root.measurementHistory ? (root.historyChartValues || [])
                                                 : (root.logger ? (root.logger.resultChartValues || []) : [])
            sampleSeconds: root.measurementHistory ? (root.historySampleSeconds || [])
                                                   : (root.logger ? (root.logger.resultSampleSeconds || []) : [])
        }
    }

    Item {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: 80
        SwipeIndicatorDots {
            objectName: "resultDots"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            swipeView: pages
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "backButton"
            anchors.right: parent.right
            anchors.rightMargin: 11
            anchors.verticalCenter: parent.verticalCenter
            isHighLighted: true
            text: qsTr("T_Back", "btnbar#Back")
            onClicked: root.back()
        }
    }

    ConfirmationPopup {
        id: exportErrorPopup
        objectName: "exportErrorPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        onOkClicked: close()
    }
}
