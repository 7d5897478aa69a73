import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

// The display-pixel test: one full-screen colour per tap, then the verdict on a white page.
ApplicationWindow {
    id: window

    readonly property var colors: ["white", "black", "blue", "red", "green"]

    width: 1024
    height: 600
    visible: true
    visibility: Window.FullScreen
    title: "START_DISPLAY_PIXEL_TEST"

    SwipeView {
        id: pages
        objectName: "pages"
        anchors.fill: parent
        interactive: false

        Repeater {
            model: window.colors.length + 1
            delegate: Rectangle {
                readonly property bool last: index === window.colors.length
                color: last ? "white" : window.colors[index]

                MouseArea {
                    anchors.fill: parent
                    onClicked: if (!parent.last) pages.currentIndex += 1
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 128
                    visible: parent.last

                    Button {
                        objectName: "passed"
                        text: "Passed"
                        width: 200
                        height: 100
                        onClicked: _endtest_gui_controller.exitPASSED()
                    }
                    Button {
                        objectName: "failed"
                        text: "Failed"
                        width: 200
                        height: 100
                        onClicked: _endtest_gui_controller.exitFAILED()
                    }
                }
            }
        }
    }
}
