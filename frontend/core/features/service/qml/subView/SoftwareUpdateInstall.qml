import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The progress, result and log of an update; after success the device reboots by itself
// about 9 seconds later.
Popup {
    id: root
    objectName: "softwareUpdateInstall"

    property var update: null
    readonly property bool inProgress: (update ? update.isUpdateInProgress : undefined) ?? false
    readonly property bool successful: ((update ? update.updateStatus : undefined) ?? "") === "kUpdateStatusSuccessful"
    readonly property bool failed: ((update ? update.updateStatus : undefined) ?? "") === "kUpdateStatusFailed"
    property int counter: 9
    property int taps: 0
    property bool logsUnlocked: false
    property alias rebootTimer: countdown
    property alias rebootConfirmation: rebootQuestion
    property alias pages: swipe

    // Set once a reboot was asked for: where none follows, the popup can be left again.
    property bool rebootAsked: false
    readonly property bool leavable: !inProgress && (!successful || rebootAsked)
    onOpened: rebootAsked = false
    function reboot() {
        rebootAsked = true
        if (update) update.reboot()
    }
    function progressTapped() {
        taps += 1
        tapReset.restart()
        if (taps >= 3) {
            taps = 0
            logsUnlocked = !logsUnlocked
        }
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 760
    height: 424
    modal: true
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: AppStyle.componentBackgroundColor; radius: 4 }

    Timer {
        id: countdown
        interval: 1000
        repeat: true
        running: root.successful && root.visible
        onRunningChanged: root.counter = 9
        onTriggered: {
            root.counter -= 1
            if (root.counter <= 0) {
                stop()
                root.reboot()
            }
        }
    }
    Timer { id: tapReset; interval: 600; onTriggered: root.taps = 0 }

    SwipeView {
        id: swipe
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footerRow.top
        clip: true
        interactive: root.logsUnlocked
        Item {
            Text {
                id: title
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("T_Updating_Software_", "Updating Software...")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeBig
                color: AppStyle.componentTextColor
            }
            GenericCricularProgress {
                id: progress
                objectName: "updateProgress"
                anchors.top: title.bottom
                anchors.topMargin: 16
                anchors.horizontalCenter: parent.horizontalCenter
                // Smaller once there is an outcome to read below it.
                width: root.successful || root.failed ? 110 : 160
                height: width
                currentValue: (root.update ? root.update.updateProgress : undefined) ?? 0
                text: Math.round(currentValue) + "%"
                primaryColor: root.successful ? "#2e9e4f" : root.failed ? "#d63b3b" : "#007DA3"
                secondaryColor: "#D5D8DE"
                MouseArea { anchors.fill: parent; onClicked: root.progressTapped() }
            }
            Text {
                objectName: "updateResult"
                anchors.top: progress.bottom
                anchors.topMargin: 16
                width: parent.width - 40
                height: parent.height - y
                x: 20
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                // A long reason shrinks to fit above the buttons.
                fontSizeMode: Text.Fit
                minimumPixelSize: 14
                // The package on the first line: name, version and image file.
                readonly property var chosen: (root.update ? root.update.currentPackage : undefined) ?? ({})
                readonly property string packageText: {
                    const name = [chosen.Name ?? "", chosen.Version ?? ""].join(" ").trim()
                    const file = chosen.ImageFileName ?? ""
                    return file !== "" ? name + " (" + file + ")" : name
                }
                readonly property string outcome: root.successful
                      ? qsTr("T_Update_Successfully_installed_Please_reboot_the_device_",
                             "Update Successfully installed. Please reboot the device.")
                      : root.failed ? qsTr("T_Update_Failed_Error_VAR1_", "Update Failed. (Error: %1 )")
                                          .arg((root.update ? root.update.updateErrorMessage : undefined) ?? "")
                                    : ""
                text: outcome !== "" && packageText !== "" ? packageText + "\n" + outcome : outcome
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
        }
        Item {
            Text {
                id: logTitle
                text: qsTr("T_Update_Logs_", "Update Logs")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeBig
                color: AppStyle.componentTextColor
            }
            ListView {
                anchors.top: logTitle.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                model: root.update ? root.update.updateLogModel : null
                delegate: StoredText {
                    width: ListView.view.width
                    longestShown: 2000
                    wrapMode: Text.Wrap
                    storedText: model.display.ts + ": " + model.display.level + ": " + model.display.message
                    color: model.display.level === "error" ? '#f55442'
                         : model.display.level === "warning" ? '#f57842' : '#423e3e'
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeSmall
                }
            }
        }
    }
    PageIndicator {
        anchors.bottom: swipe.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.logsUnlocked
        count: swipe.count
        currentIndex: swipe.currentIndex
    }

    Row {
        id: footerRow
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        spacing: 20
        height: 60
        GenericSubViewFooterHighlightableButton {
            objectName: "updateRebootNow"
            visible: root.successful && !root.inProgress && !root.rebootAsked
            isHighLighted: true
            text: qsTr("T_Reboot_VAR1_", "btnbarlong#Reboot (%1)").arg(root.counter)
            onClicked: root.reboot()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "updateOk"
            visible: root.leavable
            isHighLighted: true
            text: qsTr("T_Ok", "btnbar#Ok")
            onClicked: root.close()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "updateReboot"
            visible: root.leavable
            text: qsTr("T_Reboot", "btnbar#Reboot")
            onClicked: rebootQuestion.openPopup(AppStyle.iconPath.iconError,
                qsTr("T_Are_sure_you_want_to_reboot_system_", "msgpopup#Are you sure you want to reboot the system?"))
        }
    }

    ConfirmationPopup {
        id: rebootQuestion
        objectName: "updateRebootQuestion"
        onOkClicked: root.reboot()
    }
}
