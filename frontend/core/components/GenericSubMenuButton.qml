import QtQuick 2.15
import korvane.standard.style 1.0

// Tab button of the vertical tab bars.
GenericButton {
    textColor: AppStyle.componentTextColor
}
