.pragma library

// Rules the communication views share.

// A path that starts neither with "/" nor with two backslashes is taken as below the share's root.
function normalisedStoragePath(path) {
    if (path === "" || path.startsWith("/") || path.startsWith("\\\\"))
        return path
    return "/" + path
}

// True when any of the named values differs between the two objects.
function differs(initial, current, names) {
    return names.some(function(name) { return initial[name] !== current[name] })
}

// Leaves the page: one step back on the stack, or the whole stack when it is the last page.
function popPage(stack) {
    if (!stack)
        return
    if (stack.depth > 1)
        stack.pop()
    else
        stack.clear()
}
