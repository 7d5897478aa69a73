import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "qrc:/core/components"
import "../qmlsupport"

// Pictures of the kit's controls and of the open text-edit popup.
Item {
    id: window
    width: 1024
    height: 600

    Rectangle { anchors.fill: parent; color: "#ffffff" }

    Column {
        id: gallery
        x: 20
        y: 20
        spacing: 14
        GenericFormInputTextField { id: field; title: "Sample ID"; viewName: "Sample"; titleView: "Sample ID of the next result"; contentText: "Lake 7"; maxLength: 30 }
        GenericStepperInput { captionText: "Interval"; from: 1; to: 60; value: 5 }
        GenericSelectionControl { captionText: "Unit"; dataModel: ["mg/L", "µS/cm", "%"]; selectedItemIndex: 1 }
        Row {
            spacing: 20
            GenericButtonSwitch { state: true }
            GenericCheckBox { text: "Export CSV"; checked: true }
            GenericCricularProgress { width: 100; height: 100; currentValue: 65 }
            GenericSubViewFooterWithApplyCancelBtns {}
        }
        KeyValueText { keyText: "Sensor"; valueText: "pH-1 a/b" }
    }
    // Menu tiles with German captions, one of them longer than the others.
    Row {
        id: tiles
        visible: false
        x: 20
        y: 380
        spacing: 20
        GenericGridItem { id: oneLine; iconPath: "qrc:/core/assets/images/SystemSlider/communication.svg"; text: "Kommunikation" }
        GenericGridItem { id: twoLines; iconPath: "qrc:/core/assets/images/SystemSlider/data_transfer.svg"; text: "Datenimport/-export" }
        GenericGridItem { iconPath: "qrc:/core/assets/images/SystemSlider/service.svg"; text: "Service" }
    }

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "Gallery"
        when: windowShown

        function save(name, expected) { pictures.shot(window, name, expected) }

        function test_controls() {
            waitForRendering(gallery)
            save("gallery", { "texts": ["Sample ID", "Lake 7", "\u00B5S/cm  \u00BB", "Export CSV", "65%"] })
        }

        // A longer caption keeps its icon and its first line level with the other tiles'.
        function test_gridTilesLevel() {
            gallery.visible = false
            tiles.visible = true
            try {
                waitForRendering(tiles)
                save("grid-tiles", { "texts": ["Kommunikation", "Datenimport/-export", "Service"] })
                const icon = function(tile) { return tile.children[0].children[0].mapToItem(tiles, 0, 0).y }
                const caption = function(tile) { return tile.children[0].children[1].mapToItem(tiles, 0, 0).y }
                compare(icon(twoLines), icon(oneLine))
                compare(caption(twoLines), caption(oneLine))
            } finally {
                tiles.visible = false
                gallery.visible = true
            }
        }

        function test_openPopup() {
            mouseClick(field, 100, 60)
            tryCompare(field.textEditPopup, "opened", true)
            waitForRendering(window)
            save("text-edit-popup", { "texts": ["Sample ID of the next result", "q", "m"] })
            field.textEditPopup.cancelTextEdit()
        }
    }
}
