import QtQuick 2.15

// Spinning busy image.
Image {
    id: root
    property int imageSize: 64
    property bool running: true
    width: imageSize
    height: imageSize
    source: "qrc:/core/assets/images/busy.svg"
    sourceSize: Qt.size(imageSize, imageSize)
    RotationAnimator on rotation {
        running: root.running && root.visible
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }
}
