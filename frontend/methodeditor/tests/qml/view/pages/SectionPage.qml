import QtQuick 2.15

// A section page of the frame's page mode.
Item {
    property var sectionController: null
    property string sectionName: ""
    implicitHeight: 200
}
