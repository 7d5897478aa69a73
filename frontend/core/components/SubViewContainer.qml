import QtQuick 2.15

// Plain container of a sub-view.
Item {
}
