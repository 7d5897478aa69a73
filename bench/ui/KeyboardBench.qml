import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/core/components"

// The scenes of the keyboard benchmark: the kit's popup with a form field, and the bare
// baselines (a TextInput, a Popup holding one TextInput).
Item {
    id: root
    width: 1024
    height: 600

    TextField { id: field; maximumLength: 1000 }
    GenericTextEditControl { id: popup }

    TextInput { id: bareInput; y: 560; width: 400; height: 40 }
    Popup {
        id: barePopup
        width: 600
        height: 100
        TextInput { width: 400; height: 40 }
    }

    function openKit() {
        popup.openTextEdit(field, "Title", "Subtitle", "", "", null, "")
    }
    function closeKit() { popup.cancelTextEdit() }
    function openBare() { barePopup.open() }
    function closeBare() { barePopup.close() }
    function kitText() { return popup.textInputBox.text }
    function clearKit() { popup.textInputBox.text = "" }
    function bareText() { return bareInput.text }
    function clearBare() { bareInput.text = ""; bareInput.forceActiveFocus() }
    function bareInputItem() { return bareInput }

    // Scene position of the keyboard key showing the position.
    function keyCentre(position) {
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
        return key ? key.mapToItem(null, key.width / 2, key.height / 2) : Qt.point(-1, -1)
    }
}
