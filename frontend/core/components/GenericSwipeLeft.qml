import QtQuick 2.15

// Left arrow of a swipe view.
GenericSwipeButton {
    iconPath: "qrc:/core/assets/images/arrow_left.svg"
}
