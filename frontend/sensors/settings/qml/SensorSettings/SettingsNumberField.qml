import QtQuick 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// A numeric field between minimum and maximum with the given decimals, showing the stored value.
// Every edit and every change of the validator's verdict reports the typed number.
GenericFormInputTextField_oneLine {
    id: root

    property real storedValue: 0
    property int decimals: 0
    property string minimum: "0"
    property string maximum: "0"

    signal edited(real value, bool inputError, bool differs)

    function report() {
        const value = Number(getText())
        edited(value, hasValidationError, value !== storedValue)
    }

    isNumericField: true
    maxLength: 5
    validator: NumberRangeValidator { min: root.minimum; max: root.maximum; decimals: root.decimals }
    contentText: Number(storedValue).toFixed(decimals)
    onTextChanged: report()
    onHasValidationErrorChanged: report()
}
