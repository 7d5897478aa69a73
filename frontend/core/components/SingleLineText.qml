import QtQuick 2.15

// One elided line of a stored or given text (fullText), drawn as plain text.
StoredText {
    property string fullText

    storedText: fullText
    maximumLineCount: 1
    elide: Text.ElideRight
}
