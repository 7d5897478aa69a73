import QtQuick 2.15
import korvane.standard.style 1.0

// The band over a finished calibration page: comment, export, result and OK. It takes every
// touch of the page below it.
Item {
    id: root
    objectName: "calibrationResultBar"
    anchors.fill: parent

    signal commentClicked()
    signal exportClicked()
    signal resultClicked()
    signal okClicked()

    MouseArea { anchors.fill: parent }
    Rectangle {
        id: band
        objectName: "calibrationResultBand"
        y: AppStyle.finishAutoReadTopMargin
        width: parent.width
        height: AppStyle.finishAutoReadHight
        color: "#000000"
        opacity: AppStyle.finishAutoReadBackgroundOpacity
    }
    Row {
        anchors.centerIn: band
        spacing: 100
        Repeater {
            model: [
                { name: "resultCommentButton", icon: "finish_comment" },
                { name: "resultExportButton", icon: "finish_export" },
                { name: "resultResultButton", icon: "finish_result" },
                { name: "resultOkButton", icon: "finish_ok" }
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
                    onClicked: [root.commentClicked, root.exportClicked, root.resultClicked, root.okClicked][index]()
                }
            }
        }
    }
}
