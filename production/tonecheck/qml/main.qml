import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15

// The loudspeaker test: play one or both sounds, then judge them.
ApplicationWindow {
    id: window

    property bool all_squares_pressed: false
    property bool long_press_toggle: false
    readonly property bool show_buttons: long_press_toggle || all_squares_pressed
    readonly property var serviceSounds: ["tone_500Hz", "tone_1000Hz", "tone_2000Hz", "tone_4000Hz",
                                          "CantinaBand3", "click", "endMeasurement", "l_peep", "tap"]

    function play(soundName) {
        if (!_sound_test_controller.playSound(soundName))
            errorPopup.open()
    }

    width: 1024
    height: 600
    visible: true
    visibility: Window.FullScreen
    title: "Provisioning Tool"

    MouseArea {
        objectName: "background"
        anchors.fill: parent
        onPressAndHold: window.long_press_toggle = !window.long_press_toggle
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 64
        spacing: 256

        Repeater {
            model: [{ label: "Sound 1 (click)", sound: "click" }, { label: "Sound 2 (l_peep)", sound: "l_peep" }]
            delegate: Button {
                objectName: "sound_" + modelData.sound
                text: modelData.label
                width: 200
                height: 100
                onClicked: {
                    window.play(modelData.sound)
                    window.all_squares_pressed = true
                }
            }
        }
    }

    GridLayout {
        objectName: "serviceGrid"
        visible: window.long_press_toggle
        columns: 5
        rowSpacing: 32
        columnSpacing: 32
        width: parent.width - 64
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32

        Repeater {
            model: window.serviceSounds
            delegate: Button {
                objectName: "service_" + modelData
                text: modelData
                Layout.fillWidth: true
                Layout.preferredHeight: 100
                onClicked: window.play(modelData)
            }
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 128
        visible: window.show_buttons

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

    Popup {
        id: errorPopup
        objectName: "errorPopup"
        width: 400
        height: 200
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

        Label {
            anchors.centerIn: parent
            text: "An error occurred while playing the sound."
            font.pixelSize: 20
            color: "red"
        }
        Button {
            text: "Close"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            onClicked: errorPopup.close()
        }
    }
}
