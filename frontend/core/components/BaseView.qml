import QtQuick 2.15
import QtQuick.Controls 2.15

// Root of every full view: knows its parent view, the navigation component showing it and its
// active child. A finished child calls iamDone on its parent.
Item {
    id: root
    property string givenName: ""
    property var parentViewRef: null
    property var navigationCompRef: null
    property var childViewRef: null
    property var iamDoneImpl: null
    property var closeViewImpl: null

    function iamDone(childView) {
        if (iamDoneImpl) {
            iamDoneImpl(childView)
            return
        }
        childViewRef = null
        if (!navigationCompRef)
            return
        if (navigationCompRef.depth > 1)
            navigationCompRef.pop()
        else
            navigationCompRef.clear()
    }

    function closeView() {
        if (closeViewImpl) {
            closeViewImpl()
        } else if (childViewRef) {
            childViewRef.closeView()
        } else if (parentViewRef) {
            parentViewRef.iamDone(root)
        }
    }

    // Keeps touches from reaching the views below.
    MouseArea {
        anchors.fill: parent
        z: -1
    }
}
