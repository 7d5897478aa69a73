import QtQuick 2.15

// A text line with up to four icon buttons (positions A, B, middle, C).
Item {
    id: root
    property alias textItem: label
    property alias buttonPosA: a
    property alias buttonPosB: b
    property alias buttonPosMiddle: middle
    property alias buttonPosC: c
    signal pressed()
    implicitWidth: 900
    implicitHeight: 70
    SingleLineText { id: label; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; width: parent.width - 240 }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        GenericInlineIconButton { id: a; isHide: source == "" }
        GenericInlineIconButton { id: b; isHide: source == "" }
        GenericInlineIconButton { id: middle; isHide: source == "" }
        GenericInlineIconButton { id: c; isHide: source == "" }
    }
    MouseArea { anchors.fill: label; onPressed: root.pressed() }
}
