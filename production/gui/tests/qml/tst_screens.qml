import QtQuick 2.15
import QtTest 1.15

Item {
    id: root

    function findChild(item, name) {
        if (item.objectName === name)
            return item
        const children = item.contentItem !== undefined && item.contentItem !== item
                ? [item.contentItem].concat(item.children) : item.children
        for (let i = 0; i < children.length; ++i) {
            const found = findChild(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function openScreen(testCase, program) {
        _endtest_gui_controller.reset()
        _sound_test_controller.reset()
        const component = Qt.createComponent(_screensDir + "/" + program + "/qml/main.qml")
        testCase.verify(component.status === Component.Ready, component.errorString())
        const screen = testCase.createTemporaryObject(component, root)
        testCase.verify(screen !== null)
        testCase.waitForRendering(screen.contentItem)
        return screen
    }

    function longPress(testCase, item) {
        testCase.mousePress(item, 5, item.height - 5)
        testCase.wait(1000)  // held for the long press
        testCase.mouseRelease(item, 5, item.height - 5)
    }

    TestCase {
        name: "TouchCheck"
        when: windowShown

        function tapSquares(screen, names) {
            for (const name of names) {
                const square = findChild(screen.contentItem, name)
                verify(square.visible, name + " shown")
                const tries = screen.tries
                mouseClick(square)
                verify(!square.visible, name + " hidden once pressed")
                compare(screen.tries, tries, name + " is no missed tap")
            }
        }

        function test_edges_then_random_squares_pass() {
            const screen = openScreen(this, "touchcheck")
            // Topmost first: random squares may overlap, the later one lying above.
            const random = ["randBtn4", "randBtn3", "randBtn2", "randBtn1"]
            for (const name of random)
                verify(!findChild(screen.contentItem, name).visible)
            tapSquares(screen, ["squareBR", "squareTL", "squareBL", "squareTR"])
            for (const name of random)
                verify(findChild(screen.contentItem, name).visible, name + " shown after the edges")
            verify(!findChild(screen.contentItem, "passed").visible)
            tapSquares(screen, random)
            verify(screen.all_squares_pressed)
            const passed = findChild(screen.contentItem, "passed")
            verify(passed.visible)
            compare(screen.tries, 0)
            compare(_endtest_gui_controller.calls, 0)
            mouseClick(passed)
            compare(_endtest_gui_controller.verdict, "PASSED")
        }

        function test_edge_squares_sit_at_their_places() {
            const screen = openScreen(this, "touchcheck")
            // On the instrument's 1024 x 600 screen: (544, 0), (992, 332), (0, 284), (496, 568).
            const w = screen.width, h = screen.height
            const expected = { squareTL: [w / 2 + 32, 0], squareTR: [w - 32, h / 2 + 32], squareBL: [0, h / 2 - 16],
                               squareBR: [w / 2 - 16, h - 32] }
            for (const name in expected) {
                const square = findChild(screen.contentItem, name)
                compare([square.x, square.y], expected[name], name)
            }
        }

        function test_fourth_missed_tap_fails() {
            const screen = openScreen(this, "touchcheck")
            const background = findChild(screen.contentItem, "background")
            const failed = findChild(screen.contentItem, "failed")
            verify(!failed.visible)
            mouseClick(background, 300, 400)
            compare(screen.tries, 1)
            compare(findChild(screen.contentItem, "triesText").text, "Failed attempts: 1 / 4")
            verify(failed.visible)
            mouseClick(background, 300, 400)
            mouseClick(background, 300, 400)
            compare(_endtest_gui_controller.calls, 0)
            mouseClick(background, 300, 400)
            compare(_endtest_gui_controller.verdict, "FAILED")
            compare(_endtest_gui_controller.calls, 1)
        }

        function test_long_press_toggles_failed_without_counting() {
            const screen = openScreen(this, "touchcheck")
            const background = findChild(screen.contentItem, "background")
            const failed = findChild(screen.contentItem, "failed")
            longPress(this, background)
            compare(screen.tries, 0)
            verify(failed.visible)
            longPress(this, background)
            compare(screen.tries, 0)
            verify(!failed.visible)
        }
    }

    TestCase {
        name: "PixelCheck"
        when: windowShown

        // One tap, as an operator makes it: on the page shown, once it has settled.
        function tapPage(pages) {
            const index = pages.currentIndex
            mouseClick(pages, 10, 10)
            tryVerify(() => !pages.contentItem.moving && pages.contentItem.contentX === pages.currentIndex * pages.width)
            wait(50)
        }

        function test_five_taps_lead_through_the_colours_to_the_verdict() {
            const screen = openScreen(this, "pixelcheck")
            const pages = findChild(screen.contentItem, "pages")
            const colours = ["#ffffff", "#000000", "#0000ff", "#ff0000", "#008000", "#ffffff"]
            for (let page = 0; page < 6; ++page) {
                compare(pages.currentIndex, page)
                compare(String(pages.currentItem.color), colours[page])
                if (page < 5)
                    tapPage(pages)
            }
            tapPage(pages)
            compare(pages.currentIndex, 5, "a tap on the last page changes nothing")
            compare(_endtest_gui_controller.calls, 0)
            mouseClick(findChild(pages.currentItem, "failed"))
            compare(_endtest_gui_controller.verdict, "FAILED")
        }

        function test_verdict_row_only_on_the_last_page() {
            const screen = openScreen(this, "pixelcheck")
            const pages = findChild(screen.contentItem, "pages")
            verify(!findChild(pages.currentItem, "passed").visible)
            for (let page = 0; page < 5; ++page)
                tapPage(pages)
            const passed = findChild(pages.currentItem, "passed")
            verify(passed.visible)
            mouseClick(passed)
            compare(_endtest_gui_controller.verdict, "PASSED")
        }
    }

    TestCase {
        name: "ToneCheck"
        when: windowShown

        function test_a_sound_button_plays_and_shows_the_verdict() {
            const screen = openScreen(this, "tonecheck")
            const passed = findChild(screen.contentItem, "passed")
            verify(!passed.visible)
            mouseClick(findChild(screen.contentItem, "sound_l_peep"))
            compare(_sound_test_controller.played, ["l_peep"])
            verify(passed.visible)
            mouseClick(passed)
            compare(_endtest_gui_controller.verdict, "PASSED")
        }

        function test_service_grid_plays_without_showing_the_verdict() {
            const screen = openScreen(this, "tonecheck")
            const background = findChild(screen.contentItem, "background")
            const grid = findChild(screen.contentItem, "serviceGrid")
            verify(!grid.visible)
            longPress(this, background)
            verify(grid.visible)
            mouseClick(findChild(screen.contentItem, "service_tone_1000Hz"))
            compare(_sound_test_controller.played, ["tone_1000Hz"])
            longPress(this, background)
            verify(!grid.visible)
            verify(!screen.all_squares_pressed, "a service sound does not count")
            verify(!findChild(screen.contentItem, "passed").visible)
        }

        function test_a_failing_sound_opens_the_popup_and_still_shows_the_verdict() {
            const screen = openScreen(this, "tonecheck")
            _sound_test_controller.failing = "click"
            mouseClick(findChild(screen.contentItem, "sound_click"))
            const popup = findChild(screen.contentItem, "errorPopup")
            tryVerify(() => screen.overlay.children.length > 0, 2000, "popup open")
            verify(screen.all_squares_pressed)
        }
    }
}
