import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

// The touch-screen test: the four edge squares, then four random ones; four missed taps fail it.
ApplicationWindow {
    id: window

    readonly property bool all_static_squares_pressed: squareTL.pressed && squareTR.pressed
                                                       && squareBL.pressed && squareBR.pressed
    readonly property bool all_random_button_pressed: randBtn1.pressed && randBtn2.pressed
                                                      && randBtn3.pressed && randBtn4.pressed
    readonly property bool all_squares_pressed: all_static_squares_pressed && all_random_button_pressed
    property bool long_press_toggle: false
    readonly property bool show_buttons: long_press_toggle || all_squares_pressed
    property int tries: 0
    readonly property int max_tries: 4

    width: 1024
    height: 600
    visible: true
    visibility: Window.FullScreen
    title: "TOUCH_SCREEN_TEST"
    color: background.pressed ? "#d48181" : "#E5F4F9"

    component Target: Rectangle {
        property bool pressed: false
        width: 32
        height: 32
        color: "#007DA3"
        visible: !pressed
        MouseArea {
            anchors.fill: parent
            onPressed: parent.pressed = true
        }
    }

    MouseArea {
        id: background
        objectName: "background"
        anchors.fill: parent
        onPressAndHold: window.long_press_toggle = !window.long_press_toggle
        onClicked: {
            if (mouse.wasHeld)
                return
            window.tries += 1
            window.long_press_toggle = true
            if (window.tries >= window.max_tries)
                _endtest_gui_controller.exitFAILED()
        }
    }

    Label {
        objectName: "triesText"
        visible: window.tries > 0
        x: 32
        y: 32
        text: "Failed attempts: " + window.tries + " / " + window.max_tries
    }

    Target { id: squareTL; objectName: "squareTL"; anchors.top: parent.top; anchors.left: parent.left; anchors.leftMargin: window.width / 2 + 32 }
    Target { id: squareTR; objectName: "squareTR"; anchors.right: parent.right; anchors.top: parent.top; anchors.topMargin: window.height / 2 + 32 }
    Target { id: squareBL; objectName: "squareBL"; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter }
    Target { id: squareBR; objectName: "squareBR"; anchors.bottom: parent.bottom; anchors.horizontalCenter: parent.horizontalCenter }

    // The verdict row: both places fixed, so a button never moves when the other one shows.
    Item {
        anchors.centerIn: parent
        width: 200 + 128 + 200
        height: 100

        Button {
            objectName: "passed"
            text: "Passed"
            width: 200
            height: 100
            visible: window.all_squares_pressed
            onClicked: _endtest_gui_controller.exitPASSED()
        }
        Button {
            objectName: "failed"
            text: "Failed"
            x: 200 + 128
            width: 200
            height: 100
            visible: window.show_buttons
            onClicked: _endtest_gui_controller.exitFAILED()
        }
    }

    Target { id: randBtn1; objectName: "randBtn1"; visible: window.all_static_squares_pressed && !pressed; x: Math.random() * (window.width - 32); y: Math.random() * (window.height - 32) }
    Target { id: randBtn2; objectName: "randBtn2"; visible: window.all_static_squares_pressed && !pressed; x: Math.random() * (window.width - 32); y: Math.random() * (window.height - 32) }
    Target { id: randBtn3; objectName: "randBtn3"; visible: window.all_static_squares_pressed && !pressed; x: Math.random() * (window.width - 32); y: Math.random() * (window.height - 32) }
    Target { id: randBtn4; objectName: "randBtn4"; visible: window.all_static_squares_pressed && !pressed; x: Math.random() * (window.width - 32); y: Math.random() * (window.height - 32) }
}
