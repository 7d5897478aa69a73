import QtQuick 2.15

// Eye icon of a password field: touching it toggles between shown and hidden.
Image {
    id: root
    property bool isEyeOpen: false
    signal eyeOpenClicked()
    signal eyeCloseClicked()

    width: 32
    height: 32
    fillMode: Image.PreserveAspectFit
    source: isEyeOpen ? "qrc:/core/assets/images/PW/eye_open.svg" : "qrc:/core/assets/images/PW/eye_close.svg"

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
