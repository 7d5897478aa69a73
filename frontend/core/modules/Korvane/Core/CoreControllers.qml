pragma Singleton
import QtQuick 2.15
import Korvane.Core 1.0 as CoreModule

// Read-only view of the registry singleton for documents that import this folder.
QtObject {
    readonly property var userManagement: CoreModule.CoreControllers.userManagement
    readonly property var systemEvent: CoreModule.CoreControllers.systemEvent
    readonly property var auditTrail: CoreModule.CoreControllers.auditTrail
    readonly property var language: CoreModule.CoreControllers.language
    readonly property var dateTime: CoreModule.CoreControllers.dateTime
    readonly property var service: CoreModule.CoreControllers.service
    readonly property var deviceReset: CoreModule.CoreControllers.deviceReset
    readonly property var keyboard: CoreModule.CoreControllers.keyboard
    readonly property var displaySettings: CoreModule.CoreControllers.displaySettings
    readonly property var sessionManager: CoreModule.CoreControllers.sessionManager
    readonly property var networkAdapter: CoreModule.CoreControllers.networkAdapter
    readonly property var dataTransfer: CoreModule.CoreControllers.dataTransfer
    readonly property var usbDrive: CoreModule.CoreControllers.usbDrive
    readonly property var storagePath: CoreModule.CoreControllers.storagePath
    readonly property var textEdit: CoreModule.CoreControllers.textEdit
    readonly property var selection: CoreModule.CoreControllers.selection
    readonly property var keyEmitter: CoreModule.CoreControllers.keyEmitter
    readonly property var locationPicker: CoreModule.CoreControllers.locationPicker
    readonly property var productManual: CoreModule.CoreControllers.productManual
    readonly property var printHeaderImport: CoreModule.CoreControllers.printHeaderImport
    readonly property var doubleConfirm: CoreModule.CoreControllers.doubleConfirm

    function validate() {
        CoreModule.CoreControllers.validateControllers()
    }

    Component.onCompleted: console.log("Korvane.Core module initialized")
}
