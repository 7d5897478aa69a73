import QtQuick 2.15
import "PlainText.js" as PlainText

// A text from storage, a sensor, a file or a client: drawn as plain text in its stored order, so
// that markup, entities and names in it are shown as written and nothing they name is loaded.
// It is cut to longestShown before it is laid out, so that a text of megabytes costs no more
// than a short one. Font and colour are the caller's, as for any Text.
Text {
    property var storedText: ""
    property int longestShown: 500

    text: PlainText.shown(storedText, longestShown)
    textFormat: Text.PlainText
}
