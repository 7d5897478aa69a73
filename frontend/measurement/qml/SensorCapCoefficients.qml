import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the cap-coefficient page of its own feature until that lands: pushed onto the
// settings popup's sub-view stack, it only leads back.
BaseView {
    id: root
    objectName: "sensorCapCoefficients"

    property var parentStackView: null
    property string sensorUuid: ""
    property string sensorType: ""

    SubViewHeader {
        id: header
        width: parent.width
        text: qsTr("T_Sensor_cap_coefficient", "hd#Sensor cap coefficient")
    }
    SubViewFooterButton {
        objectName: "capCoefficientsBack"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 11
        isHighLighted: true
        text: qsTr("T_Back", "btnbar#Back")
        onClicked: if (root.parentStackView) root.parentStackView.pop()
    }
}
