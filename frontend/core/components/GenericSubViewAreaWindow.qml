import QtQuick 2.15
import QtQuick.Controls 2.15

// Sub-view with header, scrolling content list and an Apply/Cancel footer; Cancel pops
// parentStackView.
BaseView {
    id: root
    property var parentStackView: null
    property var mainStackView: null
    property var commonPopup: null
    property var commonSelectionControl: null
    property bool enableHighLight: false
    property int headerLeftMergeSettings: 0
    property bool showHeader: true
    property alias header: headerBar
    property alias contentArea: content
    property alias footer: footerRow
    property alias footerApplyButton: applyButton
    property alias footerCancelButton: cancelButton
    property int indexToScroll: -1

    signal footerApplyClicked()
    signal footerCancelClicked()

    // Scrolls only when no smaller index was asked for before.
    function scrollViewToIndex(index) {
        if (indexToScroll >= 0 && indexToScroll < index)
            return
        indexToScroll = index
        content.positionViewAtIndex(index, ListView.Contain)
    }
    function highlightItemAtIndex(itemIndeX) {
        if (enableHighLight)
            content.currentIndex = itemIndeX
    }
    function popMeStackView() {
        if (parentStackView && parentStackView.depth > 1)
            parentStackView.pop()
    }

    SubViewHeader {
        id: headerBar
        visible: root.showHeader
        height: visible ? implicitHeight : 0
        width: parent.width
        headerMerge: root.headerLeftMergeSettings
    }
    ListView {
        id: content
        anchors.top: headerBar.bottom
        anchors.bottom: footerRow.top
        width: parent.width
        clip: true
        highlightFollowsCurrentItem: root.enableHighLight
    }
    Row {
        id: footerRow
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            id: applyButton
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.footerApplyClicked()
        }
        GenericSubViewFooterHighlightableButton {
            id: cancelButton
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: {
                root.footerCancelClicked()
                root.popMeStackView()
            }
        }
    }
}
