import QtQuick 2.15

// The AutoRead request handler: records what the cards tell it.
QtObject {
    property bool wirelessScreenActive: false
    property bool measurementHistoryViewActive: false
    property var calls: []
    signal startAutoRead(string uuid)
    function record(call) { const copy = calls.slice(); copy.push(call); calls = copy }
    function onAutoReadStatus(uuid, active) { record("status " + uuid + " " + active) }
    function onAutoReadRequestAccepted(uuid) { record("accepted " + uuid) }
    function rejectAutoReadRequest(uuid) { record("rejected " + uuid) }
}
