import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The method drawer's content: the calibration and method tabs and their page stack.
BaseView {
    id: root
    objectName: "methodDrawerView"
    property int selectedIndex: 0
    property var dashboard: null
    navigationCompRef: mainStackView

    readonly property var tabs: [
        { name: qsTr("T_Calibration", "btntab#Calibration"), source: "qrc:/tessaro/qml/Method/CalibrationMethods.qml" },
        { name: qsTr("T_Methods", "btntab#Methods"), source: "qrc:/tessaro/qml/Method/MeasurementMethods.qml" }
    ]

    onSelectedIndexChanged: subMenu.loadComponent(selectedIndex)

    GenericSubMenuViewArea {
        id: subMenu
        objectName: "methodSubMenu"
        anchors.fill: parent
        subMenu: qsTr("T_Method_slider", "btntab#Method slider")
        verticalBarModel: root.tabs
        selectedIndex: root.selectedIndex
    }

    // The tab's list opens its pages on the drawer's stack.
    Connections {
        target: subMenu.contentLoader
        function onLoaded() {
            const item = subMenu.contentLoader.item
            if (item && item.parentStackView !== undefined) {
                item.parentStackView = mainStackView
                item.mainStackView = mainStackView
            }
        }
    }

    SubViewStack {
        id: mainStackView
        objectName: "methodDrawerStack"
        anchors.fill: parent
        onDepthChanged: (root.dashboard ? root.dashboard.enableDragArea(depth === 0) : undefined)
    }
}
