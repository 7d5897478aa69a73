import QtQml 2.15

// The product's pages in the device settings menu, after the core's own.
QtObject {
    readonly property int count: 1
    function get(index) {
        switch (index) {
        case 0:
            return { "controlName": qsTr("T_Miscellaneous", "btntab#Miscellaneous"),
                     "componentFileName": "qrc:/tessaro/qml/Settings/subView/MiscSettings.qml" }
        }
        return null
    }
}
