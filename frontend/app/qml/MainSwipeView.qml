import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml"

// The dashboard: the home screen with the system drawer (top), the method drawer (left) and the
// history drawer (right), pulled in by a drag from the edge or opened by a tile.
HomescreenView {
    id: dashboard
    objectName: "mainSwipeView"
    navigationCompRef: mainStackView

    readonly property int kindRidUrid: 3
    readonly property int kindLyrCheck: 4
    readonly property int kindMeasurementLogger: 5
    readonly property int activeKind: (_methodHost ? _methodHost.activeKind : undefined) ?? 0
    readonly property bool isMethodOpen: activeKind === kindLyrCheck || activeKind === kindRidUrid
                                         || activeKind === kindMeasurementLogger
    readonly property bool isOrientationUpsideDown: ((CoreControllers.systemEvent ? CoreControllers.systemEvent.display_orientation_angle : undefined) ?? 0) === 180
    readonly property bool methodScreen: isMeasurmentScreenOpen && isMethodOpen
    property bool swipeDesiredStateEnabled: true
    property bool desiredStateSet: false
    property bool dragEnabled: true
    // Set while a view on the stack keeps the drawers shut; no other change reopens them then.
    property bool dragLocked: false
    readonly property real threshold: 0.3

    // The drawers' pages, by their files so that none of their types loads before the home
    // screen, are built once it has shown its first frame; a drawer opened or dragged before
    // then is built at once.
    property bool drawersWanted: false
    Connections {
        target: dashboard.Window.window
        enabled: !dashboard.drawersWanted
        function onFrameSwapped() { dashboard.drawersWanted = true }
    }
    function built(loader) {
        loader.active = true
        return loader.item
    }

    // Holds taken by what a drawer swipe must not end: a page open in a drawer, an open keyboard.
    property int dragHolds: 0
    function holdDrag(hold) { dragHolds = Math.max(0, dragHolds + (hold ? 1 : -1)) }

    function enableDragArea(enable) {
        dragLocked = !enable
        dragEnabled = enable && !((_freeMeas ? _freeMeas.autoReadRunning : undefined) ?? false)
    }

    tileActions: ({
        "systemButton": function() { topDrawer.open(); topDrawer.contentEnabled = true },
        "methodButton": function() { leftDrawer.openTab(1) },
        "calibrationButton": function() { leftDrawer.openTab(0) },
        "historyButton": function() { if (rightDrawer.checkPermission()) rightDrawer.open() }
    })

    onStartTileClicked: {
        // Not known yet: read it now; still unknown, say so and open nothing.
        const session = CoreControllers.sessionManager
        if (!activeMethodKnown && !(session && session.readActiveMethod())) {
            missingSensor(qsTr("T_The_active_method_is_not_known_yet_the_backend_does_not_answer",
                               "The active method is not known yet: the backend does not answer."))
            return
        }
        isMeasurmentScreenOpen = true
        if (!((_methodHost ? _methodHost.start() : undefined) ?? false))
            isMeasurmentScreenOpen = false
    }

    function pushCalibrationView(properties) {
        const component = Qt.createComponent("qrc:/tessaro/qml/Calibration/CalibrationMainView.qml")
        properties.navigationCompRef = mainStackView
        const view = component.createObject(null, properties)
        mainStackView.push(view)
        const model = _sensorsData ? _sensorsData.calibrationSensorModel : null
        const repeater = view ? view.calibrationSensorsRepeater : null
        if (model && model.rowCount() === 1 && repeater && repeater.itemAt(0))
            repeater.itemAt(0).selected()
    }

    function openMethodFlow() {
        switch (activeKind) {
        case kindLyrCheck:
            if (_sensorsData) _sensorsData.setSensorTypeFilterForCalibration("LYR_Oxygen")
            typeOfCalibration = "LYR_Oxygen"
            pushCalibrationView({ "lyrCheckMethod": true })
            break
        case kindRidUrid:
            if (_sensorsData) _sensorsData.setSensorTypesFilterForCalibration(["LYR_Oxygen", "Ralvix_Oxygen"])
            if (_RidUridMethodSettingController) _RidUridMethodSettingController.setRidUridMethodDefaultSettings((CoreControllers.sessionManager ? CoreControllers.sessionManager.activeMethodUuid : undefined) ?? "")
            pushCalibrationView({ "ridUridMethod": true })
            break
        case kindMeasurementLogger:
            startMeasurementLogger()
            break
        default:
            mainStackView.push("qrc:/tessaro/qml/Measurement/FullScreenSensorView.qml", { "parentViewRef": dashboard })
        }
    }

    Connections {
        target: (_methodHost ? _methodHost.activeExecutor : undefined) ?? null
        ignoreUnknownSignals: true
        function onRunRequested(methodId) { dashboard.openMethodFlow() }
    }

    // A full-area page over the dashboard switches dragging off until it closes.
    Connections {
        target: baseStackView
        function onDepthChanged() {
            if (baseStackView.depth > 0 && !dashboard.desiredStateSet) {
                dashboard.swipeDesiredStateEnabled = dashboard.dragEnabled
                dashboard.desiredStateSet = true
                dashboard.dragEnabled = false
            } else if (baseStackView.depth === 0) {
                dashboard.dragEnabled = (dashboard.desiredStateSet ? dashboard.swipeDesiredStateEnabled : true) && !dashboard.dragLocked
                dashboard.desiredStateSet = false
            }
        }
    }

    function connectedCount() {
        const sensors = _freeMeas ? _freeMeas.connectedSensors : null
        return sensors && sensors.virtualModel ? sensors.virtualModel.count : 0
    }

    Connections {
        target: _freeMeas
        ignoreUnknownSignals: true
        function onAutoReadRunningChanged() {
            if (_freeMeas.sensorsTimeOutSize === 1 && connectedCount() === 1)
                return
            dashboard.dragEnabled = !_freeMeas.autoReadRunning && !dashboard.dragLocked
        }
    }

    SubViewStack {
        id: mainStackView
        objectName: "mainStackView"
        anchors.fill: parent
    }

    Item {
        id: dragBackground
        objectName: "dragBackground"
        anchors.fill: parent
        visible: false
        MouseArea { anchors.fill: parent }
    }

    DrawerPanel {
        id: topDrawer
        width: dashboard.width
        height: dashboard.height
        objectName: "topDrawer"
        closedValue: -height
        y: position
        function open() { dashboard.built(deviceManagement); position = openValue }
        function close() {
            position = closedValue
            if (deviceManagement.item) deviceManagement.item.mainStackView.clear()
        }
        Loader {
            id: deviceManagement
            anchors.fill: parent
            enabled: topDrawer.contentEnabled
            active: dashboard.drawersWanted
            source: "qrc:/core/features/settings/qml/DeviceManagementView.qml"
        }
    }

    DrawerPanel {
        id: leftDrawer
        width: dashboard.width
        height: dashboard.height
        objectName: "leftDrawer"
        closedValue: -width
        x: position
        function open() { dashboard.built(methodDrawer); position = openValue; contentEnabled = true }
        function close() {
            position = closedValue
            if (methodDrawer.item && methodDrawer.item.navigationCompRef) methodDrawer.item.navigationCompRef.clear()
        }
        function openTab(index) { dashboard.built(methodDrawer).selectedIndex = index; open() }
        Loader {
            id: methodDrawer
            anchors.fill: parent
            enabled: leftDrawer.contentEnabled
            active: dashboard.drawersWanted
            source: "qrc:/tessaro/qml/MethodDrawerView.qml"
            onLoaded: item.dashboard = dashboard
        }
    }

    DrawerPanel {
        id: rightDrawer
        width: dashboard.width
        height: dashboard.height
        objectName: "rightDrawer"
        closedValue: width
        x: position
        property bool hasFocus: false
        function open() {
            position = openValue
            contentEnabled = true
            dashboard.built(history).updateHistoryData()
            if (_vexAutoReadStateHandler)
                _vexAutoReadStateHandler.measurementHistoryViewActive = true
        }
        function close() {
            position = closedValue
            if (_vexAutoReadStateHandler)
                _vexAutoReadStateHandler.measurementHistoryViewActive = false
        }
        function checkPermission() {
            if ((CoreControllers.sessionManager ? CoreControllers.sessionManager.checkPermission("History") : undefined) ?? false)
                return true
            accessPopup.openPopupWithMsg(qsTr("T_You_do_not_have_access_permission_Missing_permission_History",
                                              "You do not have access permission.\nMissing permission: History"))
            return false
        }
        Loader {
            id: history
            anchors.fill: parent
            enabled: rightDrawer.contentEnabled
            active: dashboard.drawersWanted
            source: "qrc:/tessaro/qml/MeasurementHistoryView.qml"
        }
    }

    ConfirmationPopup {
        id: accessPopup
        objectName: "accessPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
        message: qsTr("T_You_do_not_have_access_permission_", "msgpopup#You do not have access permission.")
        onOkClicked: { rightDrawer.close(); close() }
    }

    HandleBar {
        objectName: "topHandle"
        width: 145; height: 10
        anchors.horizontalCenter: parent.horizontalCenter
        y: -4
        visible: !leftDrawer.isOpen && !rightDrawer.isOpen && !isMeasurmentScreenOpen && topDrawer.position === topDrawer.closedValue
    }
    HandleBar {
        objectName: "leftHandle"
        width: 10; height: 145
        anchors.verticalCenter: parent.verticalCenter
        x: -4
        visible: !rightDrawer.isOpen && !topDrawer.isOpen && !isMeasurmentScreenOpen
    }
    HandleBar {
        objectName: "rightHandle"
        width: 10; height: 145
        anchors.verticalCenter: parent.verticalCenter
        x: parent.width - width + 4
        visible: !leftDrawer.isOpen && !topDrawer.isOpen && !dashboard.methodScreen
        enabled: !((_freeMeas ? _freeMeas.autoReadRunning : undefined) ?? false)
    }

    // Drawer dragging.
    property string direction: ""
    property bool topWasOpen: false
    property bool leftWasOpen: false
    property bool rightWasOpen: false

    function dragStarted() {
        for (const loader of [deviceManagement, methodDrawer, history])
            built(loader)
        direction = ""
        topWasOpen = topDrawer.isOpen
        leftWasOpen = leftDrawer.isOpen
        rightWasOpen = rightDrawer.isOpen
        rightDrawer.hasFocus = false
        dragBackground.visible = true
        topDrawer.contentEnabled = leftDrawer.contentEnabled = rightDrawer.contentEnabled = false
    }

    function dragMoved(dx, dy) {
        if (methodScreen)
            return
        const sx = isOrientationUpsideDown ? -dx : dx
        const sy = isOrientationUpsideDown ? -dy : dy
        if (direction === "") {
            if (Math.abs(sx) > Math.abs(sy))
                direction = sx > 0 ? "left-to-right" : "right-to-left"
            else
                direction = sy > 0 ? "top-to-bottom" : "bottom-to-top"
        }
        const vertical = direction === "top-to-bottom" || direction === "bottom-to-top"
        if (vertical && (leftWasOpen || rightWasOpen || isMeasurmentScreenOpen))
            return
        if (!vertical && topWasOpen)
            return
        if (direction === "left-to-right" && isMeasurmentScreenOpen && !rightWasOpen)
            return
        if (vertical) {
            let y = NaN
            if (topWasOpen && direction === "bottom-to-top")
                y = 0 + sy
            else if (!topWasOpen && direction === "top-to-bottom")
                y = topDrawer.closedValue + sy
            if (!isNaN(y) && y <= 0)
                topDrawer.position = y
            return
        }
        if (!rightWasOpen && ((leftWasOpen && direction === "right-to-left") || (!leftWasOpen && direction === "left-to-right"))) {
            rightDrawer.hasFocus = false
            const x = (leftWasOpen ? leftDrawer.openValue : leftDrawer.closedValue) + sx
            if (x <= 0)
                leftDrawer.position = x
            return
        }
        if (!leftWasOpen) {
            let x = NaN
            if (rightWasOpen && direction === "left-to-right") {
                x = 0 + sx
            } else if (!rightWasOpen && direction === "right-to-left") {
                if (!rightDrawer.checkPermission())
                    return
                x = rightDrawer.closedValue + sx
            }
            if (!isNaN(x)) {
                rightDrawer.hasFocus = true
                if (x >= 0)
                    rightDrawer.position = x
            }
        }
    }

    function settle(drawer, wasOpen, size) {
        const moved = Math.abs(drawer.position - (wasOpen ? drawer.openValue : drawer.closedValue))
        const showing = size - Math.abs(drawer.position - drawer.openValue)
        if (wasOpen && moved > threshold * size)
            drawer.close()
        else if (showing >= threshold * size)
            drawer.open()
        else
            drawer.close()
    }

    function dragEnded() {
        if (direction === "top-to-bottom" || direction === "bottom-to-top")
            settle(topDrawer, topWasOpen, topDrawer.height)
        else if (direction !== "")
            settle(rightDrawer.hasFocus ? rightDrawer : leftDrawer, rightDrawer.hasFocus ? rightWasOpen : leftWasOpen,
                   width)
        settleTimer.start()
    }

    Timer {
        id: settleTimer
        interval: 200
        onTriggered: {
            dragBackground.visible = false
            for (const drawer of [topDrawer, leftDrawer, rightDrawer])
                drawer.contentEnabled = drawer.isOpen
        }
    }

    DragHandler {
        id: dragHandler
        objectName: "dragHandler"
        target: null
        enabled: dashboard.dragEnabled && dashboard.dragHolds === 0
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        dragThreshold: 100
        onActiveChanged: active ? dashboard.dragStarted() : dashboard.dragEnded()
        onTranslationChanged: if (active) dashboard.dragMoved(translation.x, translation.y)
    }
}
