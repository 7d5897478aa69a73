import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0

// Page with a vertical tab bar of ConfigurableSubMenuItem entries and a content area. A tab's
// page loads only when its permission is held (CoreControllers.sessionManager.checkPermission).
BaseView {
    id: root

    property list<QtObject> submenuItems
    property string subMenu: ""
    property url initialSubMenuSource
    property var mainStackView: null
    property alias subMenuStackView: content
    property int selectedIndex: -1
    property int itemHeight: 80
    property var appendedEntries: []
    readonly property var menuEntries: {
        const entries = []
        for (let i = 0; i < submenuItems.length; ++i)
            entries.push(submenuItems[i])
        return entries.concat(appendedEntries)
    }
    readonly property bool contentLocked: selectedIndex >= 0 && selectedIndex < menuEntries.length
                                          && !menuEntries[selectedIndex].enabled
    property alias infoPopup: info

    function isPermitted(entry) {
        if (!entry.permission)
            return true
        const session = CoreControllers.sessionManager
        return session ? session.checkPermission(entry.permission) === true : false
    }

    function usable(entry) { return isPermitted(entry) && entry.enabled }

    function loadComponent(index) {
        const entry = menuEntries[index]
        if (!entry)
            return
        if (!isPermitted(entry)) {
            info.message = qsTr("T_You_do_not_have_access_permission_", "You do not have access permission.") + "\n"
                      + qsTr("T_Missing_permission_", "Missing permission:") + " " + entry.permission
            info.open()
            return
        }
        if (index === selectedIndex && content.status === Loader.Ready)
            return
        selectedIndex = index
        content.source = entry.source
    }

    function initializeSelection() {
        let start = -1
        for (let i = 0; i < menuEntries.length; ++i) {
            if (String(menuEntries[i].source) === String(initialSubMenuSource) && usable(menuEntries[i])) {
                start = i
                break
            }
        }
        for (let j = 0; start < 0 && j < menuEntries.length; ++j) {
            if (usable(menuEntries[j]))
                start = j
        }
        if (start >= 0)
            loadComponent(start)
    }

    function selectSubMenuBySource(source) {
        for (let i = 0; i < menuEntries.length; ++i) {
            if (String(menuEntries[i].source) === String(source)) {
                if (!usable(menuEntries[i]))
                    return false
                loadComponent(i)
                return true
            }
        }
        return false
    }

    function appendItem(controlName, source, permission) {
        appendedEntries = appendedEntries.concat([{ "controlName": controlName, "source": source,
                                                    "permission": permission, "enabled": true, "tabEnabled": true }])
    }

    Component.onCompleted: initializeSelection()

    Column {
        id: tabs
        width: 300
        StoredText {
            storedText: root.subMenu
            width: tabs.width
            leftPadding: 20
            // A long title shrinks to the tab column instead of being cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: AppStyle.componentPixelSizeSmall
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        Repeater {
            model: root.menuEntries
            GenericTabButton {
                objectName: "tab" + index
                width: tabs.width
                height: root.itemHeight
                text: modelData.controlName
                isSelected: index === root.selectedIndex
                enabled: modelData.enabled && modelData.tabEnabled
                onClicked: root.loadComponent(index)
            }
        }
    }

    Loader {
        id: content
        anchors.left: tabs.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        enabled: !root.contentLocked
        opacity: root.contentLocked ? 0.4 : 1.0
        onLoaded: {
            const page = item
            if ("parentViewRef" in page)
                page.parentViewRef = root
            if ("parentStackView" in page)
                page.parentStackView = content
            if ("mainStackView" in page)
                page.mainStackView = root.mainStackView
        }
    }

    // The missing permission is said until the user taps OK.
    ConfirmationPopup {
        id: info
        objectName: "permissionPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
    }
}
