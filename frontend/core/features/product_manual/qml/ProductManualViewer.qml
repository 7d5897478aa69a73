import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The manual's pages of the interface language as thumbnails; a touch shows the page whole.
BaseView {
    id: root
    objectName: "productManualViewer"
    readonly property var manual: CoreControllers.productManual
    property var pages: manual ? manual.manualPageFiles() : []
    readonly property bool available: pages.length > 0
    property int openPage: -1

    function goBack() {
        if (openPage >= 0) {
            openPage = -1
            return
        }
        const stack = StackView.view
        if (stack && stack.depth > 1) {
            stack.pop()
            return
        }
        if (typeof baseStackViewPopup !== "undefined") baseStackViewPopup.close()
        if (stack) stack.clear()
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    Text {
        objectName: "manualNotAvailable"
        anchors.centerIn: parent
        visible: !root.available
        text: qsTr("T_produc_manual_not_available", "Manual is not available")
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeBig
        color: AppStyle.componentTextColor
    }
    GridView {
        id: thumbnails
        objectName: "manualThumbnails"
        visible: root.available && root.openPage < 0
        anchors.fill: parent
        anchors.margins: 20
        anchors.bottomMargin: 90
        clip: true
        cellWidth: 180
        cellHeight: 240
        model: root.pages
        delegate: Item {
            width: thumbnails.cellWidth
            height: thumbnails.cellHeight
            Rectangle {
                anchors.fill: parent
                anchors.margins: 10
                border.color: AppStyle.componentActiveColor
                Image {
                    anchors.fill: parent
                    anchors.margins: 4
                    source: modelData
                    sourceSize.width: 160
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
            }
            MouseArea { anchors.fill: parent; onClicked: root.openPage = index }
        }
    }
    Flickable {
        objectName: "manualPage"
        visible: root.openPage >= 0
        anchors.fill: parent
        anchors.bottomMargin: 90
        clip: true
        contentWidth: width
        contentHeight: page.height
        Image {
            id: page
            width: parent.width
            source: root.openPage >= 0 ? root.pages[root.openPage] : ""
            fillMode: Image.PreserveAspectFit
        }
    }

    // Inset from the edge as the footer of every sub-view.
    SubViewFooterContainer {
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.rightMargin: 11
        width: parent.width - 11
        buttonObjModel: ObjectModel {
            SubViewFooterButton {
                objectName: "manualBackButton"
                text: root.openPage >= 0 ? qsTr("T_Back", "btnbar#Back") : qsTr("T_Close", "btnbar#Close")
                isHighLighted: true
                onClicked: root.goBack()
            }
        }
    }
}
