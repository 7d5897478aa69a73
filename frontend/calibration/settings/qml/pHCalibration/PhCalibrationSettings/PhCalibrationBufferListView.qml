import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the view of its own feature until that lands.
BaseView {
    property var parentStackView: null
    property var mainStackView: null
    property string sensorTypeIndex: ""
    property bool isLYRCheckSettings: false
}
