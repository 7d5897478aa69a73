import QtQuick 2.15

// Labelled value with an image.
Row {
    property string title: ""
    property string contentText: ""
    property url imagePath
    spacing: 16
    Image { source: parent.imagePath; width: 48; height: 48; sourceSize: Qt.size(48, 48) }
    GenericTextReadOnlyControl { title: parent.title; contentText: parent.contentText }
}
