import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The free measurement: one card per sensor channel in a grid, a tapped card enlarged, and once
// every AutoRead finished the finish bar over a frozen image of the cards.
BaseView {
    id: root
    objectName: "fullScreenSensorView"
    width: AppStyle.applicationWindowWidth
    height: AppStyle.homescreenHeight

    readonly property var freeMeas: typeof _freeMeas !== "undefined" ? _freeMeas : null
    readonly property var sensorModel: freeMeas ? freeMeas.connectedSensors : null
    readonly property var cardSensors: sensorModel ? sensorModel.virtualModel : []
    readonly property int maxSensors: (typeof _sensorManager !== "undefined" && _sensorManager
                                       ? _sensorManager.maxConnectedSensorCount : 4)
    readonly property bool idle: freeMeas ? !freeMeas.autoReadRunning && !freeMeas.autoReadRepeat : true
    property bool frozen: false
    property bool settingsOpen: false
    readonly property alias finishStack: finishStackView
    readonly property alias enlargedStack: enlargedStackView
    readonly property alias cardRepeater: cards

    // The main view that pushed the screen (its parentViewRef) owns the drawers.
    function setDrawers(enabled) {
        if (parentViewRef && typeof parentViewRef.enableDragArea === "function") parentViewRef.enableDragArea(enabled)
    }
    function updateDrawers() { setDrawers(finishStackView.depth === 0 && !settingsOpen) }

    // The sensor settings popup is in use from here until it closes itself.
    function showSettings(popup) {
        popup.sensorSettingPageActive = true
        popup.open()
    }

    function cutNoticeSeen() { if (freeMeas && freeMeas.runCut) freeMeas.dismissRunCut() }

    Component.onCompleted: if (freeMeas) freeMeas.clearResultsSensors()
    Component.onDestruction: {
        cutNoticeSeen()
        setDrawers(true)
    }
    onVisibleChanged: if (!visible) cutNoticeSeen()

    SensorAdapter { id: placeholder }

    // The home screen below must not show between the cards.
    Rectangle {
        anchors.fill: parent
        color: AppStyle.componentBackgroundColor
    }

    GridLayout {
        id: grid
        objectName: "cardGrid"
        // The notice of a lost backend takes its own strip below the cards.
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: connectionBanner.visible ? connectionBanner.top : parent.bottom
        anchors.margins: 8
        visible: !root.frozen
        columns: root.maxSensors === 4 ? AppStyle.sensorViewColums : AppStyle.sensorViewColumsTwoChannelDevice
        rows: AppStyle.sensorViewRows
        flow: GridLayout.TopToBottom
        columnSpacing: AppStyle.sensorViewColumSpacing
        rowSpacing: AppStyle.sensorViewColumSpacing
        Repeater {
            id: cards
            model: root.cardSensors.length > 0 ? root.cardSensors : [placeholder]
            SensorView {
                sensor: modelData
                // Lower while the notice takes its strip.
                Layout.minimumHeight: connectionBanner.visible ? 0 : AppStyle.sensorViewMinHeight
                onSettingsRequested: {
                    root.settingsOpen = true
                    root.updateDrawers()
                    settingsLoader.active = true
                    if (settingsLoader.item) root.showSettings(settingsLoader.item)
                }
                onEnlargeRequested: {
                    if (!root.idle || !sensor || !sensor.sensorConnected) return
                    enlargedStackView.push("qrc:/tessaro/qml/Measurement/SensorView.qml", { "sensor": sensor })
                }
            }
        }
    }

    // The cards as they were, whole above the finish bar: scaled down, none of them under it.
    Image {
        id: frozenImage
        objectName: "frozenImage"
        anchors.top: grid.top
        anchors.left: grid.left
        anchors.right: grid.right
        height: Math.max(0, Math.min(grid.height, AppStyle.finishAutoReadTopMargin - grid.y - grid.anchors.margins))
        fillMode: Image.PreserveAspectFit
        visible: root.frozen
    }

    // The taps of a fast double or triple tap on the finish bar end with it: none opens the card
    // that shows below it afterwards.
    Timer {
        id: tapGuard
        objectName: "tapGuard"
        interval: 600
    }
    MouseArea {
        objectName: "tapGuardArea"
        anchors.fill: grid
        enabled: tapGuard.running
        visible: enabled
    }

    StackView {
        id: enlargedStackView
        objectName: "enlargedStack"
        anchors.fill: grid
        visible: depth > 0
        MouseArea {
            anchors.fill: parent
            enabled: enlargedStackView.depth > 0
            onClicked: enlargedStackView.clear()
        }
        // The enlarged card's own tap area covers the one above: its tap closes it too.
        Connections {
            target: enlargedStackView.currentItem
            ignoreUnknownSignals: true
            function onEnlargeRequested() { enlargedStackView.clear() }
            function onSensorChanged() {
                if (enlargedStackView.depth === 1 && !enlargedStackView.currentItem.sensor) enlargedStackView.clear()
            }
        }
    }

    StackView {
        id: finishStackView
        objectName: "finishStack"
        anchors.fill: parent
        visible: depth > 0
        onDepthChanged: {
            if (depth === 0) {
                root.frozen = false
                tapGuard.restart()
            }
            root.updateDrawers()
        }
    }


    Connections {
        target: root.freeMeas
        ignoreUnknownSignals: true
        function onAllAutoReadDoneChanged() {
            grid.grabToImage(function(result) {
                frozenImage.source = result.url
                if (finishStackView.depth > 0) root.frozen = true
            })
            finishStackView.push("qrc:/tessaro/qml/Measurement/FinishAutoReadView.qml", { "parentViewRef": finishStackView })
        }
        function onClearAllARHoldText() { finishStackView.clear() }
        function onAutoReadRepeatStart() {
            finishStackView.clear()
            root.freeMeas.autoReadExecutorRepeat()
        }
    }

    // The sensors' values not current (the backend lost or its values stalled), or a run cut by
    // it: said below the cards until current values come again; the notice of a cut run stays
    // until the next run starts, or until it was seen (tapped, or the page left) and the backend
    // answers. The cards give it their lower strip, so it covers none.
    Rectangle {
        id: connectionBanner
        objectName: "connectionBanner"
        readonly property bool lost: (root.freeMeas ? root.freeMeas.backendLost : false) ?? false
        readonly property bool cut: (root.freeMeas ? root.freeMeas.runCut : false) ?? false
        readonly property var channels: (root.freeMeas ? root.freeMeas.runCutChannels : []) ?? []
        visible: lost || cut
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        height: bannerText.implicitHeight + 24
        radius: 4
        color: AppStyle.componentBackgroundColor
        border.color: AppStyle.componentErrorColor
        border.width: 3
        Text {
            id: bannerText
            objectName: "connectionBannerText"
            anchors.fill: parent
            anchors.margins: 12
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentErrorColor
            text: {
                const lines = []
                if (connectionBanner.lost)
                    lines.push(qsTr("T_Sensor_values_not_current_waiting", "The sensors' values are not current; waiting for new readings."))
                if (connectionBanner.cut && connectionBanner.channels.length > 0)
                    lines.push(qsTr("T_AutoRead_run_on_VAR1_cut_values_not_current", "The AutoRead run on %1 was cut: the sensors' values were not current. Nothing was stored.")
                               .arg(connectionBanner.channels.join(", ")))
                else if (connectionBanner.cut)
                    lines.push(qsTr("T_AutoRead_run_cut_values_not_current", "The AutoRead run was cut: the sensors' values were not current. Nothing was stored."))
                return lines.join("\n")
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.freeMeas) root.freeMeas.dismissRunCut()
        }
    }

    Loader {
        id: settingsLoader
        active: false
        source: "qrc:/tessaro/qml/SensorSettings/SensorSettingsPage.qml"
        onLoaded: root.showSettings(item)
        Connections {
            target: settingsLoader.item
            ignoreUnknownSignals: true
            function onClosed() {
                root.settingsOpen = false
                root.updateDrawers()
            }
        }
    }
}
