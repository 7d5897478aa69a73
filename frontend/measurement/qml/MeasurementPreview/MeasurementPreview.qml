import QtQuick 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/tessaro/qml/Measurement"

// The home screen's preview of the free measurement's connected sensors, one tile each, or one
// empty tile while none is connected.
Item {
    id: root
    objectName: "measurementPreview"

    readonly property var connectedSensors: typeof _freeMeas !== "undefined" && _freeMeas ? _freeMeas.connectedSensors : null
    readonly property int channelLimit: typeof _sensorManager !== "undefined" && _sensorManager
                                        ? _sensorManager.maxConnectedSensorCount : 4
    property int connectedCount: 0
    property var entries: []
    readonly property int columnCount: channelLimit === 4 ? AppStyle.sensorViewColums : AppStyle.sensorViewColumsTwoChannelDevice
    readonly property int tileCount: connectedCount > 0 ? connectedCount : 1
    readonly property int rowCount: Math.max(1, Math.ceil(tileCount / columnCount))
    readonly property int shownColumns: Math.min(columnCount, tileCount)
    readonly property int spacing: tileCount > 1 ? AppStyle.sensorViewColumSpacing : 0

    function refresh() {
        const model = connectedSensors ? connectedSensors.virtualModel : null
        entries = model ? model : []
        connectedCount = entries.length !== undefined ? entries.length : 0
    }

    Component.onCompleted: refresh()
    onConnectedSensorsChanged: refresh()
    Connections {
        target: root.connectedSensors
        ignoreUnknownSignals: true
        function onVirtualModelChanged() { root.refresh() }
    }

    SensorAdapter { id: emptySensor }

    Grid {
        id: grid
        objectName: "previewGrid"
        anchors.fill: parent
        columns: root.columnCount
        flow: Grid.TopToBottom
        rows: root.rowCount
        spacing: root.spacing
        Repeater {
            model: root.connectedCount > 0 ? root.entries : [emptySensor]
            delegate: SensorView {
                objectName: "previewTile_" + index
                isPreview: true
                sensor: modelData
                width: Math.max(root.width / 2, (root.width - (root.shownColumns - 1) * root.spacing) / root.shownColumns)
                height: Math.max(root.height / 2, (root.height - (root.rowCount - 1) * root.spacing) / root.rowCount)
            }
        }
    }
}
