import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Check box.
CheckBox {
    id: root
    property bool isGrey: false
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeStd
    opacity: isGrey ? 0.5 : 1.0
}
