import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0

// Page with a vertical tab bar from a list model (entries with "name", "source" and
// "permission") and a content loader; starts at selectedIndex, skipping entries not permitted. A
// tab not permitted says which permission is missing instead of loading its page.
BaseView {
    id: root
    property var verticalBarModel: []
    property int selectedIndex: 0
    property string subMenu: ""
    property bool enableListItem: true
    property int visibleItemCount: 7
    property int itemHeight: 80
    property alias contentLoader: content
    property var mainStackView: null
    property alias infoPopup: info

    function entry(index) {
        return verticalBarModel.get ? verticalBarModel.get(index) : verticalBarModel[index]
    }
    function entryCount() {
        return verticalBarModel.count !== undefined ? verticalBarModel.count : verticalBarModel.length
    }
    function isPermitted(item) {
        if (!item.permission)
            return true
        const session = CoreControllers.sessionManager
        return session ? session.checkPermission(item.permission) === true : false
    }
    function loadComponent(index) {
        const item = entry(index)
        if (!item)
            return
        if (!isPermitted(item)) {
            info.message = qsTr("T_You_do_not_have_access_permission_", "You do not have access permission.") + "\n"
                      + qsTr("T_Missing_permission_", "Missing permission:") + " " + item.permission
            info.open()
            return
        }
        selectedIndex = index
        content.source = item.source
    }
    function actionButtonClicked() {
        const source = content.source
        content.source = ""
        content.source = source
    }

    Component.onCompleted: {
        for (let i = selectedIndex; i < entryCount(); ++i) {
            if (isPermitted(entry(i))) {
                loadComponent(i)
                break
            }
        }
    }

    ListView {
        id: tabs
        width: 300
        height: root.itemHeight * root.visibleItemCount
        model: root.verticalBarModel
        interactive: count > root.visibleItemCount
        delegate: GenericTabButton {
            width: tabs.width
            height: root.itemHeight
            text: model.name !== undefined ? model.name : modelData.name
            isSelected: index === root.selectedIndex
            enabled: root.enableListItem
            onClicked: root.loadComponent(index)
        }
    }
    Loader {
        id: content
        anchors.left: tabs.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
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
