.pragma library
// One air-pressure poll for the whole interface: the first live oxygen card starts it, the last
// one to go stops it; cards of other types never touch it.
var users = 0

function acquire(controller) {
    if (!controller) return
    if (users++ === 0) controller.startPolling()
}

function release(controller) {
    if (!controller || users === 0) return
    if (--users === 0) controller.stopPolling()
}
