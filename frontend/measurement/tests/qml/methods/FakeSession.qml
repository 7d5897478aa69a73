import QtQuick 2.15

// The session manager as the method views call it.
QtObject {
    property string activeMethodUuid: ""
    property string activeMethodDisplayName: ""
    property var permissions: []
    property var calls: []
    function record(call) { const copy = calls.slice(); copy.push(call); calls = copy }
    function checkPermission(name) { return permissions.indexOf(name) >= 0 }
    function setActiveMethodAndUpdateSettings(type, uuid, name) { record("set " + type + " " + uuid + " " + name); activeMethodUuid = uuid }
    function setDefaultActiveMethod() { record("default"); activeMethodUuid = "free" }
}
