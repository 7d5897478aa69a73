import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the view of its own feature until that lands.
BaseView {
    objectName: "SupportLogin"
    property var mainStackView: null
}
