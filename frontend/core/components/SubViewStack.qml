import QtQuick 2.15
import QtQuick.Controls 2.15

// The stack of sub-views inside a page.
StackView {
    clip: true
}
