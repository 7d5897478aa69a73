.pragma library
// Leaves a settings page: the page stack returns to the previous view.
function leave(stack) {
    if (!stack) return
    if (stack.depth > 1) stack.pop()
    else stack.clear()
}
function twoDigits(value) { return value < 10 ? "0" + value : String(value) }
// The labels ("value") of a choice list model, in its order.
function labelsOf(model) {
    const labels = []
    if (!model) return labels
    for (let i = 0; i < model.rowCount(); ++i) {
        const entry = model.data(model.index(i, 0))
        labels.push(entry && entry.value !== undefined ? entry.value : "")
    }
    return labels
}
