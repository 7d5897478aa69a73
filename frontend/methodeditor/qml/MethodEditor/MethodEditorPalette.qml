import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The module kinds that can be added; a kind present once already is greyed out.
Item {
    id: root
    property var paletteModel: null
    property var controller: null
    // Re-evaluates addability whenever a module comes or goes.
    property int configuredCount: 0
    property var expandedGroups: ({})

    signal addRequested(string typeId)

    ListView {
        id: list
        objectName: "paletteList"
        anchors.fill: parent
        clip: true
        model: root.paletteModel
        delegate: Rectangle {
            id: row
            objectName: "paletteRow_" + model.typeId
            readonly property bool isHeader: model.isGroupHeader === true
            readonly property bool isChild: (model.parentTypeId || "") !== ""
            readonly property bool expanded: isChild ? root.expandedGroups[model.parentTypeId] === true : true
            readonly property bool addable: isHeader || (root.configuredCount >= 0 && root.controller
                                                         && root.controller.canAddModule(model.typeId))
            width: ListView.view.width
            height: expanded ? 50 : 0
            visible: height > 0
            clip: true
            Behavior on height { NumberAnimation { duration: 150 } }
            color: isHeader ? (mouse.containsMouse ? "#D8E8F0" : "#EEF4F8")
                            : (!addable ? "#F2F2F2" : (mouse.containsMouse ? "#E8F4F8" : "white"))
            StoredText {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: row.isChild ? 30 : 15
                storedText: model.displayName
                font.bold: true
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSize
                color: AppStyle.componentTextColor
                opacity: row.addable ? 1.0 : 0.4
            }
            Image {
                visible: row.isHeader
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: root.expandedGroups[model.typeId] === true ? "qrc:/tessaro/assets/images/Method/arrow_up_blue.svg"
                                                                   : "qrc:/tessaro/assets/images/Method/arrow_down_blue.svg"
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppStyle.componentBorderColor }
            MouseArea {
                id: mouse
                anchors.fill: parent
                hoverEnabled: true
                enabled: row.addable
                onClicked: {
                    if (row.isHeader) {
                        const groups = Object.assign({}, root.expandedGroups)
                        groups[model.typeId] = !(groups[model.typeId] === true)
                        root.expandedGroups = groups
                    } else {
                        root.addRequested(model.typeId)
                    }
                }
            }
        }
    }
}
