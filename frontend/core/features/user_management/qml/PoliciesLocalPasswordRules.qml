import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Password properties, minimum length, validity and repetition; written on Apply only.
GenericSubViewAreaWindow {
    id: root
    objectName: "policiesLocalPasswordRules"

    property var workingCopy: []
    property alias propertyPopup: propertyList
    property alias minLengthSelection: minLength
    property alias validitySelection: validity
    property alias repetitionSelection: repetition

    readonly property var userManagement: CoreControllers.userManagement
    readonly property var policies: userManagement ? userManagement.policies : null
    readonly property var propertyModel: policies ? policies.passwordPropertyModel : null

    function rebuildWorkingCopy() {
        const copy = []
        const count = propertyModel ? propertyModel.rowCount() : 0
        for (let i = 0; i < count; ++i) {
            const entry = propertyModel.data(propertyModel.index(i, 0))
            copy.push({"name": entry.name.text, "id": entry.name.id, "value": entry.value === true,
                       "persistedCheckState": entry.value === true})
        }
        workingCopy = copy
    }

    function boxText() {
        const names = workingCopy.filter(function(e) { return e.persistedCheckState }).map(function(e) { return e.name })
        return names.length > 0 ? names.join(", ") : qsTr("T_Please_Select_", "Please Select..")
    }

    function toggleProperty(index) {
        const copy = workingCopy.slice()
        copy[index] = Object.assign({}, copy[index], {"value": !copy[index].value})
        workingCopy = copy
    }
    function persistProperties(keep) {
        workingCopy = workingCopy.map(function(e) {
            return keep ? Object.assign({}, e, {"persistedCheckState": e.value})
                        : Object.assign({}, e, {"value": e.persistedCheckState})
        })
    }

    function apply() {
        if (!userManagement || !policies)
            return
        minLength.commit()
        validity.commit()
        repetition.commit()
        const list = workingCopy.map(function(e) { return {"id": e.id, "value": e.persistedCheckState} })
        const result = userManagement.updatePasswordRules(userManagement.currentUserUuid, list, minLength.pendingIndex, 0,
                                                          policies.passwordValiditySelectionModel.selectedValue.id,
                                                          policies.repetionSelectionModel.selectedValue.id)
        if (!result.status) {
            if (commonPopup)
                commonPopup.openPopupWithMsg(qsTr("T_Fail_to_update_Local_Password_Rules", "msgpopup#Fail to update Local Password Rules"))
            return
        }
        popMeStackView()
    }

    Component.onCompleted: rebuildWorkingCopy()
    Connections {
        target: root.propertyModel
        function onModelReset() { root.rebuildWorkingCopy() }
    }

    header.text: qsTr("T_Local_password_rules", "hd#Local password rules")
    onFooterApplyClicked: apply()

    Column {
        parent: root.contentArea.contentItem
        x: 40
        y: 20
        width: root.width - 60  // the boxes end where the other settings pages' end
        spacing: 10
        Item {
            width: parent.width
            height: 80
            Text {
                id: propertyCaption
                objectName: "passwordPropertyCaption"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - propertyBox.width - 20  // wraps as the selections' captions do
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                text: qsTr("T_Password_property_", "drodoti#Password property:")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            SelectionBox {
                id: propertyBox
                objectName: "passwordPropertyBox"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                rowWidth: parent.width
                reserved: propertyCaption.implicitWidth
                label.objectName: "passwordPropertyText"
                text: root.boxText()
                onClicked: propertyList.open()
            }
        }
        PolicySelection {
            id: minLength
            objectName: "minLengthSelection"
            plainTexts: true
            captionText: qsTr("T_Min_length_", "drodoti#Min. length:")
            policyModel: root.policies ? root.policies.minLengthSelectionModel : null
        }
        PolicySelection {
            id: validity
            objectName: "validitySelection"
            captionText: qsTr("T_Password_validity_", "drodoti#Password validity:")
            policyModel: root.policies ? root.policies.passwordValiditySelectionModel : null
        }
        PolicySelection {
            id: repetition
            objectName: "repetitionSelection"
            captionText: qsTr("T_Repitition_", "drodoti#Repetition:")
            policyModel: root.policies ? root.policies.repetionSelectionModel : null
        }
    }

    Popup {
        id: propertyList
        objectName: "passwordPropertyPopup"
        parent: Overlay.overlay
        width: AppStyle.textEditControlWidth
        height: AppStyle.textEditControlHeight
        modal: true
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: AppStyle.componentBackgroundColor }
        Column {
            width: parent.width
            Text {
                text: qsTr("T_Password_property_", "drodoti#Password property:")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeBig
                color: AppStyle.componentTextColor
            }
            Repeater {
                model: root.workingCopy
                delegate: Item {
                    objectName: "propertyRow" + index
                    width: parent.width
                    height: 64
                    // Drawn active; the row's area above it takes the tap.
                    GenericCheckBox {
                        objectName: "propertyCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.name
                        checked: modelData.value
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.toggleProperty(index) }
                }
            }
        }
        Row {
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            spacing: 20
            GenericSubViewFooterHighlightableButton {
                objectName: "propertyApply"
                isHighLighted: true
                text: qsTr("T_Apply", "btnbar#Apply")
                onClicked: { root.persistProperties(true); propertyList.close() }
            }
            GenericSubViewFooterHighlightableButton {
                objectName: "propertyCancel"
                text: qsTr("T_Cancel", "btnbar#Cancel")
                onClicked: { root.persistProperties(false); propertyList.close() }
            }
        }
    }
}
