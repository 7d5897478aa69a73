import QtQuick 2.15
import Korvane.Core 1.0

// Stand-ins of the service menu's controllers; every call is recorded in `calls`.
QtObject {
    id: root
    property var calls: []
    function record(call) { calls = calls.concat([call]) }

    property QtObject deviceInfo: QtObject {
        property string device_serial_number: "SN-0042"
        property string device_name: "Tessaro 4"
        property string image_version: "2.4.1"
        property string hostname: "tessaro-0042"
        property string app_version: "2.4.1-9-5bad82b48"
        property string image_build_timestamp: "2026-12-01 10:00"
        function refreshHostname() { root.record(["refreshHostname"]) }
    }
    property var packageModel: null
    property var logModel: null
    property QtObject softwareUpdate: QtObject {
        property var updatePackageModel: root.packageModel
        property var updateLogModel: root.logModel
        property int updateProgress: 0
        property bool isUpdateInProgress: false
        property string updateStatus: ""
        property string updateErrorMessage: ""
        property var currentPackage: ({})
        function startUpdate(id) { root.record(["startUpdate", id]) }
        function reboot() { root.record(["reboot"]) }
    }
    property var mergedModel: null
    // Its invokables begin with capitals, which a QML object cannot declare.
    property var licences: null
    function makeLicences() {
        return {
            "merged_view_model": root.mergedModel,
            "is_merged_view_model_fully_fetched": false,
            "ReadTextFiles": function(paths) {
                root.record(["ReadTextFiles", paths.join(",")])
                return "text of " + paths.join(",")
            },
            "FetchAllThirdPartyComponentInfo": function() { root.record(["FetchAll"]) }
        }
    }
    property bool developmentMode: false
    property QtObject service: QtObject {
        property var deviceInfoController: root.deviceInfo
        property var softwareUpdateController: root.softwareUpdate
        property var legalLicenseInfoController: root.licences
        property bool isDevelopmentMode: root.developmentMode
    }
    property var granted: []
    property QtObject session: QtObject {
        function checkPermission(permission) { return root.granted.indexOf(permission) >= 0 }
    }
    property QtObject network: QtObject {
        property string mac: "00:11:22:33:44:55"
        // Each fetch announces the list again.
        property var networksList: ({})
        function ipAddress() { return "192.168.1.20" }
        function macAddress() { return mac }
        function startPeriodicRefresh() { root.record(["startPeriodicRefresh"]) }
        function stopPeriodicRefresh() { root.record(["stopPeriodicRefresh"]) }
    }
    property QtObject support: QtObject {
        property string brandName: "Orvel Labs"
        property string telephone: "+1 555 0100"
        property string email: "help@orvel.example"
        property string qrCodePath: ""
    }
    property var resetModel: null
    property bool resetAnswer: true
    property QtObject deviceReset: QtObject {
        property var resetOptions: root.resetModel
        function performReset(id) { root.record(["performReset", id]); return root.resetAnswer }
    }
    property QtObject auditTrail: QtObject { property bool enabled: false }
    property QtObject userManagement: QtObject { property string currentUserUuid: "u-admin1" }
    property QtObject approval: QtObject {
        property bool isProcessing: false
        property int currentLevel: 0
        property string username: ""
        property string password: ""
        property string operationName: ""
        property string errorMessage: ""
        signal approvalValidated(string approverUuid, string approverName, int approvalLevel, string username, string password)
        signal approvalFailed(string errorMessage)
        function configure(name, description, level, excluded, authorities) {
            currentLevel = level
            operationName = name
            root.record(["configure", level, excluded.join(","), description, (authorities || []).join(",")])
        }
        function reset() { root.record(["approvalReset"]) }
        function submitApproval() {}
    }
    property string challenge: "ABCD1234EFGH5678"
    property bool otpAnswer: true
    property bool disableAnswer: true
    property QtObject otp: QtObject {
        property string current_challenge_code: root.challenge
        function validateOTP(code) { root.record(["validateOTP", code]); return root.otpAnswer }
        function generateNewChallengeCode() { root.record(["generateNewChallengeCode"]); return true }
        function disableUserManagementWithServiceCode(code) { root.record(["disable", code]); return root.disableAnswer }
    }
    property QtObject dev: QtObject {
        property string sensorManagerIpAddress: "127.0.0.1"
        property bool mtpEnabled: false
        property bool smbEnabled: true
        property bool service_mode_enabled: false
        property bool service_mode_session_available: true
        property var service_mode_urls: ["https://10.0.0.2/service/"]
        property string service_mode_user: "endtest"
        property string service_mode_password: "pw-1"
        property string service_mode_reference_code: ""
        property bool enableAnswer: true
        property bool shareAnswer: true
        function loadServiceModeReferenceCode() {
            root.record(["loadServiceModeReferenceCode"])
            service_mode_reference_code = "SM-BCBC7371BE68"
            return true
        }
        function enableServiceMode(code) { root.record(["enableServiceMode", code]); return enableAnswer }
        function disableServiceMode() { root.record(["disableServiceMode"]) }
        function setMtpEnabled(on) { root.record(["setMtpEnabled", on]) }
        function setSmbEnabled(on) { root.record(["setSmbEnabled", on]) }
        function setSharePassword(password) { root.record(["setSharePassword", password]); return shareAnswer && password !== "" }
        function sharePassword() { return "share-secret" }
        function sharePasswordSource() { return "file" }
        function updateSensorManagerIpAddress(address) { root.record(["updateSensorManagerIpAddress", address]) }
        function shutdown() {}
        function reboot() {}
        function resetDatabase() {}
        function resetFileSystemBasedConfig() {}
        function restartSystemdServiceStack() {}
        function firewallOpenPort(port) { root.record(["firewallOpenPort", port]) }
    }

    function install() {
        calls = []
        packageModel = _testContext.listModel([{"Id": "p1", "Name": "korvane-tessaro-image", "Version": "2.5.0",
                                                "CodeName": "Ridge", "ReleaseDate": "2026-11-30",
                                                "TargetHardware": "trellium"}], 0)
        logModel = _testContext.listModel([{"ts": "2026-12-20 10:00:00.000", "level": "error", "message": "bad"}], 0)
        mergedModel = _testContext.listModel([
            {"displayTextHeader": "Third-Party Libraries/ Components:", "displayText": "overview", "isLazyFetch": false,
             "infoMap": {}},
            {"displayTextHeader": "Poco Libraries", "displayText": "", "isLazyFetch": true,
             "infoMap": {"licenseFilePaths": ["/l/poco/LICENSE"]}}], 0)
        resetModel = _testContext.listModel([{"id": "FACTORY_RESET",
                                              "value": "Device reset$$The device will reset to factory defaults"}], -1)
        resetAnswer = true
        granted = []
        developmentMode = false
        auditTrail.enabled = false
        softwareUpdate.updateStatus = ""
        softwareUpdate.isUpdateInProgress = false
        softwareUpdate.updateProgress = 0
        licences = makeLicences()
        support.qrCodePath = ""
        challenge = "ABCD1234EFGH5678"
        otpAnswer = true
        disableAnswer = true
        dev.service_mode_enabled = false
        dev.service_mode_reference_code = ""
        dev.enableAnswer = true
        CoreControllers.service = service
        CoreControllers.sessionManager = session
        CoreControllers.networkAdapter = network
        CoreControllers.serviceSupportInfo = support
        CoreControllers.deviceReset = deviceReset
        CoreControllers.auditTrail = auditTrail
        CoreControllers.userManagement = userManagement
        CoreControllers.approveCriticalOperation = approval
        CoreControllers.otpController = otp
        _testContext.setContextObject("_devFeatures", dev)
    }
    function uninstall() {
        for (const name of ["service", "sessionManager", "networkAdapter", "serviceSupportInfo", "deviceReset",
                            "auditTrail", "userManagement", "approveCriticalOperation", "otpController"])
            CoreControllers[name] = null
        _testContext.setContextObject("_devFeatures", null)
    }
}
