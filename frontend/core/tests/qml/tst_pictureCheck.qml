import QtQuick 2.15
import QtTest 1.15
import "../qmlsupport"

// The picture tests' checks find the faults of a screen and leave its sound parts alone.
Item {
    id: screen
    width: 300
    height: 200

    PictureCheck { id: pictures; testCase: checks; mayElide: ["A user's very long chosen name"] }

    Text { objectName: "title"; text: "Settings"; font.pixelSize: 20 }
    Text { id: key; y: 30; text: "T_Missing_text"; visible: false }
    Text { id: source; y: 30; text: "btnbar#Apply"; visible: false }
    Text { id: elided; y: 60; width: 80; elide: Text.ElideRight; text: "Geräteeinstellungen"; visible: false }
    Text { id: edge; x: 260; y: 90; text: "pH 10.010"; visible: false }
    Text { id: spill; y: 120; width: 40; text: "Apply anyway"; visible: false }
    Text { id: allowed; y: 120; width: 80; elide: Text.ElideRight; text: "A user's very long chosen name"; visible: false }
    Text { objectName: "hidden"; y: 150; text: "T_Hidden_key"; visible: false }
    Flickable {
        y: 150
        width: 300
        height: 40
        clip: true
        contentWidth: 900
        flickableDirection: Flickable.HorizontalFlick
        Text { x: 250; text: "a column scrolled half out" }
        Text { x: 600; text: "T_Scrolled_out_of_view" }
    }

    TestCase {
        id: checks
        name: "PictureCheck"
        when: windowShown

        function cleanup() {
            for (const item of [key, source, elided, edge, spill, allowed]) item.visible = false
        }

        function test_soundScreenHasNoFaults() {
            compare(pictures.faults(screen, { "title": "Settings", "texts": ["column scrolled"] }), [])
        }

        function test_faults_data() {
            return [
                { tag: "a key", item: key, fault: "shows the key \"T_Missing_text\"" },
                { tag: "an English source", item: source, fault: "shows the key \"btnbar#Apply\"" },
                { tag: "an ellipsis", item: elided, fault: "\"Geräteeinstellungen\" is cut short" },
                { tag: "the window's edge", item: edge, fault: "\"pH 10.010\" runs past the window" },
                { tag: "its own box", item: spill, fault: "\"Apply anyway\" runs past its box" },
            ]
        }
        function test_faults(data) {
            data.item.visible = true
            compare(pictures.faults(screen, {}), [data.fault])
        }

        function test_missingTextsAndLawfulEllipsis() {
            allowed.visible = true
            compare(pictures.faults(screen, { "title": "Setting", "texts": ["Language"] }),
                    ["no title \"Setting\"", "does not show \"Language\""])
        }
    }
}
