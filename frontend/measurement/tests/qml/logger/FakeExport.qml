import QtQuick 2.15

// The measurement export as the target view sees it.
QtObject {
    property var calls: []
    signal exportFinished(var qmlRet)
    function note(call) { calls = calls.concat([call]) }
    function exportToLocations(paths, type) { note("export " + paths.join(",") + " " + type) }
    function cancelExport() { note("cancel") }
    function excludeMountPath(path) { note("exclude " + path) }
    function clearExcludedMountPaths() { note("clear") }
}
