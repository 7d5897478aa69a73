import QtQuick 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// A field of the session views: the kit's form field with room for an error the view sets
// itself; a new text clears it.
Item {
    id: root

    property alias field: input
    property alias title: input.title
    property alias viewName: input.viewName
    property alias titleView: input.titleView
    property alias contentText: input.contentText
    property alias validator: input.validator
    property alias isPasswordField: input.isPasswordField
    property alias maxLength: input.maxLength
    property string fieldError: ""
    readonly property bool hasValidationError: input.hasValidationError
    readonly property bool reportsError: hasValidationError || fieldError !== ""
    readonly property string shownError: fieldError !== "" ? fieldError
                                                           : (input.hasValidationError ? input.validationErrorMessage : "")

    signal applyBtnClicked()

    function getText() { return input.getText() }
    function clear() { input.contentText = "" }

    implicitWidth: input.implicitWidth
    implicitHeight: 118
    opacity: enabled ? 1.0 : 0.5

    GenericFormInputTextField {
        id: input
        onTextChanged: root.fieldError = ""
        onApplyBtnClicked: root.applyBtnClicked()
    }
    Text {
        objectName: "fieldError"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        visible: root.fieldError !== ""
        text: root.fieldError
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentErrorColor
    }
}
