import QtQuick 2.15
import QtQuick.Controls 2.15

// Full-screen image viewer with zoom between 1 and 8; a tap resets the zoom. It pops itself
// when there is no image to show.
BaseView {
    id: root
    property int selectedIndex: 0
    property var imageList: []
    property bool pinchHandlerActive: false
    property bool dragHandlerEnabled: false
    property var parentStackView: null
    signal closeMe()

    Component.onCompleted: if (!imageList || imageList.length === 0) closeMe()
    onCloseMe: if (parentStackView) parentStackView.pop()

    Image {
        id: image
        anchors.centerIn: parent
        width: parent.width
        height: parent.height
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: root.imageList && root.imageList.length > root.selectedIndex ? root.imageList[root.selectedIndex] : ""
        PinchHandler { enabled: root.pinchHandlerActive; minimumScale: 1; maximumScale: 8 }
        DragHandler { enabled: root.dragHandlerEnabled }
    }
    TapHandler { onTapped: { image.scale = 1; image.x = (root.width - image.width) / 2; image.y = (root.height - image.height) / 2 } }
    GenericCloseXButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        onCloseRequested: root.closeMe()
    }
}
