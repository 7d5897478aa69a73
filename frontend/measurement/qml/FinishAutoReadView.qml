import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The finish bar of a free measurement: repeat, sample id and comment, export, result and OK.
Item {
    id: root
    objectName: "finishAutoReadView"

    property var parentViewRef: null
    readonly property var freeMeas: typeof _freeMeas !== "undefined" ? _freeMeas : null
    property bool storeFailed: false

    function setStatusBar(disabled) {
        if (typeof statusBarView !== "undefined" && statusBarView && statusBarView.disableStatusBar)
            statusBarView.disableStatusBar(disabled)
    }
    Component.onCompleted: setStatusBar(true)
    Component.onDestruction: setStatusBar(false)

    Connections {
        target: root.freeMeas
        ignoreUnknownSignals: true
        function onResultStoreFailed() { root.storeFailed = true }
    }

    function repeat() {
        freeMeas.exportComment = ""
        freeMeas.autoReadRepeat = true
        freeMeas.sendAllAutoReadFinished()
    }
    function comment() {
        parentViewRef.push("qrc:/tessaro/qml/Measurement/Export/subView/IdComment.qml", { "parentStackView": parentViewRef })
    }
    function exportResult() {
        parentViewRef.push("qrc:/tessaro/qml/Measurement/Export/subView/ExportTargetView.qml",
                           { "parentStackView": parentViewRef, "reportType": 0 })
    }
    function showResult() {
        freeMeas.setResultSensor(0)
        freeMeas.setMeasurmentIdComment()
        parentViewRef.push("qrc:/tessaro/qml/Measurement/ResultsScreenView.qml",
                           { "parentStackView": parentViewRef, "subTitle": qsTr("T_gernal_Measurement", "General measurement") })
    }
    function act(index) { [repeat, comment, exportResult, showResult, ok][index]() }
    function ok() {
        freeMeas.exportComment = ""
        freeMeas.sendAllAutoReadFinished()
    }

    Rectangle {
        id: band
        objectName: "finishBand"
        y: AppStyle.finishAutoReadTopMargin
        width: parent.width
        height: AppStyle.finishAutoReadHight
        color: "#000000"
        opacity: AppStyle.finishAutoReadBackgroundOpacity
    }
    Text {
        objectName: "storeFailedText"
        visible: root.storeFailed
        anchors.bottom: band.top
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("T_The_result_could_not_be_stored_", "The result could not be stored.")
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentErrorColor
    }
    Row {
        anchors.centerIn: band
        spacing: 100
        Repeater {
            model: [
                { name: "repeatButton", icon: "finish_repeat" },
                { name: "commentButton", icon: "finish_comment" },
                { name: "exportButton", icon: "finish_export" },
                { name: "resultButton", icon: "finish_result" },
                { name: "okButton", icon: "finish_ok" }
            ]
            Rectangle {
                objectName: modelData.name
                width: 64
                height: 64
                radius: 8
                color: AppStyle.componentActiveColor
                Image {
                    anchors.centerIn: parent
                    width: AppStyle.finishAutoReadImageWidth
                    height: AppStyle.finishAutoReadImageHeight
                    source: "qrc:/core/assets/images/MeasurementScreen/" + modelData.icon + ".svg"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (root.freeMeas && root.parentViewRef) root.act(index)
                }
            }
        }
    }
}
