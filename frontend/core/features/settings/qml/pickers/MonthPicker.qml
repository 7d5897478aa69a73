import QtQuick 2.15

// Month 0 to 11 by its name.
PickerWheel {
    objectName: "monthPicker"
    property int month: 0
    width: 200
    texts: [qsTr("T_January", "January"), qsTr("T_February", "February"), qsTr("T_March", "March"),
            qsTr("T_April", "April"), qsTr("T_May", "May"), qsTr("T_June", "June"), qsTr("T_July", "July"),
            qsTr("T_August", "August"), qsTr("T_September", "September"), qsTr("T_October", "October"),
            qsTr("T_November", "November"), qsTr("T_December", "December")]
    index: month
    onPicked: month = index
}
