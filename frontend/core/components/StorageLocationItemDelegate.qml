import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0

// Row of the storage choice; with multiple choice a check box.
ItemDelegate {
    id: root
    property bool isMultiSelect: false
    property bool isChecked: false
    signal checkedChanged(bool isChecked)
    height: 70
    font.family: AppStyle.componentFontFamily
    font.pixelSize: AppStyle.componentPixelSizeStd
    indicator: GenericCheckBox {
        visible: root.isMultiSelect
        x: root.width - width - 20
        anchors.verticalCenter: parent.verticalCenter
        checked: root.isChecked
        // The box shows the choice as the list holds it, also when a tap is refused.
        onToggled: {
            root.checkedChanged(checked)
            checked = Qt.binding(function() { return root.isChecked })
        }
    }
}
