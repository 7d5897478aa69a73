import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtCustom 1.0
import Korvane.Core 1.0
import "qrc:/core/components"

// Typing through the text-edit popup into a form field.
Item {
    id: window
    width: 1024
    height: 600

    property string applied: ""
    property int applies: 0
    property int cancels: 0
    property var eyeState: undefined

    TextField {
        id: field
        text: "orig"
        maximumLength: 30
    }

    TextField {
        id: secret
        property bool eyeOpenIconStatus: true
        maximumLength: 30
    }

    GenericFormInputTextField {
        id: formPassword
        y: 100
        isPasswordField: true
        maxLength: 30
    }

    GenericTextEditControl {
        id: popup
        onApplyButtonClicked: { window.applied = inputText; window.applies++; window.eyeState = eyeButtonState }
        onCancelButtonClicked: { window.cancels++; window.eyeState = eyeButtonState }
    }

    UserNameValidator {
        id: userName
        maxLength: 20
        skipFirstNvalidationCalls: 0
    }

    TestCase {
        name: "TextEdit"
        when: windowShown

        function init() {
            window.applied = ""
            window.applies = 0
            window.cancels = 0
            window.eyeState = undefined
        }

        function cleanup() {
            if (popup.visible)
                popup.cancelTextEdit()
            tryCompare(popup, "visible", false)
        }

        // The key of the keyboard showing the position (letters/symbols rows).
        function keyAt(position) {
            function find(item) {
                if (item.position === position && item.fourthRow !== undefined)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = find(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            const key = find(popup.genericKeyboard)
            verify(key, "no key at " + position)
            return key
        }

        function touch(position) {
            const key = keyAt(position)
            mousePress(key)
            // A mode or shift change may rebuild the fourth row under the finger.
            if (key && key.parent)
                mouseRelease(key)
            wait(0)
        }

        function open(text, validator) {
            popup.openTextEdit(field, "Title", "Subtitle", text, "", validator === undefined ? null : validator, "")
            tryCompare(popup, "visible", true)
            verify(popup.genericKeyboard)
        }

        function test_shiftTypesOneCapital() {
            open("")
            touch(33)   // shift
            touch(22)   // a
            touch(39)   // b
            compare(popup.textInputBox.text, "Ab")
            compare(popup.genericKeyboard.shiftState, "capsShift")
            popup.applyTextEdit()
            compare(window.applied, "Ab")
        }

        function test_umlautsOnTheSymbolsKeyboard() {
            open("")
            touch(42)   // mode key
            compare(popup.genericKeyboard.keyboardMode, "abc")
            compare(popup.genericKeyboard.fourthRowSize, 7)
            touch(24)   // ä
            touch(33)   // shift: upper-case umlauts
            touch(25)   // Ö
            touch(26)   // ü
            compare(popup.textInputBox.text, "äÖü")
            touch(39)   // abc
            compare(popup.genericKeyboard.keyboardMode, "sym")
            touch(16)   // y on Qwerty
            compare(popup.textInputBox.text, "äÖüy")
        }

        // The symbols' ampersand key: its label "&&" shows one ampersand and types one.
        function test_ampersandKeyShowsAndTypesOne() {
            open("")
            touch(42)   // mode key
            const key = keyAt(5)
            compare(key.text, "&&")
            compare(findChild(key.contentItem, "keyLabel").text, "&")
            touch(5)
            compare(popup.textInputBox.text, "&")
        }

        function test_microSignTypesTheUnitCharacter() {
            open("")
            touch(42)
            touch(13)   // µ
            compare(popup.textInputBox.text, "\u00B5")
            compare(popup.textInputBox.text + "S/cm", "µS/cm")
        }

        function test_backspaceRepeats() {
            open("abcdefghijklmnop")
            const key = keyAt(10)
            const start = Date.now()
            mousePress(key)
            wait(300)
            if (Date.now() - start < 480)
                compare(popup.textInputBox.text.length, 15, "one character at the press")
            wait(550)
            const held = Date.now() - start
            mouseRelease(key)
            const deleted = 16 - popup.textInputBox.text.length
            // One at the press, one at 500 ms, then one every 100 ms (fewer when the machine is slow).
            verify(deleted >= 2, "deleted " + deleted + " in " + held + " ms")
            verify(deleted <= 2 + Math.floor((held - 500) / 100), "deleted " + deleted + " in " + held + " ms")
        }

        function test_cancelKeepsTheField() {
            open(field.text)
            touch(35)   // x
            compare(popup.textInputBox.text, "origx")
            touch(33)   // shift, then cancel: the next opening shows lower case again
            popup.cancelTextEdit()
            compare(window.cancels, 1)
            compare(window.applies, 0)
            compare(field.text, "orig")
            open("")
            compare(CoreControllers.textEdit.shiftState, "capsShift")
            touch(35)
            compare(popup.textInputBox.text, "x")
        }

        // A shifted keyboard closed with Apply opens on lower case; a rejected default text is shown.
        function test_applyWhileShiftedReopensLowerCase() {
            open("")
            touch(33)   // shift
            compare(CoreControllers.textEdit.shiftState, "smallShift")
            popup.applyTextEdit()
            tryCompare(popup, "visible", false)
            open("John", userName)
            compare(popup.textInputBox.text, "John")
            compare(popup.genericKeyboard.shiftState, "capsShift")
            compare(popup.genericKeyboard.keyAssetMap["22"], "a")
            popup.textInputBox.cursorPosition = 4
            touch(22)
            compare(popup.textInputBox.text, "Johna")
        }

        // Every opening starts masked, also after the text was shown and applied or cancelled;
        // the eye toggles the echo and its state at Apply or Cancel is returned.
        function test_passwordEye() {
            for (const close of ["apply", "cancel"]) {
                popup.openTextEdit(secret, "Title", "Subtitle", "pw", "", null, "", true, false)
                tryCompare(popup, "visible", true)
                verify(popup.eyeIcon)
                verify(!popup.eyeIcon.isEyeOpen)
                compare(popup.textInputBox.echoMode, TextInput.Password)
                mouseClick(popup.eyeIcon)
                compare(popup.textInputBox.echoMode, TextInput.Normal)
                verify(popup.eyeOpenIconStatusPopup)
                if (close === "apply") popup.applyTextEdit()
                else popup.cancelTextEdit()
                compare(window.eyeState, true)
                verify(!popup.eyeIcon)
                // The target's flag says the text was shown; the next opening is masked all the same.
                verify(secret.eyeOpenIconStatus)
                popup.openTextEdit(secret, "Title", "Subtitle", "pw", "", null, "", true, false)
                tryCompare(popup, "visible", true)
                verify(!popup.eyeIcon.isEyeOpen)
                compare(popup.textInputBox.echoMode, TextInput.Password)
                verify(!popup.eyeOpenIconStatusPopup)
                mouseClick(popup.eyeIcon)
                mouseClick(popup.eyeIcon)
                compare(popup.textInputBox.echoMode, TextInput.Password)
                popup.applyTextEdit()
                compare(window.eyeState, false)
            }
        }

        // A form's password field stays masked once its editor closes, even after the eye showed it.
        function test_formPasswordFieldReopensMasked() {
            formPassword.contentText = ""
            mouseClick(formPassword)
            const editor = formPassword.textEditPopup
            tryCompare(editor, "visible", true)
            compare(editor.textInputBox.echoMode, TextInput.Password)
            editor.textInputBox.insert(0, "Secret1")
            mouseClick(editor.eyeIcon)
            compare(editor.textInputBox.echoMode, TextInput.Normal)
            editor.applyTextEdit()
            tryCompare(editor, "visible", false)
            compare(formPassword.contentText, "Secret1")
            compare(formPassword.textInputBox.echoMode, TextInput.Password)
            mouseClick(formPassword)
            tryCompare(editor, "visible", true)
            compare(editor.textInputBox.text, "Secret1")
            compare(editor.textInputBox.echoMode, TextInput.Password)
            verify(!editor.eyeIcon.isEyeOpen)
            editor.cancelTextEdit()
            tryCompare(editor, "visible", false)
        }

        function test_returnRefusedWhileRejected() {
            open("", userName)
            popup.hasValidationError = Qt.binding(function() { return userName.hasError })
            touch(33)
            touch(22)   // A: capital letters are refused
            verify(userName.hasError)
            keyClick(Qt.Key_Return)
            compare(popup.visible, true)
            compare(window.applies, 0)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_C)
            keyClick(Qt.Key_D)
            verify(!userName.hasError)
            keyClick(Qt.Key_Enter)
            compare(window.applies, 1)
            compare(window.applied, "abcd")
            popup.hasValidationError = false
        }

        // The field's limit is said once it is reached; the characters past it stay out.
        function test_limitReachedIsSaid() {
            open("a".repeat(29))
            const line = findChild(popup, "charLimitLine")
            verify(!line.visible)
            touch(35)   // x
            verify(line.visible)
            compare(line.text, "The limit of 30 characters is reached.")
            touch(35)
            compare(popup.textInputBox.text.length, 30)
            keyClick(Qt.Key_Backspace)
            verify(!line.visible)
            popup.cancelTextEdit()
            // A text given at the limit is not said to be at it until a key is typed.
            open("a".repeat(30))
            verify(!line.visible)
            touch(35)
            verify(line.visible)
            compare(popup.textInputBox.text.length, 30)
        }

        function test_keyClickSound() {
            const before = _productSoundPlayer.clicks
            open("")
            touch(22)
            touch(33)
            compare(_productSoundPlayer.clicks, before + 2)
        }

        function test_numericPad() {
            popup.openTextEdit(field, "Title", "Subtitle", "", "", null, "", false, true)
            tryCompare(popup, "visible", true)
            verify(popup.genericKeyboard.isNumericKeyboard)
            compare(popup.genericKeyboard.keyAssetMap["12"], "0")
        }
    }
}
