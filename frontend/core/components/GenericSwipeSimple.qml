import QtQuick 2.15

// Plain arrow button of a swipe view.
GenericSwipeButton {
}
