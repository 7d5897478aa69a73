import QtQuick 2.15

// Right arrow of a swipe view.
GenericSwipeButton {
    iconPath: "qrc:/core/assets/images/arrow_right.svg"
}
