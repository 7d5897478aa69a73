import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the result screen of its own feature until that lands: it only leads back.
BaseView {
    id: root
    objectName: "resultsScreenView"
    property var parentStackView: null
    property string subTitle: ""
    SubViewFooterButton {
        objectName: "resultsScreenBack"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 11
        isHighLighted: true
        text: qsTr("T_Back", "btnbar#Back")
        onClicked: if (root.parentStackView) root.parentStackView.pop()
    }
}
