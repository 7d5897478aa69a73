import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "qrc:/tessaro/qml/Measurement"

// The result screen: one page per sensor, the rows of the shown sensor, and Back.
Item {
    id: window
    width: 1024
    height: 600

    FakeFreeMeasurement { id: freeMeas }
    QtObject { id: first; property string sampleId: "S-1"; property string currentSensorMode: "pH"; property string sensorSlot: "A"
               property string sensorResultValue: "7.01 pH"; property string sensorResultTemperature: "24.8 \u00B0C"
               property string autoReadStartTime: "2024-03-01T10:00:00Z"; property string autoReadEndTime: "2024-03-01T10:01:00Z"
               property string deviceName: "bench"; property string deviceSerial: "D-1"; property string sensorName: "probe one"
               property string sensorSerial: "SN-1"; property string sensorQuality: "+++"; property string user: "anna"
               property string comment: ""; property bool isManualTemperatureComp: false }
    QtObject { id: second; property string sampleId: "S-1"; property string currentSensorMode: "mV"; property string sensorSlot: "B"
               property string sensorResultValue: "120 mV"; property string sensorResultTemperature: "25.0 \u00B0C"
               property string autoReadStartTime: ""; property string autoReadEndTime: ""
               property string deviceName: "bench"; property string deviceSerial: "D-1"; property string sensorName: "probe two"
               property string sensorSerial: "SN-2"; property string sensorQuality: "++"; property string user: "anna"
               property string comment: "checked"; property bool isManualTemperatureComp: true }
    StackView { id: stack; anchors.fill: parent }
    Component { id: screenComponent; ResultsScreenView {} }

    TestCase {
        name: "ResultsScreen"
        when: windowShown

        function init() {
            freeMeas.sensors = [first, second]
            freeMeas.sensorCalls = []
            first.sensorQuality = "+++"
            second.sensorQuality = "++"
            _catalogue.use("en_US")
            _context.set("_freeMeas", freeMeas)
            _context.set("sensorSettingCtrl", null)
            stack.clear()
        }
        function values(view) {
            const page = findChild(view, "resultPage" + view.pages.currentIndex)
            const list = []
            for (let i = 0; i < 15; ++i) {
                const row = findChild(page, "resultRow" + i)
                if (row) list.push(row.children[1].text)
            }
            return list
        }

        function test_twoSensorsTwoPages() {
            const view = stack.push(screenComponent, {"parentStackView": stack, "subTitle": "general measurement"})
            compare(view.indexMax, 2)
            compare(freeMeas.sensorCalls[0], 0)
            compare(view.headerText.text, "Results screen 1 / 2")
            tryVerify(() => findChild(view, "pageMarker1") !== null)
            compare(values(view)[9], "probe one")
            compare(values(view)[13], "-")
            compare(values(view)[4], "24.8 \u00B0C")
            view.pages.currentIndex = 1
            compare(view.headerText.text, "Results screen 2 / 2")
            compare(freeMeas.sensorCalls[freeMeas.sensorCalls.length - 1], 1)
            tryCompare(findChild(view, "resultPage1"), "visible", true)
            compare(values(view)[9], "probe two")
            compare(values(view)[13], "checked")
            compare(values(view)[4], "25.0 \u00B0C (m)")
        }

        // A swipe, by mouse or by touch, turns the pages as the dots do.
        function test_pagesFollowASwipe() {
            const view = stack.push(screenComponent, {"parentStackView": stack})
            tryCompare(stack, "busy", false)
            const pages = view.pages
            waitForRendering(pages)
            mouseDrag(pages, pages.width - 50, pages.height / 2, -(pages.width - 150), 0)
            tryCompare(pages, "currentIndex", 1)
            compare(view.headerText.text, "Results screen 2 / 2")
            const y = pages.height / 2
            let touch = touchEvent(pages)
            touch.press(0, pages, 60, y).commit()
            for (let x = 100; x < pages.width - 60; x += 60) touch.move(0, pages, x, y).commit()
            touch.release(0, pages, pages.width - 60, y).commit()
            tryCompare(pages, "currentIndex", 0)
        }

        function test_qualityWordsInGerman() {
            verify(_catalogue.use("de_DE"))
            first.sensorQuality = "No Rating"
            second.sensorQuality = "Error"
            const view = stack.push(screenComponent, {"parentStackView": stack})
            compare(values(view)[11], "Keine Bewertung")
            view.pages.currentIndex = 1
            tryCompare(findChild(view, "resultPage1"), "visible", true)
            compare(values(view)[11], "Fehler")
            _catalogue.use("en_US")
            tryCompare(findChild(findChild(view, "resultPage1"), "resultRow11").children[1], "text", "Error")
        }

        function test_backPopsOrClears() {
            const under = stack.push(screenComponent, {"parentStackView": stack})
            const top = stack.push(screenComponent, {"parentStackView": stack})
            top.goBack()
            compare(stack.depth, 1)
            under.goBack()
            compare(stack.depth, 0)
        }
    }
}
