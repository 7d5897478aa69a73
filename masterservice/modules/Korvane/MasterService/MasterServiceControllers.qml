pragma Singleton
import QtQuick 2.15
import Korvane.MasterService 1.0 as MasterServiceModule

// Wrapper of the native registry; the natively registered singleton of the same name is the
// one the views resolve.
QtObject {
    readonly property var masterService: MasterServiceModule.MasterServiceControllers.masterService
    readonly property var deviceReset: MasterServiceModule.MasterServiceControllers.deviceReset
    readonly property var systemImport: MasterServiceModule.MasterServiceControllers.systemImport
    readonly property int windowVisibility: MasterServiceModule.MasterServiceControllers.windowVisibility

    function validate() { MasterServiceModule.MasterServiceControllers.validateControllers() }

    Component.onCompleted: console.log("Korvane.MasterService module initialized")
}
