import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The reset options; Apply asks for confirmation and, while the audit trail is on, two
// approvals by two other users before the reset is sent.
GenericSubViewAreaWindowNoHeader {
    id: root
    objectName: "deviceReset"

    readonly property var controller: CoreControllers.deviceReset
    readonly property var options: controller ? controller.resetOptions : null
    property string resetOptionId: ""
    property string resetOptionConfirmationMessage: ""
    readonly property string resetPermission: "Service - Reset"
    property string level1ApproverUuid: ""
    property string level1ApproverName: ""
    property alias confirmationPopup: confirmation
    property alias failurePopup: failure
    property alias levelTwoTimer: levelTwo

    readonly property string warningText: qsTr("T_Device_Reset_Starting_Warning",
        "msgpopup#This operation can halt the current application. Please do not switch off the device during the process. Do you want to continue?")

    enableHighLight: true

    function captionOf(value) {
        const text = String(value ?? "")
        const at = text.indexOf("$$")
        return at < 0 ? text : text.substring(0, at)
    }
    function descriptionOf(value) {
        const text = String(value ?? "")
        const at = text.indexOf("$$")
        return at < 0 ? "" : text.substring(at + 2)
    }
    function selectOption(id, description, index) {
        resetOptionId = id
        resetOptionConfirmationMessage = description
        contentArea.currentIndex = index
    }
    function closePage() {
        if (!mainStackView) return
        if (mainStackView.depth > 1) mainStackView.pop()
        else mainStackView.clear()
    }
    function performReset() {
        if (controller && controller.performReset(resetOptionId)) {
            closePage()
            return
        }
        failure.openPopup(AppStyle.iconPath.iconError, qsTr("T_Device_Reset_Failed", "msgpopup#Device reset failed."))
    }
    function requestApproval() {
        const approval = CoreControllers.approveCriticalOperation
        if (!approval || !mainStackView) return
        const excluded = []
        const current = (CoreControllers.userManagement ? CoreControllers.userManagement.currentUserUuid : undefined) ?? ""
        if (current !== "") excluded.push(current)
        let level = 1
        if (level1ApproverUuid !== "") {
            excluded.push(level1ApproverUuid)
            level = 2
        }
        approval.configure(qsTr("T_Factory_Reset", "btnbar#Factory reset"),
                           resetOptionConfirmationMessage + ". " + warningText, level, excluded, [resetPermission])
        const view = mainStackView.push("qrc:/core/components/ApproveCriticalOperation.qml",
                                        {"controller": approval, "parentStackView": mainStackView})
        if (!view) return
        view.approvalCancelled.connect(function() {
            root.level1ApproverUuid = ""
            root.level1ApproverName = ""
            approval.reset()
        })
        view.approvalValidated.connect(function(approverUuid, approverName, approvalLevel) {
            // The approval view closes itself.
            if (approvalLevel === 1) {
                root.level1ApproverUuid = approverUuid
                root.level1ApproverName = approverName
                levelTwo.start()
                return
            }
            root.level1ApproverUuid = ""
            root.level1ApproverName = ""
            root.performReset()
        })
    }

    footerApplyButton.text: qsTr("T_Apply", "btnbar#Apply")
    footerCancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
    onFooterApplyClicked: {
        if (resetOptionId === "") return
        confirmation.openPopup(AppStyle.iconPath.iconError, resetOptionConfirmationMessage + ". " + warningText)
    }
    onFooterCancelClicked: closePage()

    contentArea.model: options
    contentArea.delegate: Item {
        objectName: "resetOption" + index
        width: ListView.view.width
        height: 90
        readonly property string captionText: root.captionOf(model.display ? model.display.value : undefined)
        Rectangle {
            anchors.fill: parent
            color: parent.ListView.isCurrentItem ? AppStyle.componentBorderColor : "transparent"
        }
        GenericDualLineText {
            x: 40
            anchors.verticalCenter: parent.verticalCenter
            captionText: parent.captionText
            subText: root.descriptionOf(model.display ? model.display.value : undefined)
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.selectOption((model.display ? model.display.id : undefined) ?? "",
                                         root.descriptionOf(model.display ? model.display.value : undefined), index)
        }
    }

    Component.onCompleted: {
        if (!options || options.rowCount() < 1) return
        const entry = options.data(options.index(0, 0))
        if (entry && (entry.id ?? "") !== "")
            selectOption(entry.id, descriptionOf(entry.value), options.selectedIndex >= 0 ? options.selectedIndex : 0)
    }

    Timer {
        id: levelTwo
        interval: 100
        repeat: false
        onTriggered: root.requestApproval()
    }

    ConfirmationPopup {
        id: confirmation
        objectName: "resetConfirmation"
        onOkClicked: {
            const auditTrail = CoreControllers.auditTrail
            if (auditTrail && auditTrail.enabled) root.requestApproval()
            else root.performReset()
        }
    }
    ConfirmationPopup {
        id: failure
        objectName: "resetFailure"
        hideCancelButton: true
    }
}
