import QtQuick 2.15
import korvane.standard.style 1.0

// The grip along an edge of the dashboard where its drawer is pulled in.
Rectangle {
    radius: 4
    z: 3
    color: enabled ? AppStyle.sliderBorderColor : AppStyle.sliderDisableBorderColor
}
