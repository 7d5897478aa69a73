import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The frame of a module form: title and sections at the left, the form at the right, Apply and
// Cancel with a guard before unsaved changes are discarded.
BaseView {
    id: root
    property var parentStackView: null
    property string titleText: ""
    property var parameterSections: []
    property int currentSectionIndex: 0
    property bool formHasUnsavedChanges: false
    property alias customApplyButton: applyButton
    default property alias formData: formColumn.data
    readonly property int formWidth: formColumn.width
    readonly property var discardPopupRef: discardPopup

    signal formApplyClicked()
    signal discardConfirmed()

    function requestCancelWithGuard() {
        if (formHasUnsavedChanges) discardPopup.open()
        else discardConfirmed()
    }
    function scrollToSection(index) {
        if (index < 0 || index >= parameterSections.length) return
        currentSectionIndex = index
        const target = parameterSections[index].target
        if (!target) return
        const top = target.mapToItem(area.contentItem, 0, 0).y
        scroll.to = Math.max(0, Math.min(top, area.contentHeight - area.height))
        scroll.restart()
    }
    function updateCurrentSection() {
        if (parameterSections.length <= 1) return
        for (let i = parameterSections.length - 1; i >= 0; --i) {
            const target = parameterSections[i].target
            if (target && target.mapToItem(area.contentItem, 0, 0).y <= area.contentY + 20) {
                currentSectionIndex = i
                return
            }
        }
        currentSectionIndex = 0
    }
    function leave() {
        if (parentStackView && parentStackView.depth > 1) parentStackView.pop()
    }

    Rectangle { anchors.fill: parent; color: "white" }

    Row {
        anchors.top: parent.top
        anchors.bottom: footer.top
        width: parent.width
        Column {
            width: 256
            height: parent.height
            Rectangle {
                width: parent.width
                height: 80
                color: AppStyle.componentHighlightColor
                Text {
                    objectName: "formTitle"
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    verticalAlignment: Text.AlignVCenter
                    text: root.titleText
                    font.bold: true
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSize
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    color: AppStyle.componentTextColor
                }
            }
            Repeater {
                model: root.parameterSections
                Rectangle {
                    width: 256
                    height: 60
                    color: index === root.currentSectionIndex ? AppStyle.componentHighlightColor : "white"
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        text: modelData.name
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.componentPixelSize
                        font.bold: index === root.currentSectionIndex
                        color: AppStyle.componentTextColor
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.scrollToSection(index) }
                }
            }
        }
        Rectangle { width: 1; height: parent.height; color: AppStyle.componentBorderColor }
        Flickable {
            id: area
            objectName: "formArea"
            width: parent.width - 257
            height: parent.height
            topMargin: 15
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentHeight: formColumn.implicitHeight + 30
            onContentYChanged: root.updateCurrentSection()
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            NumberAnimation on contentY { id: scroll; running: false; duration: 300; easing.type: Easing.OutCubic }
            Column {
                id: formColumn
                x: 20
                width: area.width - 40
                spacing: 15
            }
        }
    }

    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 10
        x: 256
        height: AppStyle.genericButtonHeight + 10
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "formCancel"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.requestCancelWithGuard()
        }
        GenericSubViewFooterHighlightableButton {
            id: applyButton
            objectName: "formApply"
            isHighLighted: true
            enabled: false
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.formApplyClicked()
        }
    }

    Popup {
        id: discardPopup
        objectName: "discardPopup"
        anchors.centerIn: parent
        modal: true
        width: 600
        Column {
            width: parent.width
            spacing: 20
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: qsTr("T_Unsaved_Changes_Message", "You have unsaved changes. Do you want to apply them?")
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSize
            }
            Row {
                spacing: 20
                GenericSubViewFooterHighlightableButton {
                    objectName: "discardApply"
                    isHighLighted: true
                    text: qsTr("T_Apply", "Apply")
                    onClicked: { discardPopup.close(); root.formApplyClicked() }
                }
                GenericSubViewFooterHighlightableButton {
                    objectName: "discardCancel"
                    text: qsTr("T_Cancel", "Cancel")
                    onClicked: { discardPopup.close(); root.discardConfirmed() }
                }
            }
        }
    }
}
