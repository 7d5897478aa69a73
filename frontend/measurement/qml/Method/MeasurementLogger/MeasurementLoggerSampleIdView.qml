import QtQuick 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Asks for the sample id before a run of a method whose sample id is typed in. Applied, it hands
// the id to the logger and replaces itself by the logger screen; cancelled, it leaves.
GenericSubViewAreaWindow {
    id: root
    objectName: "measurementLoggerSampleIdView"

    property var sensor: null
    property var parentViewRef: null
    property var navigationCompRef: null
    readonly property var logger: typeof _measurementLoggerController !== "undefined" ? _measurementLoggerController : null
    readonly property string trimmedId: idField.contentText.trim()

    signal applied(string sampleId)
    signal cancelled()

    showHeader: false
    footerApplyButton.enabled: trimmedId !== ""
    footerApplyButton.isHighLighted: trimmedId !== ""
    onFooterApplyClicked: if (trimmedId !== "") applied(trimmedId)
    onFooterCancelClicked: cancelled()

    onApplied: {
        if (logger) logger.setRunSampleId(sampleId)
        if (navigationCompRef)
            navigationCompRef.replace("qrc:/tessaro/qml/Method/MeasurementLogger/MeasurementLogger.qml",
                                      { "sensor": sensor, "parentViewRef": parentViewRef,
                                        "navigationCompRef": navigationCompRef })
    }
    onCancelled: {
        if (typeof mainApplicationWindow !== "undefined" && mainApplicationWindow)
            mainApplicationWindow.isMeasurmentScreenOpen = false
        if (!navigationCompRef) return
        if (navigationCompRef.depth > 1) navigationCompRef.pop()
        else navigationCompRef.clear()
    }

    EmptyTextFieldValidator { id: idValidator; isCheckEmptyField: true; maxLength: 50 }

    // The page covers the screen it is pushed over.
    Rectangle { anchors.fill: parent; z: -1; color: AppStyle.componentBackgroundColor }

    contentArea.model: ObjectModel {
        Item {
            width: root.width
            height: 150
            Rectangle {
                id: queryIcon
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                width: 64; height: 64; radius: 32
                color: "#0085AD"
                Text {
                    anchors.centerIn: parent
                    text: "?"
                    color: "white"
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeBig
                }
            }
            Text {
                objectName: "sampleIdTitle"
                anchors.top: queryIcon.bottom
                anchors.topMargin: 16
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("T_Run_Enter_Sample_Id", "Enter sample ID")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeBig
                color: AppStyle.componentTextColor
            }
        }
        Item {
            width: root.width
            height: idField.height
            GenericFormInputTextField {
                id: idField
                objectName: "loggerSampleIdField"
                anchors.horizontalCenter: parent.horizontalCenter
                title: qsTr("T_Sample_ID", "Sample ID")
                titleView: qsTr("T_Enter_Sample_ID", "Enter Sample ID")
                viewName: qsTr("T_Sample_ID", "Sample ID")
                maxLength: 50
                validator: idValidator
            }
        }
    }
}
