import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the printout header import until its controller lands.
GenericSubViewAreaWindow {
    objectName: "printHeaderImportView"
    header.text: qsTr("T_Printout_header", "hd#Printout header")
    footerApplyButton.text: qsTr("T_Apply", "btn#Apply")
    footerApplyButton.enabled: false
    footerCancelButton.text: qsTr("T_Cancel", "btn#Cancel")
    onFooterCancelClicked: if (mainStackView) mainStackView.clear()
}
