import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// A whole number typed on the numeric keyboard within [minimum, maximum]. An applied number the
// validator refuses stores nothing; a blank input applies the fallback.
GenericFormInputTextField {
    id: root

    property real value: 0
    property int minimum: 0
    property int maximum: 100
    property int fallback: minimum

    signal numberApplied(int number)

    // What the field does with an applied text; false when it is refused.
    function applyText(text) {
        const trimmed = String(text).trim()
        let number = fallback
        if (trimmed !== "") {
            number = parseInt(trimmed, 10)
            if (!textInputBox.acceptableInput || isNaN(number)) {
                contentText = String(value)
                return false
            }
        }
        numberApplied(number)
        contentText = String(value)
        return true
    }

    isNumericField: true
    maxLength: String(maximum).length + 1
    contentText: String(value)
    validator: NumberRangeValidator {
        min: String(root.minimum)
        max: String(root.maximum)
        decimals: 0
        skipFirstNvalidationCalls: 0
    }
    // A blank input is allowed: it stands for the fallback.
    textEditPopup.hasValidationError: validator.hasError && textEditPopup.textInputBox.text.trim() !== ""

    onValueChanged: contentText = String(value)
    onApplyBtnClicked: applyText(getText())
}
