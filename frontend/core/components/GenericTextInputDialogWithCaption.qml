import QtQuick 2.15

// Caption plus text field.
Row {
    id: root
    property string captionText: ""
    property alias contentText: field.contentText
    property alias isPasswordField: field.isPasswordField
    property alias isNumericField: field.isNumericField
    property alias inputMask: field.inputMask
    signal clicked()
    signal textChanged(string text)
    spacing: 20
    SingleLineText { anchors.verticalCenter: parent.verticalCenter; width: 300; fullText: root.captionText }
    GenericFormInputTextField {
        id: field
        onClicked: root.clicked()
        onTextChanged: root.textChanged(text)
    }
}
