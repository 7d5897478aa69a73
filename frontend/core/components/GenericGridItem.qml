import QtQuick 2.15
import korvane.standard.style 1.0

// Tile of a grid: icon, caption, a tap and a long press.
Rectangle {
    id: root
    property string text: ""
    property url iconPath
    property int iconWidth: 64
    property int iconHeight: 64
    property color iconBorderColor: "transparent"
    property color iconTextColor: AppStyle.componentTextColor
    property int textMergin: 10
    property int selectedIndex: 0
    signal clicked()
    signal longPressed()
    implicitWidth: 220
    implicitHeight: 180
    radius: 8
    color: "#F2F3F5"
    border.color: root.iconBorderColor
    border.width: 2
    FontMetrics {
        id: captionMetrics
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
    }
    // Placed as for a one-line caption, so that icons and first lines stay level across tiles
    // whatever height a longer caption takes.
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round((root.height - root.iconHeight - root.textMergin - captionMetrics.height) / 2)
        spacing: root.textMergin
        Image { anchors.horizontalCenter: parent.horizontalCenter; source: root.iconPath; width: root.iconWidth; height: root.iconHeight; sourceSize: Qt.size(root.iconWidth, root.iconHeight) }
        // A long caption wraps onto two lines and shrinks where one word is wider than the tile.
        StoredText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.width - 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: AppStyle.componentPixelSizeSmall - 8
            elide: Text.ElideRight
            storedText: root.text
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: root.iconTextColor
        }
    }
    MouseArea { anchors.fill: parent; onClicked: root.clicked(); onPressAndHold: root.longPressed() }
}
