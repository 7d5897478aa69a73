import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/features/user_management/qml"

// One secret's name, permissions and value; the value stays masked until its eye is tapped.
BaseView {
    id: root
    objectName: "apiAccessInfo"

    property var parentStackView: null
    property string accessId: ""
    property string accessName: ""
    property var info: ({})
    property alias permissionsField: permissionsRow
    property alias valueField: valueRow

    NameLabels { id: nameLabels }
    readonly property var controller: typeof _apiAccessController !== "undefined" ? _apiAccessController : null
    readonly property var userManagement: CoreControllers.userManagement

    Component.onCompleted: {
        info = controller ? controller.accessInfo(accessId, userManagement ? userManagement.currentUserUuid : "")
                          : {"success": false}
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    SubViewHeader {
        id: header
        width: parent.width
        text: root.accessName
    }
    Column {
        x: 40
        anchors.top: header.bottom
        anchors.topMargin: 10
        spacing: 16
        GenericTextReadOnlyControl {
            objectName: "nameRow"
            title: qsTr("T_Secret_name_label", "infofi#Secret name:")
            contentText: root.info.success ? root.info.name : root.accessName
        }
        GenericTextReadOnlyControl {
            id: permissionsRow
            objectName: "permissionsRow"
            title: qsTr("T_Permissions_label", "infofi#Permissions:")
            contentText: root.info.success ? root.info.permissions.map(function(name) { return nameLabels.permission(name) }).join(", ") : ""
        }
        Row {
            spacing: 10
            GenericTextReadOnlyControl {
                id: valueRow
                objectName: "valueRow"
                property bool revealed: false
                // The value's room beside the eye, inside the page's margins.
                contentWidth: root.width - 80 - eye.width - 10
                contentLines: 3
                contentFontFamily: root.info.success ? AppStyle.codeFontFamily : AppStyle.componentFontFamily
                title: qsTr("T_Secret_value_", "infofi#Secret value:")
                isPasswordField: root.info.success === true && !revealed
                contentText: root.info.success ? root.info.raw_secret : qsTr("T_Unavailable", "infofi#Unavailable")
            }
            GenericInlineIconButton {
                id: eye
                objectName: "eyeButton"
                anchors.bottom: parent.bottom
                isHide: root.info.success !== true
                iconSource: valueRow.revealed ? "qrc:/core/assets/images/PW/eye_close.svg" : AppStyle.iconPath.iconEye
                onClicked: valueRow.revealed = !valueRow.revealed
            }
        }
    }
    GenericSubViewFooterHighlightableButton {
        objectName: "backButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 11
        isHighLighted: true
        text: qsTr("T_Back", "Back")
        onClicked: if (root.parentStackView && root.parentStackView.depth > 1) root.parentStackView.pop()
    }
}
