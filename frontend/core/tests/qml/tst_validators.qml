import QtQuick 2.15
import QtTest 1.15
import QtCustom 1.0

// A decimal field refuses keystrokes its validator rejects.
Item {
    width: 400
    height: 100

    TextInput {
        id: input
        width: 300
        height: 40
        focus: true
        validator: DoubleTypeValidator { bottom: 0; top: 14; decimals: 3 }
    }

    TestCase {
        name: "DoubleTypeValidator"
        when: windowShown

        function test_refusesKeystrokes() {
            input.forceActiveFocus()
            input.text = ""
            keyClick(Qt.Key_1)
            compare(input.text, "1")
            keyClick(Qt.Key_5)
            compare(input.text, "1", "15 is out of range")
            keyClick(Qt.Key_Period)
            compare(input.text, "1.000")
            keyClick(Qt.Key_Minus)
            compare(input.text, "1.000")
        }
    }
}
