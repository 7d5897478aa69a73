import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The update packages found on USB storage; Apply asks to install the selected one.
GenericSubViewAreaWindow {
    id: root
    objectName: "softwareUpdateAvailableList"

    readonly property var update: (CoreControllers.service ? CoreControllers.service.softwareUpdateController : undefined) ?? null
    readonly property var packages: update ? update.updatePackageModel : null
    readonly property var deviceInfo: (CoreControllers.service ? CoreControllers.service.deviceInfoController : undefined) ?? null
    readonly property string currentVersion: (deviceInfo ? deviceInfo.image_version : undefined) ?? ""
    property var selection: ({})
    property alias detailsPopup: details
    property alias confirmationPopup: confirmation
    property alias installPopup: install

    function copySelection(index) {
        const row = packages && index >= 0 && index < packages.rowCount() ? packages.data(packages.index(index, 0)) : null
        if (!row) {
            selection = {}
            return
        }
        selection = {"Id": row.Id, "Name": row.Name, "Version": row.Version, "CodeName": row.CodeName,
                     "ReleaseDate": row.ReleaseDate, "TargetHardware": row.TargetHardware}
    }
    function selectionStillListed() {
        for (let i = 0; packages && i < packages.rowCount(); ++i) {
            if (packages.data(packages.index(i, 0)).Id === selection.Id) return true
        }
        return false
    }

    enableHighLight: true
    header.text: qsTr("T_Available_Updates", "Available Updates (current: %1)")
                     .arg(currentVersion !== "" ? currentVersion : qsTr("T_unavailable", "unavailable"))
    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    // Nothing listed, nothing to install.
    footerApplyButton.enabled: contentArea.count > 0
    footerCancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
    onFooterCancelClicked: if (parentViewRef) parentViewRef.iamDone(root)
    onFooterApplyClicked: {
        if (!packages || packages.rowCount() < 1) return
        confirmation.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError,
            qsTr("T_Please_Confirm_the_installation_of_VAR1_update_package_",
                 "msgpopup#Please confirm the installation of the update package %1.").arg(selection.Name ?? ""))
    }

    contentArea.model: packages
    contentArea.onCurrentIndexChanged: copySelection(contentArea.currentIndex)
    contentArea.onCountChanged: {
        if (contentArea.currentIndex < 0 && contentArea.count > 0) contentArea.currentIndex = 0
        copySelection(contentArea.currentIndex)
    }
    contentArea.delegate: Item {
        id: row
        objectName: "updatePackage" + index
        width: ListView.view.width
        height: 90
        Rectangle {
            anchors.fill: parent
            color: row.ListView.isCurrentItem ? AppStyle.componentBorderColor : "transparent"
        }
        GenericDualLineText {
            anchors.left: parent.left
            anchors.leftMargin: 40
            anchors.verticalCenter: parent.verticalCenter
            captionText: [model.display.Name ?? "", model.display.Version ?? ""].join(" ").trim()
            subText: [model.display.ImageFileName ?? "",
                      qsTr("T_Release_Date_VAR1_", "info2btn#Release Date: %1").arg(model.display.ReleaseDate ?? "")]
                     .filter(function(part) { return part !== "" }).join("  \u00B7  ")
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.contentArea.currentIndex = index
        }
        Image {
            objectName: "updatePackageInfo" + index
            anchors.right: parent.right
            anchors.rightMargin: 30
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            source: "qrc:/core/assets/images/SystemSlider/info.svg"
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    root.contentArea.currentIndex = index
                    details.open()
                }
            }
        }
    }

    Connections {
        target: root.packages
        ignoreUnknownSignals: true
        function onRowsRemoved() {
            if (!root.selectionStillListed()) confirmation.close()
            root.copySelection(root.contentArea.currentIndex)
        }
        function onRowsInserted() {
            if (root.contentArea.currentIndex < 0) root.contentArea.currentIndex = 0
            root.copySelection(Math.max(root.contentArea.currentIndex, 0))
        }
    }

    ConfirmationPopup {
        id: details
        objectName: "updateDetails"
        hideOkButton: false
        hideImage: true
        cancelButton.isHighLighted: true
        message: qsTr("T_Software_Update", "drodopoti#Software Update") + "\n" + (root.selection.Name ?? "") + "\n\n"
                 + qsTr("T_Name", "infisubm#Name") + ": " + (root.selection.Name ?? "") + "\n"
                 + qsTr("T_Target_Hardware", "infisubm#Target Hardware") + ": " + (root.selection.TargetHardware ?? "") + "\n"
                 + qsTr("T_Version", "infisubm#Version") + ": " + (root.selection.Version ?? "") + "\n"
                 + qsTr("T_Release_Date", "infisubm#Release Date") + ": " + (root.selection.ReleaseDate ?? "") + "\n"
                 + qsTr("T_Code_Name", "infisubm#Code Name") + ": " + (root.selection.CodeName ?? "")
        messageMaximumLineCount: 8
    }
    ConfirmationPopup {
        id: confirmation
        objectName: "updateConfirmation"
        onOkClicked: {
            if (root.update) root.update.startUpdate(root.selection.Id ?? "")
            install.open()
        }
    }
    SoftwareUpdateInstall {
        id: install
        update: root.update
    }
}
