import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Labelled text field that edits through the text-entry popup and its on-screen keyboard. The
// popup applies only what the validator accepts; the field shows the validator's message.
// The popup is titled viewName, or the field's own title when no view name is given.
Item {
    id: root

    property string title: ""
    property string viewName: ""
    property string titleView: ""
    property alias contentText: input.text
    property bool isPasswordField: false
    property bool isNumericField: false
    property bool isEmailField: false
    property bool isInputFieldInsideOfComponent: false
    property int contentWidth: 670
    property alias inputMask: input.inputMask
    property alias maxLength: input.maximumLength
    property var validator: null
    readonly property bool hasValidationError: validator ? !input.acceptableInput : false
    property string validationErrorMessage: validator && validator.errorMessage !== undefined ? validator.errorMessage : ""
    // Whether the field shows its message and error line; a page that marks fields itself binds it.
    property bool errorShown: hasValidationError
    property string windowName: ""
    property bool triggerApplySignalOnEnter: false
    property bool focusTextInput: true
    property bool eyeOpenIconStatus: false
    property alias textInputBox: input
    property alias textEditPopup: popup

    signal textChanged(string text)
    signal clicked()
    signal applyBtnClicked()
    signal cancelBtnClicked()

    function getText() { return input.text }

    implicitWidth: contentWidth
    implicitHeight: column.height

    Column {
        id: column
        width: root.contentWidth
        spacing: 4
        Text {
            text: root.title
            visible: text !== ""
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentTextColor
        }
        Rectangle {
            id: fieldBox
            width: root.contentWidth
            height: AppStyle.textEditControlContentTextEditeHeight
            color: AppStyle.componentBackgroundColor
            TextInput {
                id: input
                anchors.fill: parent
                anchors.rightMargin: root.isPasswordField ? 60 : 0
                verticalAlignment: TextInput.AlignVCenter
                readOnly: true
                clip: true
                validator: root.validator
                // The text is shown only inside the open editor, and only while its eye is open.
                echoMode: root.isPasswordField ? TextInput.Password : TextInput.Normal
                passwordCharacter: "*"
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
                onTextChanged: root.textChanged(text)
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: AppStyle.textEditControlContentTextLineHeight
                color: root.errorShown ? AppStyle.componentErrorColor : AppStyle.componentActiveColor
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (root.focusTextInput)
                        input.forceActiveFocus()
                    root.clicked()
                    popup.openTextEdit(input, root.viewName !== "" ? root.viewName : root.title, root.titleView, input.text, input.inputMask,
                                       root.validator, root.validationErrorMessage, root.isPasswordField,
                                       root.isNumericField)
                }
            }
        }
        Text {
            visible: root.errorShown && root.validationErrorMessage !== ""
            text: root.validationErrorMessage
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentErrorColor
        }
    }

    GenericTextEditControl {
        id: popup
        hasValidationError: root.validator && root.validator.hasError !== undefined ? root.validator.hasError : false
        validationErrorMessage: root.validationErrorMessage
        onApplyButtonClicked: {
            input.text = inputText
            input.cursorPosition = cursorPosition
            root.eyeOpenIconStatus = eyeButtonState
            root.applyBtnClicked()
        }
        onCancelButtonClicked: {
            root.eyeOpenIconStatus = eyeButtonState
            root.cancelBtnClicked()
        }
    }
}
