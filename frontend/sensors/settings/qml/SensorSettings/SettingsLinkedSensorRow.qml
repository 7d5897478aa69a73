import QtQuick 2.15
import SensorListModel.enum 1.0
import "qrc:/core/components"

// The conductivity sensor an oxygen sensor takes its salinity from: the controller's list with
// the linked sensor first; a sensor that is not connected carries the not-connected text.
SettingsSelectionRow {
    id: root

    property var page: null
    readonly property var ctrl: page.ctrl
    readonly property string emptyText: "-"

    function roleAt(index, role) { return dataModel.data(dataModel.index(index, 0), role) }
    function uuidAt(index) { return roleAt(index, SensorListRoles.SensorUuidRole) }
    function nameAt(index) { return roleAt(index, SensorListRoles.SensorNameRole) }
    function validIndex() { return selectedItemIndex >= 0 && selectedItemIndex < count() }

    // Rebuilds the list and selects the stored sensor in it.
    function refresh() {
        ctrl.refreshSalinityLinkedConductivitySensors(page.model.salinityAutoSensor, page.model.salinityAutoSensorName)
        selectedItemIndex = dataModel ? dataModel.getIndex(page.model.salinityAutoSensor) : -1
        showValidity()
    }
    function showValidity() {
        if (validIndex()) {
            page.popup.validationErrorStatus(root, false, "")
            return
        }
        if (visible) page.popup.salinityAutoSensorErrorStatus = true
        page.popup.validationErrorStatus(root, true, qsTranslate("SensorSetting", "T_Input_is_empty", "Input is empty"))
    }

    objectName: "linkedSensorSelection"
    captionText: qsTranslate("SensorSetting", "T_Linked_sensor", "Linked sensor")
    dataModel: ctrl.salinityLinkedConductivitySensors
    dataAt: function(model, index) { return index }
    itemText: function(index) {
        const name = nameAt(index)
        return roleAt(index, SensorListRoles.SensorIsConnectedRole) ? name : name + " " + ctrl.notConnectedString()
    }
    selectionBoxText: validIndex() ? textAt(selectedItemIndex) : emptyText

    Component.onCompleted: refresh()
    onVisibleChanged: if (visible) showValidity()
    onSelectionBoxClicked: {
        selectedItemIndex = -1
        refresh()
    }
    onSelectionBoxTextChanged: {
        if (selectedItemIndex === -1) return
        showValidity()
        if (!validIndex()) return
        const uuid = uuidAt(selectedItemIndex)
        page.popup.salinityAutoSensor = uuid
        page.popup.salinityAutoSensorName = nameAt(selectedItemIndex)
        page.popup.isSalinityAutoSensorChanged = uuid !== page.model.salinityAutoSensor
        page.popup.toggleApplyButton()
        page.popup.salinityAutoSensorErrorStatus = false
    }
}
