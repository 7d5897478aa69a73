import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import "qrc:/core/components"

// Stands in for the view of its own feature until that lands; Back leaves it.
BaseView {
    id: root

    function goBack() {
        const stack = StackView.view
        if (stack && stack.depth > 1) {
            stack.pop()
            return
        }
        if (typeof baseStackViewPopup !== "undefined") baseStackViewPopup.close()
        if (stack) stack.clear()
    }

    SubViewFooterContainer {
        anchors.bottom: parent.bottom
        width: parent.width
        buttonObjModel: ObjectModel {
            SubViewFooterButton {
                objectName: "manualBackButton"
                text: qsTr("T_Back", "btnbar#Back")
                isHighLighted: true
                onClicked: root.goBack()
            }
        }
    }
}
