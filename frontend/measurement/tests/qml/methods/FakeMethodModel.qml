import QtQuick 2.15

// The method list as the method views call it: rows appended by the test, answers as told.
ListModel {
    property bool deleteOk: true
    property string failure: "Failed to delete method setting"
    property var copyAnswer: ({ "status": true })
    property var calls: []
    property int refreshes: 0
    function refreshMethodList() { refreshes++ }
    function record(call) { const copy = calls.slice(); copy.push(call); calls = copy }
    function addMethod(uuid, type, name, editable, predefined) {
        append({ "methodUuid": uuid, "methodType": type, "displayName": name, "isEditable": editable,
                 "isPredefined": predefined, "methodSetting": "",
                 "icon": editable ? "qrc:/core/assets/images/SystemSlider/edit.svg" : "qrc:/core/assets/images/SystemSlider/info.svg" })
    }
    function deleteMethod(uuid) {
        record("delete " + uuid)
        return deleteOk ? { "status": true } : { "status": false, "extendedStatus": failure }
    }
    function copyMethod(uuid, name, options) {
        record("copy " + uuid + " " + name + " " + JSON.stringify(options))
        return copyAnswer
    }
}
