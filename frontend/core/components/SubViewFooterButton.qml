import QtQuick 2.15
import korvane.standard.style 1.0

// Footer button.
GenericSubViewFooterHighlightableButton {
    property color textColor: AppStyle.genericButtonTextColor
}
