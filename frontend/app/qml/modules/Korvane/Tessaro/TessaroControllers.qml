pragma Singleton
import QtQuick 2.15
import Korvane.Tessaro 1.0 as TessaroModule

// Read-only view of the product registry for documents that import this folder.
QtObject {
    readonly property var misc: TessaroModule.TessaroControllers.miscSettings
    readonly property var methodEditor: TessaroModule.TessaroControllers.methodEditor
}
