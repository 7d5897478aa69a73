import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Korvane.MasterService 1.0

// The master service's window: the home area and the popups of the reset and the import.
ApplicationWindow {
    id: window
    visible: true
    width: 1024
    height: 600
    visibility: MasterServiceControllers.windowVisibility

    GenericMasterServiceHome {
        id: home
        objectName: "home"
        anchors.fill: parent
    }
    SystemImport {
        id: systemImport
        objectName: "systemImport"
    }
    DeviceReset {
        id: deviceReset
        objectName: "deviceReset"
    }
}
