import QtQuick 2.15

// Eye icon of a password field: touching it toggles between shown and hidden.
Image {
    id: root
    property bool isEyeOpen: false
    property url passwdShowIcon: "qrc:/core/assets/images/PW/eye_open.svg"
    property url passwdHideIcon: "qrc:/core/assets/images/PW/eye_close.svg"
    signal eyeOpenClicked()
    signal eyeCloseClicked()

    width: 32
    height: 32
    fillMode: Image.PreserveAspectFit
    source: isEyeOpen ? passwdShowIcon : passwdHideIcon

    MouseArea {
        anchors.fill: parent
        onClicked: {
            root.isEyeOpen = !root.isEyeOpen
            if (root.isEyeOpen)
                root.eyeCloseClicked()
            else
                root.eyeOpenClicked()
        }
    }
}
