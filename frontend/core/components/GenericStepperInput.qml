import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import korvane.standard.style 1.0

// Integer stepper: − and + step (repeating while held), the value field edits through the
// text-entry popup; values are clamped to [from, to].
Item {
    id: root

    property string captionText: ""
    property int value: 0
    property int from: 0
    property int to: 100
    property int stepSize: 1
    property int longPressInterval: 250
    property int longPressDelay: 500
    property bool editable: true
    readonly property bool hasValidationError: valueField.hasValidationError
    property alias minusButton: minus
    property alias plusButton: plus
    property alias valueField: valueField

    signal stepperValueChanged(int newValue)

    function applyValue(newValue) {
        const clamped = Math.max(from, Math.min(to, newValue))
        if (clamped !== value) {
            value = clamped
            stepperValueChanged(clamped)
        }
        valueField.contentText = String(value)
    }

    implicitWidth: row.width
    implicitHeight: row.height

    Row {
        id: row
        spacing: 12
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.captionText
            visible: text !== ""
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        GenericKeyboardButton {
            id: minus
            objectName: "stepperMinus"
            text: "\u2212"
            enabled: root.value > root.from
            opacity: enabled ? 1.0 : 0.35
            autoRepeat: true
            autoRepeatDelay: root.longPressDelay
            autoRepeatInterval: root.longPressInterval
            onPressed: root.applyValue(root.value - root.stepSize)
        }
        GenericFormInputTextField {
            id: valueField
            anchors.verticalCenter: parent.verticalCenter
            contentWidth: 160
            isNumericField: true
            // Six digits, and the sign where the range goes below zero.
            maxLength: root.from < 0 ? 7 : 6
            enabled: root.editable
            contentText: String(root.value)
            validator: NumberRangeValidator {
                min: String(root.from)
                max: String(root.to)
                decimals: 0
                skipFirstNvalidationCalls: 0
            }
            onApplyBtnClicked: {
                const parsed = parseInt(getText(), 10)
                root.applyValue(isNaN(parsed) ? root.value : parsed)
            }
            onCancelBtnClicked: contentText = String(root.value)
        }
        GenericKeyboardButton {
            id: plus
            objectName: "stepperPlus"
            text: "+"
            enabled: root.value < root.to
            opacity: enabled ? 1.0 : 0.35
            autoRepeat: true
            autoRepeatDelay: root.longPressDelay
            autoRepeatInterval: root.longPressInterval
            onPressed: root.applyValue(root.value + root.stepSize)
        }
    }
    onValueChanged: valueField.contentText = String(value)
}
