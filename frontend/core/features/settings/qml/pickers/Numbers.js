.pragma library
// Two-digit texts from `first` to `last`.
function range(first, last) {
    const texts = []
    for (let i = first; i <= last; ++i) texts.push(i < 10 ? "0" + i : String(i))
    return texts
}
function daysIn(month, year) { return new Date(year, month + 1, 0).getDate() }
