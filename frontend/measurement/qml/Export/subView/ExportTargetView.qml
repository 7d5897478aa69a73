import QtQuick 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import ExportReportType.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Chooses the storage locations of an export and runs it; a failing target can be tried again,
// skipped for the remaining ones, or the export cancelled.
GenericSubViewAreaWindow {
    id: root
    objectName: "exportTargetView"

    property int reportType: ExportReportType.Measurement_Type
    property string persistenceKey: AppConstants.PERSISTENCE_KEY_TARGET_EXPORT
    property string faultyMountPathName: ""
    property string faultyConnName: ""
    // A target failed and the export was started again: its outcome is said, also when nothing
    // was exported.
    property bool retried: false
    // The names of the targets left out by Next, said beside a success.
    property var skippedTargets: []
    readonly property var exporter: typeof _exportCtrl !== "undefined" ? _exportCtrl : null
    readonly property bool anySelected: (selector.selectedPaths || []).length > 0

    function leave() {
        const stack = parentStackView
        if (!stack) return
        if (stack.depth > 1) stack.pop()
        else stack.clear()
    }
    // The name the page lists a target by: a share's connection name, a stick's own name.
    function targetName(mountPath, connName) {
        if (connName) return connName
        const at = (selector.selectedPaths || []).indexOf(mountPath)
        const name = at >= 0 ? (selector.selectedNames || [])[at] : ""
        return name || mountPath.split("/").pop() || qsTr("T_USB", "USB")
    }
    function startExport() {
        progressPopup.openPopupWithMsg(qsTr("T_Please_wait_", "msgpopup#Please wait.."))
        exportTimer.start()
    }

    // Opaque over whatever stack it is pushed on (the measuring screen's cards lie below).
    Rectangle {
        objectName: "exportTargetBackground"
        anchors.fill: parent
        z: -1
        color: AppStyle.componentBackgroundColor
    }

    header.text: qsTr("T_Target", "Target")
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerApplyButton.enabled: anySelected
    footerApplyButton.isHighLighted: anySelected
    footerCancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
    onFooterApplyClicked: {
        if (exporter) exporter.clearExcludedMountPaths()
        skippedTargets = []
        startExport()
    }
    onFooterCancelClicked: {
        if (exporter) exporter.cancelExport()
        leave()
    }

    QmlTimer {
        id: exportTimer
        objectName: "exportTimer"
        interval: 100
        repeat: false
        onTriggered: {
            const paths = selector.getSelectedMountPaths()
            if (!paths || paths.length === 0 || !root.exporter) {
                progressPopup.close()
                return
            }
            root.exporter.exportToLocations(paths, root.reportType)
        }
    }

    Connections {
        target: root.exporter
        ignoreUnknownSignals: true
        function onExportFinished(qmlRet) {
            progressPopup.close()
            if (qmlRet && qmlRet.status !== undefined && qmlRet.status !== null && qmlRet.status === false) {
                root.faultyMountPathName = qmlRet.mountPath || ""
                root.faultyConnName = root.targetName(root.faultyMountPathName, qmlRet.connName || "")
                // A share's text comes with the answer; a stick is named here, with the backend's
                // reason (not found, a full drive) when it gave one. No path: no stick was there.
                const notFound = qsTr("T_Not_found", "msgpopup#Not found")
                const reason = qmlRet.reason || (root.faultyMountPathName === "" ? notFound : "")
                const unnamedStick = root.faultyConnName === qsTr("T_USB", "USB")
                errorPopup.openPopupWithMsg((qmlRet.connName || "") !== ""
                                            ? (qmlRet.errorMsg || "")
                                            : unnamedStick && reason === notFound
                                              ? qsTr("T_Error_at_Target_USB_Not_found_", "msgpopup#Error at Target USB(Not found)")
                                              : reason !== ""
                                              ? qsTr("T_Error_at_Target_VAR1_VAR2_", "msgpopup#Error at Target %1(%2)").arg(root.faultyConnName).arg(reason)
                                              : qsTr("T_Error_at_Target_VAR1_", "msgpopup#Error at Target %1").arg(root.faultyConnName))
                return
            }
            // A success is confirmed. Nothing exported leaves at once, but after a Repeat or Next
            // (every target excluded) the user is told that nothing was written.
            const retried = root.retried
            root.retried = false
            if (qmlRet && qmlRet.status === true)
                donePopup.openPopupWithMsg(root.skippedTargets.length === 0
                                           ? qsTr("T_Export_successful", "msgpopup#Export successful")
                                           : qsTr("T_Export_successful_nothing_exported_to_VAR1_",
                                                  "msgpopup#Export successful; nothing was exported to %1.")
                                             .arg(root.skippedTargets.join(", ")))
            else if (retried)
                donePopup.openPopupWithMsg(qsTr("T_Nothing_was_exported", "msgpopup#Nothing was exported"))
            else
                root.leave()
        }
    }

    contentArea.model: ObjectModel {
        Item {
            width: root.width
            height: 48
            Text {
                objectName: "targetInfo"
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("T_TargetInfo", "Select the target directory")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
        }
        StorageLocationSelector {
            id: selector
            objectName: "targetSelector"
            // The location boxes keep the page's margin at the right edge.
            width: root.width - 20
            mode: StorageLocationSelector.MultiSelect
            includeUsb: true
            includeNetwork: true
            includeMtp: true
            persistenceKey: root.persistenceKey
        }
    }

    ConfirmationPopup {
        id: progressPopup
        objectName: "exportProgressPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
        okButton.text: qsTr("T_Cancel", "btnbar#Cancel")
        onOkClicked: {
            if (root.exporter) root.exporter.cancelExport()
            errorPopup.close()
            close()
            root.leave()
        }
    }
    ConfirmationPopup {
        id: donePopup
        objectName: "exportDonePopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
        onOkClicked: { close(); root.leave() }
    }
    ConfirmationPopup {
        id: errorPopup
        objectName: "exportErrorPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: false
        okButton.text: qsTr("T_Repeat", "btnbar#Repeat")
        cancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
        onOkClicked: { close(); root.retried = true; root.startExport() }
        onCancelClicked: {
            if (root.exporter) root.exporter.cancelExport()
            close()
            root.leave()
        }
        // Next sits between Repeat and Cancel in the popup's button row.
        Component.onCompleted: {
            nextButton.parent = okButton.parent
            okButton.parent.children = [okButton, nextButton, cancelButton]
        }
        GenericSubViewFooterHighlightableButton {
            id: nextButton
            objectName: "exportNextButton"
            text: qsTr("T_Next", "btnbar#Next")
            onClicked: {
                errorPopup.close()
                if (root.exporter) root.exporter.excludeMountPath(root.faultyMountPathName)
                if (root.skippedTargets.indexOf(root.faultyConnName) < 0)
                    root.skippedTargets = root.skippedTargets.concat([root.faultyConnName])
                root.retried = true
                root.startExport()
            }
        }
    }
}
