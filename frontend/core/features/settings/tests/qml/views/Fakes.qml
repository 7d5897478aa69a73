import QtQuick 2.15

// Stand-ins of the device settings' controllers; every call is recorded in `calls`.
QtObject {
    id: root
    property var calls: []
    function record(call) { calls = calls.concat([call]) }

    property QtObject dateTime: QtObject {
        property string hour: "14"
        property string minute: "00"
        property string sec: "00"
        property string ampm: ""
        property string date: "01"
        property string month: "07"
        property string year: "2024"
        property string timeZone: "Europe/Berlin"
        property string ntpServerName: "pool.ntp.org"
        property string monthAbrev: "Jul"
        property int timeFormatIndex: 1
        property int dateFormateIndex: 0
        property int offsetInSecsFromUTC: 7200
        property bool ntpStatus: true
        property bool dstStatus: true
        property bool busy: false
        property bool answer: true
        signal ntpServerNameUpdatewait(bool status)
        signal dateTimeLabelUpdate()
        function timeZoneList() { return ["UTC-03:30(St Johns)", "UTC+01:00(Berlin, Paris, Rome)", "UTC+00:00(UTC)"] }
        function currrentTimeZoneIndex() { return timeZone === "Europe/Berlin" ? 1 : -1 }
        function updateTimeZone() { root.record(["updateTimeZone", timeZone]) }
        function ntpServerOnOffAsync(status) { root.record(["ntpServerOnOffAsync", status]) }
        function setDST(status) { root.record(["setDST", status]) }
        function setDateTime(isDateEdit) {
            root.record(["setDateTime", isDateEdit === true, year + "-" + month + "-" + date + " " + hour + ":" + minute + ":" + sec + " " + ampm])
            return answer
        }
        function updateTimeFormat() { root.record(["updateTimeFormat", timeFormatIndex]) }
        function updateDateFormat() { root.record(["updateDateFormat", dateFormateIndex]) }
        function currentHour() { return "14" }
        function currentMinute() { return "05" }
        function updateNTPServerAsync(name, check) { root.record(["updateNTPServerAsync", name, check]) }
        function fetchBackendData() { return true }
    }

    property var dimModel: null
    property var turnOffModel: null
    property QtObject display: QtObject {
        property var dimScreenModel: root.dimModel
        property var turnOffScreenModel: root.turnOffModel
        property int brightnessLevel: 90
        property int brightnessMinimumValue: 30
        property string dimScreenTime: "TWO_MIN"
        property string turnOffScreenTime: "TWENTY_MIN"
        property bool isTrelliumHardware: false
        property bool answer: true
        function setLCDBacklightBrightness(level) { root.record(["setLCDBacklightBrightness", level]); return { "status": answer } }
        function persistDisplaySettingBrightness(level) { root.record(["persist", level]); return true }
        function updateDisplaySetting(type, index) { root.record(["updateDisplaySetting", type, index]) }
        function getLCDBacklightStatus() { return { "backlight_status": true, "brightness_level": brightnessLevel } }
        function isScreenTimeValid(name) { return { "status": name !== "NEVER", "value": 2 } }
        function turnOffLCDBacklight() {}
        function turnOnLCDBacklight() {}
    }

    property QtObject language: QtObject {
        property var languages: ["de_DE", "en_US", "fr_FR"]
        property string language: "en_US"
        property int selectedIndex: 1
        property bool answer: true
        function setSelectedIndex(index) { root.record(["setSelectedIndex", index]); selectedIndex = index }
        function updateLanguageSettings(code) { root.record(["updateLanguageSettings", code]); return { "status": answer } }
    }

    property var layoutModel: null
    property QtObject keyboard: QtObject {
        property var keyboardLayoutModel: root.layoutModel
        property string keyboardLayout: "us"
        property bool answer: true
        function updateKeyboardLayout(index) { root.record(["updateKeyboardLayout", index]); return { "status": answer } }
    }

    property var manualPages: []
    property QtObject manual: QtObject {
        property string manualUrl: "/nowhere"
        property var manualFileFormatFilters: ["*.png", "*.svg"]
        function manualPageFiles() { return root.manualPages }
    }

    property QtObject session: QtObject {
        property var granted: ["Communication"]
        function checkPermission(name) { return name === "" || granted.indexOf(name) >= 0 }
    }

    // Two pages of four slots: a pinned tile, a removable one and a fixed one.
    property QtObject shortcutsModel: QtObject {
        property int slotsPerPage: 4
        property int pageCount: 2
        property var entries: []
        signal dataChanged()
        signal modelReset()
        function entryAt(slot) { return slot >= 0 && slot < entries.length ? entries[slot] : ({}) }
    }
    property QtObject shortcuts: QtObject {
        property var model: root.shortcutsModel
        property int pageCount: 2
        property int slotsPerPage: 4
        property string editPermission: ""
        property int removeAnswer: 0
        function removeShortcut(slot) { root.record(["removeShortcut", slot]); return removeAnswer }
    }
    function resetShortcuts() {
        const empty = { "name": "", "iconPath": "", "iconText": "", "actionId": "", "actionPayload": "",
                        "pinned": false, "removable": false, "borderColor": "", "textColor": "", "pageIndex": 0 }
        const entries = []
        for (let i = 0; i < 8; ++i) entries.push(Object.assign({}, empty, { "pageIndex": Math.floor(i / 4) }))
        entries[0] = Object.assign({}, empty, { "name": "methods", "iconText": "Methods", "actionId": "open", "pinned": true })
        entries[1] = Object.assign({}, empty, { "name": "m1", "iconText": "Method 1", "actionId": "method",
                                                "actionPayload": "m1", "removable": true })
        entries[2] = Object.assign({}, empty, { "name": "fixed", "iconText": "Fixed", "actionId": "view" })
        shortcutsModel.entries = entries
        shortcutsModel.modelReset()
    }
}
