import QtQuick 2.15
import "qrc:/core/components"

// Stands in for the view of its own feature until that lands.
BaseView {
    objectName: "EditRolePermissions"
    property var parentStackView: null
    property bool isSys: false
    property string roleName: ""
    property string roleUuid: ""
    property bool roleInfo: false
}
