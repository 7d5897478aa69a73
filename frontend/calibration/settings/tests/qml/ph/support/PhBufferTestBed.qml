import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/core/components"

// A 1024 x 600 window with a main stack; reset() gives the pages a fresh controller over fresh
// data, open() pushes one page as the calibration settings menu does.
Item {
    id: bed
    width: 1024
    height: 600

    property alias stack: mainStack
    property var controller: null
    readonly property string folder: "qrc:/tessaro/qml/Calibration/pHCalibration/"

    SubViewStack { id: mainStack; anchors.fill: parent }
    Component { id: listPage; Item { objectName: "calibrationMethodsStandIn" } }

    function reset() { controller = _phBackend.reset() }
    function uninstall() {
        mainStack.clear(StackView.Immediate)
        controller = null
    }
    function open(file, properties) {
        mainStack.push(listPage, {}, StackView.Immediate)
        const props = Object.assign({ "mainStackView": mainStack, "parentStackView": mainStack }, properties || {})
        return mainStack.push(folder + file, props, StackView.Immediate)
    }
    // The texts of a proxy's role, in its order.
    function column(proxy, role) {
        const texts = []
        for (let row = 0; row < proxy.count; ++row)
            texts.push(proxy.get(row)[role])
        return JSON.parse(JSON.stringify(texts))
    }
}
