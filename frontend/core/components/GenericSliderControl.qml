import QtQuick 2.15
import QtQuick.Controls 2.15

// Slider between two icons (brightness by default).
Column {
    id: root
    property string captionText: ""
    property alias from: slider.from
    property alias to: slider.to
    property alias stepSize: slider.stepSize
    property alias value: slider.value
    property url leftIconSource: "qrc:/core/assets/images/brightness_low.svg"
    property url rightIconSource: "qrc:/core/assets/images/brightness_high.svg"
    // The slider between the icons; a page that sets the width lets the row fill it.
    property alias sliderWidth: slider.width
    signal sliderValueChanged(real value)
    signal leftIconClicked()
    signal rightIconClicked()
    spacing: 8
    SingleLineText { fullText: root.captionText }
    Row {
        spacing: 16
        GenericInlineIconButton { anchors.verticalCenter: parent.verticalCenter; iconSource: root.leftIconSource; onClicked: root.leftIconClicked() }
        Slider {
            id: slider
            width: 600
            snapMode: Slider.SnapAlways
            onMoved: root.sliderValueChanged(value)
        }
        GenericInlineIconButton { anchors.verticalCenter: parent.verticalCenter; iconSource: root.rightIconSource; onClicked: root.rightIconClicked() }
    }
}
