import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The two policies of user management, each opened for editing on this page's own stack.
SubViewContainer {
    id: root
    objectName: "policies"

    property var parentViewRef: null
    property var parentStackView: null
    property var mainStackView: null
    property alias subViewStack: stack
    property alias sharedPopup: popup

    function open(source) {
        stack.push(source, {"parentStackView": stack, "commonPopup": popup})
    }

    function back() {
        if (stack.depth > 1) {
            stack.pop()
        } else {
            stack.clear()
            if (mainStackView) {
                if (mainStackView.depth > 1) mainStackView.pop()
                else mainStackView.clear()
            }
        }
    }

    SubViewStack {
        id: stack
        anchors.fill: parent
        initialItem: listPage
    }

    Item {
        id: listPage
        Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
        Column {
            y: 20
            width: parent.width
            Repeater {
                model: [
                    {"text": qsTr("T_Registration_rules", "Registration rules"),
                     "source": "qrc:/core/features/user_management/qml/PoliciesRegistrationRules.qml"},
                    {"text": qsTr("T_Local_password_rules", "Local password rules"),
                     "source": "qrc:/core/features/user_management/qml/PoliciesLocalPasswordRules.qml"}
                ]
                delegate: Item {
                    objectName: "policyRow" + index
                    width: parent.width
                    height: 80
                    Text {
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.text
                        font.family: AppStyle.componentFontFamily
                        font.pixelSize: AppStyle.componentPixelSizeStd
                        color: AppStyle.componentTextColor
                    }
                    GenericInlineIconButton {
                        objectName: "editButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        iconSource: AppStyle.iconPath.iconEdit
                        onClicked: root.open(modelData.source)
                    }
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
            onClicked: root.back()
        }
    }

    ConfirmationPopup {
        id: popup
        objectName: "policiesPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        onOkClicked: message = ""
        onCancelClicked: message = ""
    }
}
