import QtQuick 2.15
import QtQuick.Controls 2.15
import VKeyBoardKeyEnumClass 1.0
import korvane.standard.style 1.0

// The on-screen keyboard: four rows of letters or symbols, or the numeric pad. Reports every key
// touch as a key code and asks for the next map set on Shift and the mode key.
Item {
    id: keyboard

    property bool isNumericKeyboard: false
    property var keyCharMap: ({})
    property var keyAssetMap: ({})
    property int fourthRowSize: 10
    property int spacebarSize: 170
    property string keyboardMode: "sym"
    property string shiftState: "capsShift"

    signal textUpdate(int keyValue)
    signal virtualKeyboardKeyPressed(int keyChar)
    signal virtualKeyboardKeyReleased()
    signal keyAssetCharMapChanged(int value)
    signal shiftKeySignalFromQmlToCpp(int key)

    readonly property int shiftKey: 16777248
    readonly property int spaceKey: 32
    readonly property string padBackspace: "\u2190"

    anchors.top: parent ? parent.top : undefined
    anchors.topMargin: 205
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    height: isNumericKeyboard ? padColumn.height : lettersColumn.height

    function getCharForIndex(index) {
        if (index < 0 || keyCharMap === undefined || keyCharMap[String(index)] === undefined)
            return -1
        return keyCharMap[String(index)]
    }

    function getAssetForIndex(index) {
        if (index < 0 || keyAssetMap === undefined || keyAssetMap[String(index)] === undefined)
            return ""
        return keyAssetMap[String(index)]
    }

    function transition(space, fourth, mapSet) {
        spacebarSize = space
        fourthRowSize = fourth
        keyAssetCharMapChanged(mapSet)
    }

    function shiftKeyPressed() {
        if (keyboardMode === "sym")
            transition(170, 10, shiftState === "capsShift" ? 1 : 0)
        else
            transition(440, 7, shiftState === "capsShift" ? 3 : 2)
    }

    function abcAndSymKeyPressed() {
        if (keyboardMode === "sym")
            transition(440, 7, 2)
        else
            transition(170, 10, 0)
    }

    onTextUpdate: {
        // The key click, where the application has a sound player.
        if (typeof _productSoundPlayer !== "undefined" && _productSoundPlayer)
            _productSoundPlayer.keyPressed()
        if (keyValue === shiftKey) {
            shiftKeyPressed()
            virtualKeyboardKeyPressed(keyValue)
        } else if (keyValue === KeyEnums.VKeyboardKey_AbcAndSym) {
            abcAndSymKeyPressed()
            shiftKeySignalFromQmlToCpp(keyValue)
        } else {
            virtualKeyboardKeyPressed(keyValue)
            if (shiftState === "smallShift") {
                if (keyboardMode === "sym")
                    transition(170, 10, 0)
                else
                    transition(440, 7, 2)
                shiftKeySignalFromQmlToCpp(keyValue)
            }
        }
    }

    // One key of the letters/symbols keyboard.
    component LetterKey: Button {
        id: key
        property int position: 0
        property bool fourthRow: false
        property bool debouncing: false
        readonly property string asset: keyboard.getAssetForIndex(position)
        readonly property int code: keyboard.getCharForIndex(position)
        readonly property bool isImage: asset.indexOf("img") >= 0
        readonly property bool isBackspace: asset.indexOf("backspace_img") >= 0
        readonly property bool isModeKey: asset.indexOf("special_characters_img") >= 0 || asset.indexOf("abc_img") >= 0

        width: fourthRow && code === keyboard.spaceKey ? keyboard.spacebarSize : 80
        height: 80
        autoRepeat: isBackspace
        autoRepeatDelay: 500
        autoRepeatInterval: 100
        text: isImage ? "" : asset
        font.family: AppStyle.componentFontFamily
        font.pixelSize: fourthRow && asset.length > 2 ? 40 : 48
        state: debouncing ? "highlighted" : ""
        states: State { name: "highlighted" }

        contentItem: Item {
            Image {
                anchors.centerIn: parent
                visible: key.isImage
                source: key.isImage ? key.asset : ""
                sourceSize.width: key.fourthRow && key.code === keyboard.spaceKey ? keyboard.spacebarSize : 60
                sourceSize.height: 60
            }
            Text {
                objectName: "keyLabel"
                anchors.fill: parent
                visible: !key.isImage
                // A doubled ampersand is a label's escaped one and shows as one.
                text: key.text.replace(/&&/g, "&")
                font: key.font
                textFormat: Text.PlainText
                color: AppStyle.componentTextColor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        background: Rectangle {
            radius: 4
            border.width: 1
            border.color: "#F2F3F5"
            color: key.debouncing ? "#500085AD" : (key.fourthRow && key.isModeKey ? "#007DA3" : "#F2F3F5")
            Behavior on color { ColorAnimation { duration: 100 } }
        }
        Timer {
            id: debounceTimer
            interval: AppStyle.debounceTimeout
            onTriggered: key.debouncing = false
        }
        onPressed: {
            keyboard.textUpdate(code)
            if (!debouncing) {
                debouncing = true
                debounceTimer.start()
            }
        }
        onReleased: {
            if (fourthRow || !isBackspace)
                keyboard.virtualKeyboardKeyReleased()
        }
    }

    Column {
        id: lettersColumn
        visible: !keyboard.isNumericKeyboard
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5
        Repeater {
            model: 3
            Row {
                readonly property int row: index
                spacing: 10
                Repeater {
                    model: 11
                    LetterKey { position: index + 11 * row }
                }
            }
        }
        Row {
            spacing: 10
            Repeater {
                model: keyboard.fourthRowSize
                LetterKey { position: 33 + index; fourthRow: true }
            }
        }
    }

    // One key of the numeric pad.
    component PadKey: GenericKeyboardButton {
        id: padKey
        property int position: 0
        property bool debouncing: false
        readonly property bool isBackspace: text === keyboard.padBackspace
        text: keyboard.getAssetForIndex(position)
        btnAutoRepeat: isBackspace
        btnBackgroundColor: debouncing ? "#500085AD" : "#F2F3F5"
        state: debouncing ? "highlighted" : ""
        states: State { name: "highlighted" }
        Behavior on btnBackgroundColor { ColorAnimation { duration: 100 } }
        Timer {
            id: padDebounceTimer
            interval: AppStyle.debounceTimeout
            onTriggered: padKey.debouncing = false
        }
        onPressed: {
            keyboard.textUpdate(keyboard.getCharForIndex(position))
            if (!debouncing) {
                debouncing = true
                padDebounceTimer.start()
            }
        }
        onReleased: {
            if (position === 12 || !isBackspace)
                keyboard.virtualKeyboardKeyReleased()
        }
    }

    Column {
        id: padColumn
        visible: keyboard.isNumericKeyboard
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5
        Repeater {
            model: 3
            Row {
                readonly property int row: index
                spacing: 10
                Repeater {
                    model: 4
                    PadKey { position: index + 4 * row }
                }
            }
        }
        PadKey {
            position: 12
            width: parent.width
            height: 80
        }
    }
}
