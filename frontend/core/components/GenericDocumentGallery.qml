import QtQuick 2.15
import korvane.standard.style 1.0

// Grid of document images; a tap pushes the viewer at that index.
BaseView {
    id: root
    property var imageList: []
    property bool imagesAvailable: false
    property string imagesNotAvailableText: ""
    property var parentStackView: null
    signal closeRequested()

    GridView {
        anchors.fill: parent
        anchors.margins: 16
        visible: root.imagesAvailable
        cellWidth: 240
        cellHeight: 320
        model: root.imageList
        delegate: Image {
            width: 220
            height: 300
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            source: modelData
            MouseArea {
                anchors.fill: parent
                onClicked: if (root.parentStackView)
                               root.parentStackView.push("qrc:/core/components/GenericDocumentViewer.qml",
                                                         { selectedIndex: index, imageList: root.imageList,
                                                           parentStackView: root.parentStackView })
            }
        }
    }
    SingleLineText {
        anchors.centerIn: parent
        visible: !root.imagesAvailable
        fullText: root.imagesNotAvailableText
    }
    GenericCloseXButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        onCloseRequested: root.closeRequested()
    }
}
