import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The method's modules as a top-down flow of cards with their summaries.
Item {
    id: root
    property var flowModel: null
    property var controller: null
    property bool readOnlyMode: false
    property int selectedIndex: -1
    property int highlightedIndex: -1
    readonly property int moduleCount: flowModel ? flowModel.count : 0

    signal moduleClicked(int index)

    function scrollToModule(index) {
        Qt.callLater(function() {
            list.forceLayout()
            list.positionViewAtIndex(index, ListView.Center)
            Qt.callLater(function() {
                const item = list.itemAtIndex(index)
                if (!item) {
                    list.positionViewAtIndex(index, ListView.Contain)
                    return
                }
                const top = item.y - list.contentY
                if (top < 20 || list.height - (top + item.height) < 20)
                    list.positionViewAtIndex(index, ListView.Contain)
            })
        })
    }

    Text {
        objectName: "emptyFlowText"
        anchors.centerIn: parent
        visible: root.moduleCount === 0
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("T_No_modules_selected", "No modules in method.\nClick a function block to add it.")
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSize
        color: AppStyle.componentTextColor
    }

    ListView {
        id: list
        objectName: "flowList"
        anchors.fill: parent
        clip: true
        model: root.flowModel
        delegate: Column {
            id: entry
            width: ListView.view.width
            readonly property int row: index
            readonly property var moduleController: root.controller && root.moduleCount >= 0
                                                    ? root.controller.moduleControllerAt(index) : null
            readonly property bool valid: root.controller ? root.controller.isModuleValid(index) : true
            readonly property bool selected: root.selectedIndex === index
            Rectangle {
                id: card
                objectName: "moduleCard_" + index
                width: parent.width
                height: Math.max(60, content.implicitHeight + 20)
                radius: 4
                border.color: AppStyle.componentBorderColor
                color: root.highlightedIndex === entry.row ? "#B3D9F2" : (entry.selected ? "#E8F4F8" : "white")
                Behavior on color { ColorAnimation { duration: 200 } }
                Column {
                    id: content
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 10
                    spacing: 4
                    Row {
                        spacing: 8
                        Rectangle {
                            visible: !entry.valid
                            width: 22; height: 22; radius: 11; color: "#B71C1C"
                            Text { anchors.centerIn: parent; text: "!"; color: "white"; font.bold: true }
                        }
                        StoredText {
                            objectName: "moduleTitle"
                            storedText: entry.moduleController ? entry.moduleController.moduleDisplayName
                                                         : qsTr("T_Module", "Module")
                            font.bold: entry.selected
                            font.family: AppStyle.componentFontFamily
                            font.pixelSize: AppStyle.componentPixelSize
                            color: entry.valid ? AppStyle.componentTextColor : "#B71C1C"
                        }
                    }
                    Repeater {
                        model: (summary && summary.chips) ? summary.chips : []
                        StoredText {
                            width: content.width
                            elide: Text.ElideRight
                            storedText: modelData
                            font.family: AppStyle.componentFontFamily
                            font.pixelSize: AppStyle.componentPixelSize * 0.85
                            color: "#6b6b6b"
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !root.readOnlyMode
                    onClicked: root.moduleClicked(entry.row)
                }
            }
            Text {
                visible: entry.row < root.moduleCount - 1
                width: parent.width
                height: visible ? 30 : 0
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "\u2193"
                color: "#666666"
                font.pixelSize: AppStyle.componentPixelSize
            }
        }
    }
}
