.pragma library

// How a text from storage, a sensor, a file or a client is drawn: as plain text (the Text items
// take Text.PlainText), in its stored order. A direction control (embedding, override, isolate,
// mark) would turn the text or what stands around it, so each is drawn as its code point.
var directionControls = /[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/g

function codePoint(control) {
    return "[U+" + control.charCodeAt(0).toString(16).toUpperCase().padStart(4, "0") + "]"
}

// The value as drawn: cut to at most longest UTF-16 units (0: never) with "…" as the last where
// it was cut, a surrogate pair kept whole.
function shown(value, longest) {
    var text = value === undefined || value === null ? "" : String(value)
    if (longest > 0 && text.length > longest) {
        var end = longest - 1
        var last = text.charCodeAt(end - 1)
        if (last >= 0xD800 && last <= 0xDBFF) --end
        text = text.substring(0, end) + "\u2026"
    }
    return text.replace(directionControls, codePoint)
}

// The value as shown, set apart so that it keeps its own direction inside a composed line
// ("12 - item - event") and the words beside it keep theirs.
function isolated(value, longest) {
    return "\u2068" + shown(value, longest) + "\u2069"
}
