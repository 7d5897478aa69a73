import QtQuick 2.15
import QtTest 1.15

// Every control of the core tree loads and builds without errors or warnings.
Item {
    id: window
    width: 1024
    height: 600

    TestCase {
        name: "ComponentsLoad"
        when: windowShown

        function test_everyControlBuilds() {
            verify(_coreComponents.length >= 60, "found " + _coreComponents.length)
            for (let i = 0; i < _coreComponents.length; ++i) {
                const url = "qrc:/core/components/" + _coreComponents[i]
                const component = Qt.createComponent(url)
                compare(component.status, Component.Ready, url + ": " + component.errorString())
                const object = component.createObject(window)
                verify(object !== null, url)
                object.destroy()
            }
        }

        function test_chartBuilds() {
            const component = Qt.createComponent("qrc:/core/components/ChartView/Chart.qml")
            compare(component.status, Component.Ready, component.errorString())
        }
    }
}
