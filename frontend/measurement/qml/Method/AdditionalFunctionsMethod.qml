import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import Korvane.Tessaro 1.0
import "qrc:/core/components"

// Copy or delete one method. A generic method is copied in the method editor, any other one into a
// new OUR/SOUR method through the OUR/SOUR settings window.
BaseView {
    id: root
    objectName: "additionalFunctionsMethod"
    property Item parentStackView: null
    property StackView mainStackView: null
    property string methodUUID: ""
    property string methodName: ""
    property bool isPredefinedMethod: false
    property bool isGenericMethod: false
    property int selectedIndex: 0

    readonly property var methodModel: typeof _methodSettingModel !== "undefined" ? _methodSettingModel : null
    readonly property var session: typeof _sessionManager !== "undefined" ? _sessionManager : null
    readonly property var entries: isPredefinedMethod ? [qsTr("T_Copy", "Copy")] : [qsTr("T_Copy", "Copy"), qsTr("T_Delete", "Delete")]

    function leave() {
        const stack = parentStackView
        if (!stack) return
        if (stack.depth > 1) stack.pop()
        else stack.clear()
    }

    function apply() {
        if (selectedIndex === 0) {
            if (!parentStackView) return
            if (isGenericMethod) {
                parentStackView.replace(root, "qrc:/tessaro/qml/Method/MethodEditorView.qml", {
                    "parentStackView": parentStackView, "mainStackView": mainStackView, "editorMode": MethodEditorController.Add,
                    "methodIdToCopy": methodUUID, "methodTitleHint": methodName })
            } else {
                if (typeof _RidUridMethodSettingController !== "undefined" && _RidUridMethodSettingController)
                    _RidUridMethodSettingController.setRidUridMethodDefaultSettings(methodUUID)
                parentStackView.push("qrc:/tessaro/qml/Method/OurAndSourMethod/RidUridSettingsSubViewAreaWindow.qml", {
                    "mainStackView": parentStackView, "isCopyMethodMode": true, "methodUUID": methodUUID })
            }
            return
        }
        deleteConfirmation.openPopupWithMsg(qsTr("T_Delete_Method_Confirmation", "Are you sure you want to delete method '%1'?")
                                            .arg(shownName.elidedText))
    }

    function deleteMethod() {
        const result = methodModel ? methodModel.deleteMethod(methodUUID) : ({ "status": false, "extendedStatus": "" })
        if (!result.status) {
            errorPopup.openPopupWithMsg(result.extendedStatus ?? "")
            return
        }
        if (session && session.activeMethodUuid === methodUUID) session.setDefaultActiveMethod()
        leave()
    }

    // The name as the confirmation shows it: cut to one line inside the popup (a name of megabytes
    // is cut first, so that it costs no more than a short one).
    TextMetrics {
        id: shownName
        font.family: AppStyle.componentFontFamily
        font.pixelSize: deleteConfirmation.messageFontPixelSize
        elide: Text.ElideRight
        elideWidth: deleteConfirmation.width - 100
        text: root.methodName.length > 500 ? root.methodName.substring(0, 500) : root.methodName
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }

    SubViewHeader {
        id: header
        width: parent.width
        text: qsTr("T_Additional_functions", "Additional functions")
    }

    Column {
        anchors.top: header.bottom
        width: parent.width
        Repeater {
            model: root.entries
            delegate: Rectangle {
                objectName: "functionEntry_" + index
                width: root.width
                height: 80
                color: index === root.selectedIndex ? AppStyle.componentHighlightColor : AppStyle.componentBackgroundColor
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppStyle.componentBorderColor }
                StoredText {
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    storedText: modelData
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeStd
                    color: AppStyle.componentTextColor
                }
                MouseArea { anchors.fill: parent; onClicked: root.selectedIndex = index }
            }
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "applyButton"
            isHighLighted: true
            text: qsTr("T_Apply", "btnbar#Apply")
            onClicked: root.apply()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "cancelButton"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.leave()
        }
    }

    ConfirmationPopup {
        id: deleteConfirmation
        objectName: "deleteConfirmation"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        onOkClicked: root.deleteMethod()
        onCancelClicked: close()
    }
    ConfirmationPopup {
        id: errorPopup
        objectName: "deleteErrorPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        onOkClicked: close()
    }
}
