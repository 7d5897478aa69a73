import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Month, 0 for January to 11 for December.
Tumbler {
    id: root
    property int month: 0
    readonly property var names: [qsTr("T_January", "January"), qsTr("T_February", "February"), qsTr("T_March", "March"),
        qsTr("T_April", "April"), qsTr("T_May", "May"), qsTr("T_June", "June"), qsTr("T_July", "July"),
        qsTr("T_August", "August"), qsTr("T_September", "September"), qsTr("T_October", "October"),
        qsTr("T_November", "November"), qsTr("T_December", "December")]
    width: 180
    height: 180
    visibleItemCount: 3
    model: 12
    currentIndex: month
    onCurrentIndexChanged: if (currentIndex >= 0) month = currentIndex
    delegate: Text {
        text: root.names[modelData]
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
}
