import QtQuick 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/components/PlainText.js" as PlainText

// One audit-trail entry's detail pairs.
BaseView {
    id: root
    objectName: "detailsScreenView"

    property var mainStackView: null
    property string auditTrailID: ""
    property string auditTrailItem: ""
    property string auditTrailEvent: ""
    property string auditTrailDate: ""
    property string auditTrailUser: ""
    property string auditTrailComment: ""
    property var auditTrailResult: []
    property var exportHandler: null
    readonly property bool canExport: !!exportHandler && typeof exportHandler.handleDetailsExport === "function"
    property var pairs: []
    property alias exportButton: exportBtn

    function back() {
        if (!mainStackView) return
        if (mainStackView.depth > 1) mainStackView.pop()
        else mainStackView.clear()
    }

    function exportEntry() {
        exportHandler.handleDetailsExport(mainStackView, {
            "id": auditTrailID, "date": auditTrailDate, "user": auditTrailUser, "item": auditTrailItem,
            "event": auditTrailEvent, "comment": auditTrailComment,
            "details": pairs.map(function(p) { return {"name": p.name, "value": p.value} }), "changes": []
        })
    }

    Component.onCompleted: {
        const list = []
        const source = auditTrailResult || []
        for (let i = 0; i < source.length; ++i)
            list.push({"name": String(source[i].name), "value": String(source[i].value)})
        pairs = list
    }

    Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
    SubViewHeader {
        id: header
        objectName: "detailsHeader"
        width: parent.width
        headerText.text: PlainText.isolated(root.auditTrailID, 0) + " - " + PlainText.isolated(root.auditTrailItem, 500)
                         + " - " + PlainText.isolated(root.auditTrailEvent, 500)
    }
    ListView {
        objectName: "detailsList"
        anchors.top: header.bottom
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        model: root.pairs
        // A long value (a reason, a marked user) wraps onto as many lines as it needs.
        delegate: Row {
            x: 20
            height: Math.max(50, valueText.implicitHeight + 10)
            spacing: 20
            SingleLineText {
                width: 400
                fullText: modelData.name
            }
            StoredText {
                id: valueText
                objectName: "detailValue" + index
                width: 520
                wrapMode: Text.Wrap
                longestShown: 2000
                storedText: modelData.value
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
        }
    }
    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        spacing: 20
        GenericSubViewFooterHighlightableButton {
            objectName: "backButton"
            isHighLighted: true
            text: qsTr("T_Back", "Back")
            onClicked: root.back()
        }
        GenericSubViewFooterHighlightableButton {
            id: exportBtn
            objectName: "exportButton"
            visible: root.canExport
            text: qsTr("T_Export", "Export")
            onClicked: root.exportEntry()
        }
    }
}
