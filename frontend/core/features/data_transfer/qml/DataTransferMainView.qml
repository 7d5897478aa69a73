import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the data import/export menu until it lands.
GenericConfigurableMenu {
    objectName: "dataTransferMainView"
    subMenu: qsTr("T_DataImpEx", "btntab#Data import/export")
}
