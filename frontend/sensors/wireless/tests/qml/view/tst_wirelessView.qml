import QtQuick 2.15
import QtTest 1.15
import "qrc:/tessaro/qml/Wireless"
import "../../../../../core/tests/qmlsupport"

// The wireless screen over the real controller: status-line order, check boxes, buttons, limits.
Item {
    id: top
    width: 1024
    height: 552

    Component {
        id: viewComponent
        WirelessSensorsView {}
    }

    PictureCheck { id: pictures; testCase: pictureCase }

    TestCase {
        id: pictureCase
        name: "WirelessSensorsView"
        when: windowShown

        property var view: null

        // Rows appear only while a scan runs; the adapter change they bring is cleared again.
        function open(entries, adapters) {
            _wirelessSensorCtrl.scanRunning = true
            _wirelessFixture.feed(entries, adapters)
            _wirelessSensorCtrl.scanRunning = false
            view = createTemporaryObject(viewComponent, top)
            view.newAdapterDetected = false
            return view
        }
        function box(uuid) { return findChild(view, "wirelessCheck_" + uuid) }
        function button(name) { return findChild(view, name) }

        function cleanup() {
            _wirelessSensorCtrl.scanRunning = true
            _wirelessFixture.feed([], 1)
            _wirelessSensorCtrl.scanRunning = false
            _wirelessFixture.maxConnectedSensorCount = 4
        }

        // The screen counts as a sensor screen, so that the backend's discovery runs while it is shown.
        function test_screenActiveWhileShown() {
            open([], 1)
            compare(_vexAutoReadStateHandler.wirelessScreenActive, true)
            compare(_methodHost.openSensorScreens(), 1)
            view.destroy()
            tryCompare(_vexAutoReadStateHandler, "wirelessScreenActive", false)
            compare(_methodHost.openSensorScreens(), 0)
        }

        function test_statusLineOrder_data() {
            return [
                { tag: "no adapter beats a running scan", adapters: 0, scan: true, rows: [],
                  key: "T_No_NWX_M_dongle_connected_", error: true },
                { tag: "scan, empty list", adapters: 1, scan: true, rows: [], key: "T_Search_in_progress" },
                { tag: "scan with rows", adapters: 1, scan: true, rows: [["w1", "disconnected", ""]],
                  key: "T_Search_is_running_End_the_search_to_connect_the_sensors_" },
                { tag: "connecting", adapters: 1, rows: [["w1", "connecting", "connected"]],
                  key: "T_Connection_is_being_established_" },
                { tag: "empty list", adapters: 1, rows: [], key: "T_Start_the_search_to_find_sensors_" },
                { tag: "failed", adapters: 1, rows: [["w1", "connectingFailed", ""]],
                  key: "T_Connection_failed_Try_again_or_start_new_search_", error: true },
                { tag: "aborted", adapters: 1, rows: [["w1", "connectionAborted", ""]],
                  key: "T_To_reconnect_a_sensor_a_new_search_must_first_be_carried_out_", error: true },
                { tag: "nothing selected", adapters: 1, rows: [["w1", "disconnected", ""]],
                  key: "T_To_connect_first_select_sensors_and_then_press_Connect_" },
                { tag: "all selected connected", adapters: 1, rows: [["w1", "connected", "connected"]],
                  key: "T_Start_a_new_search_to_connect_other_sensors" },
            ]
        }
        function test_statusLineOrder(data) {
            open(data.rows, data.adapters)
            if (data.scan) _wirelessSensorCtrl.scanRunning = true
            compare(view.status.key, data.key)
            compare(view.status.error, !!data.error)
            if (data.adapters === 0) {
                verify(!button("wirelessSearchButton").enabled)
                verify(!button("wirelessConnectButton").enabled)
            }
            _wirelessSensorCtrl.scanRunning = false
        }

        function test_newAdapterAsksForNewSearchAndStopsScan() {
            open([["w1", "disconnected", ""]], 1)
            _wirelessSensorCtrl.scanRunning = true
            _wirelessFixture.feed([["w1", "disconnected", ""]], 2)
            compare(_wirelessSensorCtrl.scanRunning, false)
            verify(view.newAdapterDetected)
            compare(view.status.key, "T_New_adapter_detected_Start_new_search_to_find_sensors_")
        }

        function test_limits_data() {
            return [
                { tag: "per adapter", max: 4, adapters: 1, key: "T_Maximum_number_per_dongle_reached_Please_plug_in_another_dongle_" },
                { tag: "device limit first", max: 2, adapters: 1, key: "T_Maximum_number_of_connectable_wireless_sensors_reached_" },
                { tag: "two adapters", max: 4, adapters: 2, key: "T_To_connect_first_select_sensors_and_then_press_Connect_" },
            ]
        }
        function test_limits(data) {
            _wirelessFixture.maxConnectedSensorCount = data.max
            open([["w1", "disconnected", ""], ["w2", "disconnected", ""], ["w3", "disconnected", ""],
                  ["w4", "disconnected", ""]], data.adapters)
            for (const id of ["w1", "w2", "w3", "w4"]) box(id).checked = true
            compare(view.numberOfSensorsToConnect, 4)
            compare(view.status.key, data.key)
            compare(button("wirelessConnectButton").enabled, data.adapters === 2)
        }

        function test_checkBoxRulesAndConnect() {
            open([["w1", "disconnected", ""], ["w2", "connectingFailed", "connected"],
                  ["w3", "disconnected", "", "UNKNOWN"], ["w4", "connected", "connected"]], 1)
            compare(view.sensorsToConnect, ["w2", "w4"])  // desired ones start selected
            verify(box("w1").enabled)
            verify(!box("w3").enabled)
            verify(!box("w4").enabled)

            box("w2").checked = false
            compare(_wirelessFixture.calls(), ["-w2"])
            box("w1").checked = true
            compare(view.numberOfSensorsToConnect, 2)
            verify(button("wirelessConnectButton").enabled)

            _wirelessSensorCtrl.scanRunning = true
            verify(!box("w1").enabled)
            verify(!button("wirelessConnectButton").enabled)
            _wirelessSensorCtrl.scanRunning = false

            mouseClick(button("wirelessConnectButton"))
            compare(_wirelessFixture.calls(), ["-w2", "+w1"])  // w4 is connected already

            pictures.shot(view, "wirelessSensorsView", {})
        }

        // The footer's controls lie inside the screen; Search draws the icon of its state.
        function test_footerInsideTheScreenWithSearchIcon() {
            open([["w1", "disconnected", ""]], 1)
            _wirelessSensorCtrl.scanRunning = true
            const spinner = button("wirelessFooterSpinner")
            tryVerify(function() { return spinner.visible })
            waitForRendering(view)
            for (const name of ["wirelessFooterSpinner", "wirelessConnectButton", "wirelessSearchButton", "wirelessBackButton"]) {
                const item = button(name)
                const at = item.mapToItem(view, 0, 0)
                verify(at.x >= 0 && at.x + item.width <= view.width, name + " at x " + at.x + ", width " + item.width)
                verify(at.y >= 0 && at.y + item.height <= view.height, name + " at y " + at.y)
            }
            // The spinner shows on the footer's light background.
            const at = spinner.mapToItem(view, 0, 0)
            const image = grabImage(view)
            let drawn = 0
            for (let x = Math.ceil(at.x); x < at.x + spinner.width; ++x)
                for (let y = Math.ceil(at.y); y < at.y + spinner.height; ++y) {
                    const c = image.pixel(x, y)
                    if (c.r + c.g + c.b < 2.4) ++drawn
                }
            verify(drawn > 20, "spinner pixels seen: " + drawn)
            const icon = findChild(button("wirelessSearchButton"), "footerButtonIcon")
            verify(icon.visible)
            compare(icon.status, Image.Ready)
            verify(String(icon.source).indexOf("stop_search.svg") >= 0)
            compare(icon.height, 15)
            pictures.shot(view, "wirelessSensorsView-scanning", {})
            _wirelessSensorCtrl.scanRunning = false
            verify(String(icon.source).indexOf("start_search.svg") >= 0)
            compare(icon.height, 20)
        }

        function test_searchTogglesAndClearsSelection() {
            open([["w1", "disconnected", ""]], 1)
            box("w1").checked = true
            view.newAdapterDetected = true
            mouseClick(button("wirelessSearchButton"))
            verify(_wirelessSensorCtrl.scanRunning)
            compare(view.numberOfSensorsToConnect, 0)
            verify(!view.newAdapterDetected)
            compare(view.sensorsToConnect.length, 0)
            mouseClick(button("wirelessSearchButton"))
            verify(!_wirelessSensorCtrl.scanRunning)
        }
    }
}
