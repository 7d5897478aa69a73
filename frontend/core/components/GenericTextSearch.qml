import QtQuick 2.15
import korvane.standard.style 1.0

// Search box: a 32-character field whose Enter or magnifier emits search while enableSearch.
Row {
    id: root
    property alias searchText: field.contentText
    property bool enableSearch: true
    signal search()
    spacing: 10
    GenericFormInputTextField {
        id: field
        contentWidth: 500
        maxLength: 32
        onApplyBtnClicked: if (root.enableSearch) root.search()
    }
    GenericInlineIconButton {
        anchors.verticalCenter: parent.verticalCenter
        iconSource: "qrc:/core/assets/images/search.svg"
        isEnabled: root.enableSearch
        onClicked: root.search()
    }
}
