import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the export target view of its own feature until that lands: it only leads back.
BaseView {
    id: root
    objectName: "exportTargetView"
    property var parentStackView: null
    property int reportType: 0
    SubViewFooterButton {
        objectName: "exportTargetBack"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 11
        isHighLighted: true
        text: qsTr("T_Back", "btnbar#Back")
        onClicked: if (root.parentStackView) root.parentStackView.pop()
    }
}
