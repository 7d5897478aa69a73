.pragma library

// What the settings pages share: leaving the calibration settings page from a sub-view, and the
// one way a list opens that page.

// Pops the stack that shows the settings page when it holds more than one page, else clears it.
function leave(stack) {
    if (!stack)
        return
    if (stack.depth > 1)
        stack.pop()
    else
        stack.clear()
}

// Pushes the calibration settings page of a sensor type onto a stack; options may set
// isLYRCheckSettings or isMethodSettings. Returns the page.
function open(stack, sensorTypeIndex, options) {
    if (!stack)
        return null
    const properties = { "sensorTypeIndex": sensorTypeIndex, "mainStackView": stack }
    for (const key in options || {})
        properties[key] = options[key]
    return stack.push("qrc:/tessaro/qml/Calibration/CalibrationSettings.qml", properties)
}
