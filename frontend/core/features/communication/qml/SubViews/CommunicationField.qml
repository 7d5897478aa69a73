import QtQuick 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// A form field of the communication editors: the kit's field with room for an error that the
// view sets itself (a required field left empty, a taken name); a new text clears it.
Item {
    id: root

    property alias field: input
    property alias title: input.title
    property alias titleView: input.titleView
    property alias contentText: input.contentText
    property alias validator: input.validator
    property alias isPasswordField: input.isPasswordField
    property alias isNumericField: input.isNumericField
    property string fieldError: ""
    readonly property bool hasValidationError: input.hasValidationError
    readonly property bool reportsError: hasValidationError || fieldError !== ""

    implicitWidth: input.implicitWidth
    implicitHeight: 140
    opacity: enabled ? 1.0 : 0.5

    GenericFormInputTextField {
        id: input
        viewName: title
        onTextChanged: root.fieldError = ""
    }
    Text {
        objectName: "fieldError"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        visible: root.fieldError !== "" && !input.hasValidationError
        text: root.fieldError
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentErrorColor
    }
}
