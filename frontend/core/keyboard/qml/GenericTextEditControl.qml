import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import VKeyBoardKeyEnumClass 1.0
import korvane.standard.style 1.0

// The modal text-entry popup: title, subtitle, a one-line text box with Apply and Cancel and the
// on-screen keyboard below. Apply hands the edited text back through applyButtonClicked.
Popup {
    id: root

    property Item currentTarget: null
    property string currentTitle: "placeholder"
    property string currentContentTitle: "placeholder"
    property bool isPasswordField: false
    property bool isNumericKeyboard: false
    property int charLimit: AppStyle.textEditControlCharLimit
    property alias inputMask: textInput.inputMask
    property bool hasValidationError: false
    // A key typed since the popup opened: a text given at its limit is not said to have reached it.
    property bool keyTyped: false
    property string validationErrorMessage: ""
    property alias textInputBox: textInput
    property var genericKeyboard: null
    property bool eyeOpenIconStatusPopup: false
    property var eyeIcon: null

    signal applyButtonClicked(string inputText, int cursorPosition, bool eyeButtonState)
    signal cancelButtonClicked(bool eyeButtonState)

    readonly property var textEdit: CoreControllers.textEdit
    readonly property var keyEmitter: CoreControllers.keyEmitter

    parent: Overlay.overlay
    x: 0
    y: 0
    width: AppStyle.textEditControlWidth
    height: AppStyle.textEditControlHeight
    modal: true
    dim: false
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "#ffffff"; border.color: "#ffffff" }

    // A swipe on the open keyboard moves no drawer.
    property var heldBoard: null
    onOpened: {
        const board = typeof dashboard !== "undefined" ? dashboard : null
        if (board && board.holdDrag && !heldBoard) {
            heldBoard = board
            board.holdDrag(true)
        }
    }
    onClosed: {
        if (heldBoard) heldBoard.holdDrag(false)
        heldBoard = null
    }
    Component.onDestruction: if (heldBoard) heldBoard.holdDrag(false)

    function openTextEdit(target, controlTitle, contentTitle, defaultText, inputMask, validator,
                          validationMessage, isPasswordField, isNumericKeyboard) {
        textInput.validator = null
        textInput.clear()
        textInput.insert(0, defaultText === undefined ? "" : defaultText)
        root.keyTyped = false
        textInput.inputMask = inputMask === undefined ? "" : inputMask
        root.charLimit = target.maximumLength
        textInput.validator = validator === undefined ? null : validator
        textInput.cursorPosition = target.cursorPosition
        textInput.maximumLength = target.maximumLength
        root.isNumericKeyboard = isNumericKeyboard === true
        root.currentTarget = target
        root.currentTitle = controlTitle
        root.currentContentTitle = contentTitle
        root.isPasswordField = isPasswordField === true
        textEdit.setSpacebarSize(170)
        textEdit.setKeyAssetCharMap(0)
        textEdit.setFourthRowSize(10)
        keyEmitter.sendShiftKeySignalFromQmlToCpp(KeyEnums.VKeyboardKey_AbcAndSym)
        root.open()
        textInput.forceActiveFocus()
        // Password fields start masked at every opening, whatever the eye showed before.
        textInput.echoMode = root.isPasswordField ? TextInput.Password : TextInput.Normal
        eyeOpenIconStatusPopup = false
        if (root.isPasswordField) {
            removeEyeIcon()
            createEyeIcon()
        }
    }

    function applyTextEdit() {
        applyButtonClicked(textInput.text, textInput.cursorPosition, eyeOpenIconStatusPopup)
        if (isPasswordField)
            removeEyeIcon()
        close()
    }

    function cancelTextEdit() {
        cancelButtonClicked(eyeOpenIconStatusPopup)
        if (isPasswordField)
            removeEyeIcon()
        textEdit.setKeyAssetCharMap(0)
        close()
    }

    function removeEyeIcon() {
        if (eyeIcon) {
            eyeIcon.destroy()
            eyeIcon = null
        }
    }

    function showPassword(shown) {
        textInput.echoMode = shown ? TextInput.Normal : TextInput.Password
        eyeOpenIconStatusPopup = shown
    }

    function createEyeIcon() {
        const component = Qt.createComponent("qrc:/core/components/EyeOpenCloseIcon.qml")
        if (component.status !== Component.Ready) {
            console.log("Component not ready:", component.errorString())
            return
        }
        eyeIcon = component.createObject(textField, {"isEyeOpen": false})
        if (!eyeIcon)
            return
        eyeIcon.anchors.right = textField.right
        eyeIcon.anchors.rightMargin = 50
        eyeIcon.anchors.top = textField.top
        eyeIcon.anchors.topMargin = 16
        eyeIcon.eyeCloseClicked.connect(function() { showPassword(true) })
        eyeIcon.eyeOpenClicked.connect(function() { showPassword(false) })
    }

    function createKeyboard() {
        const component = Qt.createComponent("qrc:/core/components/GenericKeyboard.qml")
        if (component.status !== Component.Ready) {
            console.log("Component not ready:", component.errorString())
            return
        }
        const numeric = root.isNumericKeyboard
        const keyboard = component.createObject(content, {
            "isNumericKeyboard": numeric,
            "keyCharMap": numeric ? textEdit.numkeyCharMap : textEdit.keyCharMap,
            "keyAssetMap": numeric ? textEdit.numkeyAssetMap : textEdit.keyAssetMap,
            "fourthRowSize": textEdit.fourthRowSize,
            "spacebarSize": textEdit.spacebarSize,
            "keyboardMode": textEdit.keyboardMode,
            "shiftState": textEdit.shiftState
        })
        if (!keyboard) {
            console.log("Error creating object")
            return
        }
        keyboard.keyboardMode = Qt.binding(function() { return textEdit.keyboardMode })
        keyboard.shiftState = Qt.binding(function() { return textEdit.shiftState })
        keyboard.keyCharMap = Qt.binding(function() { return numeric ? textEdit.numkeyCharMap : textEdit.keyCharMap })
        keyboard.keyAssetMap = Qt.binding(function() { return numeric ? textEdit.numkeyAssetMap : textEdit.keyAssetMap })
        keyboard.virtualKeyboardKeyPressed.connect(function(k) { keyEmitter.keyPressed(textInput, k) })
        keyboard.virtualKeyboardKeyReleased.connect(function() { keyEmitter.keyReleased(textInput) })
        keyboard.keyAssetCharMapChanged.connect(function(v) {
            console.log("genericKeyboard.keyAssetCharMapChanged", v)
            textEdit.setKeyAssetCharMap(v)
        })
        keyboard.shiftKeySignalFromQmlToCpp.connect(function(k) {
            console.log("genericKeyboard.shiftKeySignalFromQmlToCpp", k)
            keyEmitter.sendShiftKeySignalFromQmlToCpp(k)
        })
        genericKeyboard = keyboard
    }

    onVisibleChanged: {
        if (visible) {
            createKeyboard()
        } else if (genericKeyboard) {
            genericKeyboard.destroy()
            genericKeyboard = null
        }
    }
    onActiveFocusChanged: textInput.forceActiveFocus()

    contentItem: Item {
        id: content

        Text {
            id: title
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: AppStyle.textEditControlContentTitleMargin
            anchors.rightMargin: AppStyle.textEditControlRightMargin
            height: AppStyle.textEditControlTitleHeight
            text: root.currentTitle
            font.bold: true
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Text {
            id: subtitle
            anchors.top: title.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: AppStyle.textEditControlContentTitleMargin
            anchors.rightMargin: AppStyle.textEditControlRightMargin
            height: AppStyle.textEditControlContentTitleHeight
            text: root.currentContentTitle
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
            color: AppStyle.componentTextColor
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Item {
            id: entryRow
            anchors.top: subtitle.bottom
            anchors.topMargin: AppStyle.textEditControlContentTextEditTopMargin
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: AppStyle.textEditControlContentTextEditLeftMargin
            anchors.rightMargin: AppStyle.textEditControlRightMargin
            height: AppStyle.textEditControlContentTextEditeHeight
            readonly property real gap: Math.max(0, (width - textField.width - applyButton.width - cancelButton.width) / 2)

            Rectangle {
                id: textField
                width: AppStyle.textEditControlContentTextEditWidth
                height: AppStyle.textEditControlContentTextEditeHeight
                color: "#ffffff"
                opacity: enabled ? 1.0 : 0.3

                TextInput {
                    id: textInput
                    anchors.left: parent.left
                    anchors.top: parent.top
                    height: parent.height
                    width: parent.width - (root.isPasswordField ? 60 : 0)
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeStd
                    color: AppStyle.componentTextColor
                    clip: true
                    autoScroll: true
                    verticalAlignment: TextInput.AlignVCenter
                    passwordCharacter: "*"
                    maximumLength: root.charLimit

                    Keys.onPressed: {
                        root.keyTyped = true
                        event.accepted = false
                    }
                    Keys.onEscapePressed: root.cancelTextEdit()
                    // Applies only what the field's validator accepts.
                    Keys.onReturnPressed: if (acceptableInput) root.applyTextEdit()
                    Keys.onEnterPressed: if (acceptableInput) root.applyTextEdit()
                    Keys.onTabPressed: {}
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: AppStyle.textEditControlContentTextLineHeight
                    color: AppStyle.componentActiveColor
                }
            }

            GenericSubViewFooterHighlightableButton {
                id: applyButton
                anchors.left: textField.right
                anchors.leftMargin: entryRow.gap
                anchors.verticalCenter: textField.verticalCenter
                isHighLighted: true
                enabled: !root.hasValidationError
                text: qsTr("T_Apply", "btnbar#Apply") + (typeof mytrans !== "undefined" && mytrans ? mytrans.emptystring : "")
                onClicked: root.applyTextEdit()
            }

            GenericSubViewFooterHighlightableButton {
                id: cancelButton
                anchors.left: applyButton.right
                anchors.leftMargin: entryRow.gap
                anchors.verticalCenter: textField.verticalCenter
                isHighLighted: false
                text: qsTr("T_Cancel", "btnbar#Cancel") + (typeof mytrans !== "undefined" && mytrans ? mytrans.emptystring : "")
                onClicked: root.cancelTextEdit()
            }
        }

        Text {
            id: errorLine
            anchors.top: entryRow.bottom
            anchors.left: parent.left
            anchors.leftMargin: 10
            visible: root.hasValidationError
            text: root.validationErrorMessage
            color: AppStyle.componentErrorColor
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
        }
        // A field at its limit takes no more characters: said, so none goes missing unseen.
        Text {
            objectName: "charLimitLine"
            anchors.top: entryRow.bottom
            anchors.left: parent.left
            anchors.leftMargin: 10
            visible: !root.hasValidationError && root.charLimit > 0 && root.charLimit < 32767
                     && root.keyTyped && textInput.length >= root.charLimit
            text: qsTr("T_Character_limit_VAR1_reached", "The limit of %1 characters is reached.").arg(root.charLimit)
            color: AppStyle.componentErrorColor
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeSmall
        }
    }
}
