import QtQml 2.15

// One tab of GenericConfigurableMenu; an empty permission is always allowed.
QtObject {
    property string controlName: ""
    property url source
    property string permission: ""
    property bool enabled: true
    property bool tabEnabled: true
}
