import QtQuick 2.15

// List item with caption, sub-text and two icon buttons.
Item {
    id: root
    property string captionText: ""
    property string subText: ""
    property url iconSource1
    property url iconSource2
    property bool isEnabledIconButton1: true
    property bool isEnabledIconButton2: true
    signal clickedIcon1()
    signal clickedIcon2()
    implicitWidth: 900
    implicitHeight: 90
    GenericDualLineText { anchors.verticalCenter: parent.verticalCenter; captionText: root.captionText; subText: root.subText }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        GenericInlineIconButton { iconSource: root.iconSource1; isHide: root.iconSource1 == ""; isEnabled: root.isEnabledIconButton1; onClicked: root.clickedIcon1() }
        GenericInlineIconButton { iconSource: root.iconSource2; isHide: root.iconSource2 == ""; isEnabled: root.isEnabledIconButton2; onClicked: root.clickedIcon2() }
    }
}
