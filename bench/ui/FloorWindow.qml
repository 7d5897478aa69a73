import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import QtQml 2.15

// The home screen's look without its logic: the preview and start tiles, the grid of shortcut
// tiles and the status bar, in the interface's fonts with its pictures.
ApplicationWindow {
    width: 1024
    height: 600
    visible: true
    font.family: "Roboto"

    Page {
        anchors.fill: parent
        RowLayout {
            anchors.fill: parent
            anchors.margins: 47
            spacing: 80
            ColumnLayout {
                spacing: 24
                Rectangle {
                    width: 256; height: 232; radius: 4; border.color: "#0085AD"
                    Label { anchors.centerIn: parent; font.family: "Roboto Bold"; font.pixelSize: 40; text: "7.02 pH" }
                    Image { anchors.right: parent.right; width: 32; height: 32; sourceSize: Qt.size(32, 32); source: "busy.svg" }
                }
                FloorTile { width: 256; height: 232; icon: "start.svg"; label: "Free measurement" }
            }
            Grid {
                columns: 3
                columnSpacing: 55
                rowSpacing: 10
                FloorTile { icon: "system.svg"; label: "System" }
                FloorTile { icon: "method.svg"; label: "Method" }
                FloorTile { icon: "history.svg"; label: "History" }
                FloorTile { icon: "calibration.svg"; label: "CAL" }
                FloorTile {}
                FloorTile {}
                FloorTile {}
                FloorTile {}
                FloorTile { icon: "shutdown.svg"; label: "Shut down" }
            }
        }
        footer: ToolBar {
            RowLayout {
                anchors.fill: parent
                Repeater {
                    model: ["home.svg", "login.svg", "user.svg"]
                    ToolButton { icon.source: modelData; icon.color: "transparent" }
                }
                Label { Layout.fillWidth: true; horizontalAlignment: Text.AlignRight; text: "30 Dec 2026  23:15" }
                Repeater {
                    model: ["manual.svg", "sensor.svg"]
                    ToolButton { icon.source: modelData; icon.color: "transparent" }
                }
            }
        }
    }

    Popup {
        Image { width: 48; height: 48; sourceSize: Qt.size(48, 48); source: "warning.svg" }
        Button { text: "OK" }
    }
}
