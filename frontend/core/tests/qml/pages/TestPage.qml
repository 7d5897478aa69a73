import QtQuick 2.15
import "qrc:/core/components"

BaseView {
    property var parentStackView: null
    property var mainStackView: null
    givenName: "page"
}
