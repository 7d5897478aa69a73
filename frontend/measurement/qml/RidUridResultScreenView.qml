import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Measurement/ChartView"

// The rows and the DO chart of a finished OUR/SOUR run, live or from the results history.
BaseView {
    id: root
    objectName: "ridUridResultScreenView"

    property real xAxisMaxValue: 0
    property string subTitle: ""
    property string sensorUuid: ""
    property var dataModel: []
    property var chartValues: []
    property bool measurementHistory: false
    property bool storeFailed: false
    // Why samples of the run were not taken; empty when every sample due was.
    property string refusedMessage: ""
    property var parentStackView: null
    readonly property var measurement: typeof _RidUridMeasurementController !== "undefined" ? _RidUridMeasurementController : null
    property int sampleIntervalSec: (measurement ? measurement.measureInterval : 15000) / 1000
    // The samples' own times in seconds after the first; empty: one sample per interval.
    property var sampleSeconds: []
    readonly property int currentPage: pages.currentIndex + 1

    function back() {
        const stack = parentStackView
        if (!stack) return
        if (stack.depth > 1) stack.pop()
        else stack.clear()
    }
    function newTest() {
        const stack = parentStackView
        if (stack && stack.depth > 1) {
            if (measurement) measurement.startMeasurement(sensorUuid)
            if (parentViewRef && parentViewRef.startCheck) parentViewRef.startCheck()
            stack.pop()
        } else if (stack) {
            stack.clear()
        }
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    SubViewHeader {
        id: header
        objectName: "resultHeader"
        width: parent.width
        text: qsTr("T_Results_screen_VAR1_VAR2_VAR3_", "Results screen %1 / %2 - %3").arg(root.currentPage).arg(2).arg(root.subTitle)
    }

    Text {
        id: storeFailure
        objectName: "storeFailure"
        visible: root.storeFailed
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.leftMargin: 20
        height: visible ? 40 : 0
        verticalAlignment: Text.AlignVCenter
        text: qsTr("T_The_result_could_not_be_stored_", "The result could not be stored.")
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentErrorColor
    }

    Text {
        id: refusedNotice
        objectName: "refusedNotice"
        visible: root.refusedMessage !== "" && !root.measurementHistory
        anchors.top: storeFailure.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        height: visible ? implicitHeight + 16 : 0
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        text: root.refusedMessage
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentErrorColor
    }

    SwipeView {
        id: pages
        objectName: "resultPages"
        anchors.top: refusedNotice.bottom
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        Flickable {
            contentHeight: rows.height
            Column {
                id: rows
                width: pages.width
                Repeater {
                    model: root.dataModel
                    delegate: Rectangle {
                        objectName: "resultRow_" + index
                        width: rows.width
                        height: 56
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppStyle.componentBorderColor }
                        Text {
                            objectName: "resultName"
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
        LineChart {
            objectName: "resultChart"
            resultGraph: true
            chartValues: root.chartValues
            xAxisMaxValue: root.xAxisMaxValue
            labelStepSeconds: root.sampleIntervalSec
            sampleSeconds: root.sampleSeconds
        }
    }

    Item {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: 80
        SwipeIndicatorDots {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            swipeView: pages
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 11
            anchors.verticalCenter: parent.verticalCenter
            spacing: 20
            GenericSubViewFooterHighlightableButton {
                objectName: "newTestButton"
                visible: !root.measurementHistory
                text: qsTr("T_New_Test", "New Test")
                onClicked: root.newTest()
            }
            GenericSubViewFooterHighlightableButton {
                objectName: "okButton"
                visible: !root.measurementHistory
                isHighLighted: true
                text: qsTr("T_Ok", "Ok")
                onClicked: {
                    if (root.measurement) root.measurement.cancelMeasurement()
                    if (root.parentStackView) root.parentStackView.clear()
                }
            }
            GenericSubViewFooterHighlightableButton {
                objectName: "backButton"
                visible: root.measurementHistory
                isHighLighted: true
                text: qsTr("T_Back", "btnbar#Back")
                onClicked: root.back()
            }
        }
    }
}
