import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The audit trail: search, sortable columns, a date range and pages of 100 entries.
BaseView {
    id: root
    objectName: "auditTrailView"

    property var mainStackView: null
    property int startDateInitialOffset: 7
    property var onExportClicked: typeof _auditTrailExportHandler !== "undefined" ? _auditTrailExportHandler : null
    readonly property bool canExportList: typeof onExportClicked === "function"
                                          || (!!onExportClicked && typeof onExportClicked.handleExport === "function")
    readonly property bool noActivFilter: searchField.searchText === "" && !anySorted() && !dateFilter.dateChanged
    property alias searchField: search
    property alias dateFilterPopup: dateFilter
    property alias headerCells: headerRow
    property alias table: list
    property alias countText: count
    property alias nextArrow: next
    property alias previousArrow: previous
    property alias subViewStack: stack

    readonly property var auditTrail: CoreControllers.auditTrail
    readonly property int pageNumber: (auditTrail ? auditTrail.pageNumber : undefined) ?? 1
    readonly property int maxPageNumber: (auditTrail ? auditTrail.maxPageNumber : undefined) ?? 0
    property int resultCount: 0
    // What kept the page from being read; empty while it was read whole.
    readonly property string readFault: (auditTrail ? auditTrail.readFault : undefined) ?? ""
    // Width and role of each column, headers and cells alike.
    readonly property var columns: [[90, "id"], [230, "date"], [200, "user"], [250, "item"],
                                    [250, "event"], [240, "details"], [200, "comment"]]
    readonly property var sortKeys: ["sortId", "sortDate", "sortUser", "sortItem", "sortEvent", "", "sortComment"]

    function cells() {
        const list = []
        for (let i = 0; i < headerRow.children.length; ++i)
            if (headerRow.children[i].objectName.indexOf("header") === 0) list.push(headerRow.children[i])
        return list
    }
    function anySorted() {
        for (const cell of cells()) if (cell.sorted) return true
        return false
    }

    function defaultOptions() {
        return {"startDate": dateFilter.startDateFilter, "endDate": dateFilter.endDateFilter,
                "searchText": search.searchText, "ascSort": false, "sortId": false, "sortDate": false,
                "sortItem": false, "sortEvent": false, "sortComment": false, "sortUser": false}
    }
    function query(options) {
        if (auditTrail) auditTrail.filterListByDate(options)
    }
    function queryWithDefaults() { query(defaultOptions()) }

    function headerTapped(index) {
        const all = cells()
        const cell = all[index]
        const options = defaultOptions()
        if (cell.sorted && cell.sortArrow.rotation === 0) {
            options.ascSort = true
            options[sortKeys[index]] = true
        } else if (cell.sorted) {
            options[sortKeys[index]] = true
        }
        query(options)
        for (let i = 0; i < all.length; ++i)
            if (i !== index) all[i].sorted = false
    }

    function setInitialDates() {
        const today = dateFilter.today()
        const start = new Date(today.getFullYear(), today.getMonth(), today.getDate() - startDateInitialOffset)
        dateFilter.dayStart = start.getDate()
        dateFilter.monthStart = start.getMonth() + 1
        dateFilter.yearStart = start.getFullYear()
        dateFilter.dayEnd = today.getDate()
        dateFilter.monthEnd = today.getMonth() + 1
        dateFilter.yearEnd = today.getFullYear()
    }

    function resetFilter() {
        setInitialDates()
        dateFilter.dateChanged = false
        search.searchText = ""
        for (const cell of cells()) cell.sorted = false
        queryWithDefaults()
    }

    function rowTapped(row) {
        if (!row.opensDetails)
            return
        stack.push("qrc:/core/features/audit_trail/qml/DetailsScreenView.qml",
                   {"mainStackView": stack, "auditTrailID": row.id, "auditTrailItem": row.item,
                    "auditTrailEvent": row.event, "auditTrailDate": row.date, "auditTrailUser": row.user,
                    "auditTrailComment": row.comment, "auditTrailResult": row.detailsModel,
                    "exportHandler": onExportClicked})
    }

    function exportList() {
        if (typeof onExportClicked === "function") onExportClicked(stack)
        else onExportClicked.handleExport(stack)
    }

    function countLine() {
        const p = pageNumber * ((auditTrail ? auditTrail.numberOfResultsPerPage : undefined) ?? 100)
        const n = resultCount
        return (p > n ? n : p) + " / " + n
    }

    function leave() {
        if (parentViewRef) parentViewRef.iamDone(root)
    }

    Component.onCompleted: {
        setInitialDates()
        queryWithDefaults()
    }
    onVisibleChanged: queryWithDefaults()
    // Every query, also the date filter's own, lands here with its count.
    Connections {
        target: root.auditTrail
        function onNewListModelDataChanged() { root.resultCount = root.auditTrail.getMaxNumberOfResults() }
    }

    EmptyTextFieldValidator { id: searchValidator; maxLength: 258; isCheckWhiteSpaceAtStartEnd: true }

    SubViewStack {
        id: stack
        anchors.fill: parent
        initialItem: tablePage
    }

    Item {
        id: tablePage
        Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
        Row {
            id: topRow
            x: 20
            height: 70
            spacing: 20
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("T_Audit_Trail", "Audit Trail")
                font.bold: true
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeBig
                color: AppStyle.componentTextColor
            }
            Row {
                id: search
                objectName: "auditSearch"
                property alias searchText: searchInput.contentText
                property alias input: searchInput
                function search() { if (!searchInput.hasValidationError) root.queryWithDefaults() }
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                GenericFormInputTextField {
                    id: searchInput
                    contentWidth: 380
                    maxLength: 257
                    validator: searchValidator
                    onApplyBtnClicked: search.search()
                }
                GenericInlineIconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    iconSource: "qrc:/core/assets/images/search.svg"
                    onClicked: search.search()
                }
            }
            GenericInlineIconButton {
                objectName: "resetFilterButton"
                anchors.verticalCenter: parent.verticalCenter
                // Shown only while a filter is active: a tap then clears it.
                isHide: root.noActivFilter
                iconSource: "qrc:/core/assets/images/reset_filter.svg"
                onClicked: root.resetFilter()
            }
            GenericInlineIconButton {
                objectName: "calendarButton"
                anchors.verticalCenter: parent.verticalCenter
                iconSource: dateFilter.dateChanged ? "qrc:/core/assets/images/filter_date.svg" : "qrc:/core/assets/images/filter_date_grey.svg"
                onClicked: {
                    dateFilter.searchText = search.searchText
                    dateFilter.open()
                }
            }
            GenericInlineIconButton {
                objectName: "exportListButton"
                anchors.verticalCenter: parent.verticalCenter
                isHide: !root.canExportList
                iconSource: "qrc:/core/assets/images/export_audit.svg"
                onClicked: root.exportList()
            }
        }
        Flickable {
            id: sideways
            anchors.top: topRow.bottom
            anchors.bottom: bottomRow.top
            width: parent.width
            contentWidth: headerRow.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: headerRow
                objectName: "headerRow"
                TableHeaderCell { objectName: "headerId"; width: root.columns[0][0]; title.text: qsTr("T_ID_Audit_trail", "ID"); onTapped: root.headerTapped(0) }
                TableHeaderCell { objectName: "headerDate"; width: root.columns[1][0]; title.text: qsTr("T_Date", "Date"); onTapped: root.headerTapped(1) }
                TableHeaderCell { objectName: "headerUser"; width: root.columns[2][0]; title.text: qsTr("T_User", "User"); onTapped: root.headerTapped(2) }
                TableHeaderCell { objectName: "headerItem"; width: root.columns[3][0]; title.text: qsTr("T_Item", "Item"); onTapped: root.headerTapped(3) }
                TableHeaderCell { objectName: "headerEvent"; width: root.columns[4][0]; title.text: qsTr("T_Event", "Event"); onTapped: root.headerTapped(4) }
                TableHeaderCell { objectName: "headerDetails"; width: root.columns[5][0]; tappable: false; markColor: AppStyle.componentBorderColor; title.text: qsTr("T_Details", "Details") }
                TableHeaderCell { objectName: "headerComment"; width: root.columns[6][0]; title.text: qsTr("T_Comment", "Comment"); onTapped: root.headerTapped(6) }
            }
            ListView {
                id: list
                objectName: "auditTable"
                anchors.top: headerRow.bottom
                anchors.bottom: parent.bottom
                width: headerRow.width
                clip: true
                model: root.auditTrail ? root.auditTrail.results : null
                delegate: Rectangle {
                    objectName: "auditRow" + index
                    width: headerRow.width
                    height: 64
                    color: index % 2 ? AppStyle.componentBackgroundColor : "#F2F4F7"
                    readonly property string detailsText: !model.opensDetails || model.details === "" ? "-" : model.details
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: root.columns
                            // A cell wraps between words onto a second line before it is cut; a
                            // word longer than the cell takes a smaller font rather than a break,
                            // and one longer even at the smallest font is broken. The user's cell
                            // (a name with its mark) takes a third line and a smaller font before
                            // it is cut. No text runs beyond its cell.
                            delegate: StoredText {
                                id: cell
                                readonly property bool userCell: modelData[1] === "user"
                                readonly property bool hasOverlongWord: {
                                    const room = width - leftPadding - rightPadding
                                    const words = text.split(/[ \t\n-]+/)
                                    for (let i = 0; i < words.length; ++i)
                                        if (leastFont.advanceWidth(words[i]) > room) return true
                                    return false
                                }
                                objectName: "auditCell_" + modelData[1]
                                width: modelData[0]
                                height: 64
                                clip: true
                                verticalAlignment: Text.AlignVCenter
                                leftPadding: 8
                                rightPadding: 4
                                wrapMode: !userCell && hasOverlongWord ? Text.Wrap : Text.WordWrap
                                maximumLineCount: userCell ? 3 : 2
                                elide: Text.ElideRight
                                fontSizeMode: userCell ? Text.Fit : Text.HorizontalFit
                                minimumPixelSize: userCell ? 14 : AppStyle.componentPixelSize
                                storedText: modelData[1] === "details" ? detailsText : rowModel[modelData[1]]
                                font.family: AppStyle.componentFontFamily
                                font.pixelSize: AppStyle.componentPixelSizeSmall
                                color: AppStyle.componentTextColor
                                FontMetrics {
                                    id: leastFont
                                    font.family: cell.font.family
                                    font.pixelSize: cell.minimumPixelSize
                                }
                            }
                        }
                    }
                    readonly property var rowModel: model
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.rowTapped({"id": model.id, "item": model.item, "event": model.event,
                                                   "date": model.date, "user": model.user, "comment": model.comment,
                                                   "detailsModel": model.detailsModel, "opensDetails": model.opensDetails})
                    }
                }
            }
        }
        Row {
            id: bottomRow
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 11
            height: 60
            spacing: 20
            Image {
                id: previous
                objectName: "previousArrow"
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                visible: root.pageNumber < root.maxPageNumber || root.pageNumber > 1
                readonly property bool active: root.pageNumber > 1
                source: active ? AppStyle.iconPath.iconPageChangeBlue : AppStyle.iconPath.iconPageChangeGray
                MouseArea { anchors.fill: parent; onClicked: if (root.auditTrail) root.auditTrail.goToPreviousPage() }
            }
            Text {
                id: count
                objectName: "countText"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.readFault === ""
                text: root.countLine()
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            StoredText {
                objectName: "readFault"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.readFault !== ""
                width: 640
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                storedText: root.readFault
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentErrorColor
            }
            Image {
                id: next
                objectName: "nextArrow"
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                rotation: 180
                visible: previous.visible
                readonly property bool active: root.pageNumber < root.maxPageNumber
                source: active ? AppStyle.iconPath.iconPageChangeBlue : AppStyle.iconPath.iconPageChangeGray
                MouseArea { anchors.fill: parent; onClicked: if (root.auditTrail) root.auditTrail.goToNextPage() }
            }
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "backButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 11
            isHighLighted: true
            text: qsTr("T_Back", "Back")
            onClicked: root.leave()
        }
    }

    DateFilterPopup { id: dateFilter }
}
