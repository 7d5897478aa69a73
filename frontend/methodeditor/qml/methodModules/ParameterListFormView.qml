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
    // Sections as pages of their own, each {name, source, controller, visible}.
    property var sectionModel: []
    readonly property bool pagingMode: sectionModel.length > 0
    readonly property var visibleSectionIndices: {
        const indices = []
        for (let i = 0; i < sectionModel.length; ++i)
            if (sectionModel[i].visible === undefined || sectionModel[i].visible) indices.push(i)
        return indices
    }
    property int currentSectionIndex: 0
    property bool formHasUnsavedChanges: false
    property alias customApplyButton: applyButton
    default property alias formData: formColumn.data
    readonly property int formWidth: pagingMode ? pageLoader.width : formColumn.width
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
        if (pagingMode || parameterSections.length <= 1) return
        for (let i = parameterSections.length - 1; i >= 0; --i) {
            const target = parameterSections[i].target
            if (target && target.mapToItem(area.contentItem, 0, 0).y <= area.contentY + 20) {
                currentSectionIndex = i
                return
            }
        }
        currentSectionIndex = 0
    }
    function isVisibleSection(index) {
        return index >= 0 && index < sectionModel.length
               && (sectionModel[index].visible === undefined || sectionModel[index].visible)
    }
    function switchToSection(index) {
        if (!isVisibleSection(index)) return
        currentSectionIndex = index
        area.contentY = -area.topMargin
    }
    function nextVisibleSection() {
        for (let i = currentSectionIndex + 1; i < sectionModel.length; ++i) if (isVisibleSection(i)) return i
        return -1
    }
    function previousVisibleSection() {
        for (let i = Math.min(currentSectionIndex, sectionModel.length) - 1; i >= 0; --i) if (isVisibleSection(i)) return i
        return -1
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
                color: AppStyle.subViewFooter.color_
                Text {
                    objectName: "formTitle"
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    verticalAlignment: Text.AlignVCenter
                    text: root.titleText
                    font.bold: true
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeSmall
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    color: AppStyle.componentTextColor
                }
            }
            Repeater {
                model: root.pagingMode ? root.visibleSectionIndices : root.parameterSections
                GenericSubMenuButton {
                    id: sectionButton
                    readonly property int sectionIndex: root.pagingMode ? modelData : index
                    readonly property bool current: sectionIndex === root.currentSectionIndex
                    objectName: "section_" + sectionIndex
                    width: 256
                    height: 60
                    z: current ? 1 : 0
                    text: root.pagingMode ? root.sectionModel[sectionIndex].name : modelData.name
                    // A name wider than the column is set smaller, so it stays whole inside it.
                    TextMetrics {
                        id: sectionMetrics
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.componentPixelSizeSmall
                        text: sectionButton.text
                    }
                    font.pixelSize: sectionMetrics.width > sectionButton.width - 24
                                    ? Math.floor(AppStyle.componentPixelSizeSmall * (sectionButton.width - 24) / sectionMetrics.width)
                                    : AppStyle.componentPixelSizeSmall
                    color: current ? AppStyle.componentHighlightColor : AppStyle.componentBackgroundColor
                    textColor: current ? AppStyle.componentActiveColor : AppStyle.componentTextColor
                    onClicked: root.pagingMode ? root.switchToSection(sectionIndex) : root.scrollToSection(sectionIndex)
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
            contentHeight: root.pagingMode ? (pageLoader.item ? pageLoader.item.implicitHeight + 30 : 30)
                                           : formColumn.implicitHeight + 30
            onContentYChanged: root.updateCurrentSection()
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            NumberAnimation on contentY { id: scroll; running: false; duration: 300; easing.type: Easing.OutCubic }
            Loader {
                id: pageLoader
                objectName: "sectionPage"
                active: root.pagingMode
                x: AppStyle.genericSubViewAreaWindow.leftMargin
                width: area.width - AppStyle.genericSubViewAreaWindow.leftMargin
                       - AppStyle.genericSubViewAreaWindow.contentAreaComponentRightMargin
                source: root.pagingMode && root.currentSectionIndex >= 0 && root.currentSectionIndex < root.sectionModel.length
                        ? (root.sectionModel[root.currentSectionIndex].source || "") : ""
                // Hands the current entry to the page; also when two sections share one page file.
                function bindPage() {
                    const entry = root.sectionModel[root.currentSectionIndex]
                    if (!item || !entry) return
                    if (item.sectionController !== undefined) item.sectionController = entry.controller
                    if (item.sectionName !== undefined) item.sectionName = entry.name
                    if (item.parentStackView !== undefined) item.parentStackView = root.parentStackView
                    item.width = Qt.binding(function() { return pageLoader.width })
                    if (entry.controller && typeof entry.controller.emitAllPropertySignals === "function")
                        entry.controller.emitAllPropertySignals()
                }
                onLoaded: bindPage()
                Connections {
                    target: root
                    function onCurrentSectionIndexChanged() { if (root.pagingMode) pageLoader.bindPage() }
                }
            }
            Column {
                id: formColumn
                visible: !root.pagingMode
                x: AppStyle.genericSubViewAreaWindow.leftMargin
                width: area.width - AppStyle.genericSubViewAreaWindow.leftMargin
                       - AppStyle.genericSubViewAreaWindow.contentAreaComponentRightMargin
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

    ConfirmationPopup {
        id: discardPopup
        objectName: "discardPopup"
        height: 260
        hideImage: true
        hideBusyIndicator: true
        message: qsTr("T_Unsaved_Changes_Message", "You have unsaved changes. Do you want to apply them?")
        okButton.objectName: "discardApply"
        okButton.text: qsTr("T_Apply", "Apply")
        cancelButton.objectName: "discardCancel"
        cancelButton.text: qsTr("T_Cancel", "Cancel")
        onOkClicked: root.formApplyClicked()
        onCancelClicked: root.discardConfirmed()
    }
}
