import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import ExportReportType.enum 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/components/PlainText.js" as PlainText
import "qrc:/core/features/audit_trail/qml"
import "qrc:/core/features/settings/qml/subView"
import "qrc:/tessaro/qml/Calibration"

// The results history of the right-hand drawer: stored measurement or calibration results of a
// date range, a page at a time, filtered, sorted and selected for comments and export.
BaseView {
    id: root
    objectName: "measurementHistoryView"

    readonly property var results: typeof _results !== "undefined" ? _results : null
    readonly property var freeMeas: typeof _freeMeas !== "undefined" ? _freeMeas : null
    readonly property var clock: typeof _setDateTime !== "undefined" ? _setDateTime : null
    readonly property var typeModel: results ? results.historyTypeOfDataModel : null
    // Date, user, method name, sample identifier or serial number; the select box follows.
    readonly property var columnWidths: [270, 160, 300, 200]
    readonly property bool isCalibration: ((typeModel ? typeModel.selectedIndex : undefined) ?? 0) === 1
    readonly property int numberSelected: (results ? results.numberOfSelectedResults : undefined) ?? 0
    readonly property bool anySelected: numberSelected > 0
    readonly property int pageNumber: (results ? results.pageNumber : undefined) ?? 1
    readonly property int maxPageNumber: (results ? results.maxPageNumber : undefined) ?? 0
    readonly property bool allMatchesSelected: (results ? results.allMatchesSelected : undefined) ?? false
    // Every match of the filter, not only the page, can be chosen once the page is.
    readonly property bool offerAllMatches: selectAll.checked && !isCalibration && !allMatchesSelected
                                            && totalMatches > resultList.count
    property int totalMatches: 0
    // What kept the page from being read; empty while it was read whole.
    readonly property string readFault: (results ? results.readFault : undefined) ?? ""

    property int dayStart: 1
    property int monthStart: 1
    property int yearStart: 2024
    property int dayEnd: todayDay()
    property int monthEnd: todayMonth()
    property int yearEnd: todayYear()
    readonly property string startDateFilter: dayStart + "." + monthStart + "." + yearStart
    readonly property string endDateFilter: dayEnd + "." + monthEnd + "." + yearEnd
    // A sorted column is an order, not a filter: the reset icon leaves it as it is.
    readonly property bool noActivFilter: searchInput.contentText === "" && startDateFilter === "1.1.2024"
                                          && endDateFilter === todayDay() + "." + todayMonth() + "." + todayYear()
    // Kept by the main window, so that it outlives the drawer; a local map where there is none.
    property var localFilterOptions: ({})
    property string countText: "0 / 0"
    property bool popupOpen: dateRange.opened || message.opened || saved.opened || exportQuestion.opened || report.opened

    property alias searchField: searchInput
    property alias headers: headerRow
    property alias list: resultList
    property alias selectAllBox: selectAll
    property alias selectionBar: selectionBar
    property alias allMatchesButton: allMatches
    property alias allMatchesText: allMatchesChosen
    property alias dateRangePopup: dateRange
    property alias messagePopup: message
    property alias exportQuestionPopup: exportQuestion
    property alias calibrationReport: report
    property alias subViewStack: stack
    property alias nextArrow: next
    property alias previousArrow: previous

    function todayDay() { return (clock && Number(clock.date) > 0) ? Number(clock.date) : new Date().getDate() }
    function todayMonth() { return (clock && Number(clock.month) > 0) ? Number(clock.month) : new Date().getMonth() + 1 }
    function todayYear() { return (clock && Number(clock.year) > 0) ? Number(clock.year) : new Date().getFullYear() }

    function storedOptions() {
        return typeof mainApplicationWindow !== "undefined" && mainApplicationWindow.measurementFilterOptions
                ? mainApplicationWindow.measurementFilterOptions : localFilterOptions
    }
    function storeOptions(options) {
        if (typeof mainApplicationWindow !== "undefined") mainApplicationWindow.measurementFilterOptions = options
        else localFilterOptions = options
    }
    function cells() { return [dateHeader, userHeader, methodHeader, fourthHeader] }
    function anySorted() {
        for (const cell of cells()) if (cell.sorted) return true
        return false
    }
    function ascending() {
        for (const cell of cells()) if (cell.sorted) return cell.sortArrow.rotation === 180
        return false
    }
    function baseQuery() {
        return {"dayStart": dayStart, "monthStart": monthStart, "yearStart": yearStart,
                "dayEnd": dayEnd, "monthEnd": monthEnd, "yearEnd": yearEnd,
                "startDate": startDateFilter, "endDate": endDateFilter,
                "sortDate": false, "ascSort": false, "sortUser": false, "sortMethodName": false,
                "sortSampleId": false, "sortSerialNo": false, "searchText": "",
                "dataType": (typeModel ? typeModel.selectedIndex : undefined) ?? 0}
    }
    function query(options) {
        storeOptions(options)
        if (results) results.filterListByDate(options)
        refreshCount()
    }
    // The current sort flags and direction with the search text.
    function searchQuery() {
        const options = baseQuery()
        options.sortDate = dateHeader.sorted
        options.sortUser = userHeader.sorted
        options.sortMethodName = methodHeader.sorted
        options.sortSampleId = fourthHeader.sorted
        options.sortSerialNo = fourthHeader.sorted
        options.ascSort = ascending()
        options.searchText = searchInput.contentText
        return options
    }
    function refreshCount() {
        const total = (results ? results.getMaxNumberOfResults() : undefined) ?? 0
        totalMatches = total
        const shown = pageNumber * ((results ? results.numberOfResultsPerPage : undefined) ?? 100)
        countText = (shown < total ? shown : total) + " / " + total
    }

    function updateHistoryData() {
        if (!visible) return
        const stored = storedOptions()
        const options = baseQuery()
        for (const key in stored) options[key] = stored[key]
        if (!stored.startDate) {
            options.dayStart = dayStart; options.monthStart = monthStart; options.yearStart = yearStart
            options.startDate = startDateFilter
        } else {
            dayStart = stored.dayStart; monthStart = stored.monthStart; yearStart = stored.yearStart
        }
        if (!stored.endDate) {
            options.dayEnd = dayEnd; options.monthEnd = monthEnd; options.yearEnd = yearEnd
            options.endDate = endDateFilter
        } else {
            dayEnd = stored.dayEnd; monthEnd = stored.monthEnd; yearEnd = stored.yearEnd
        }
        query(options)
        dateHeader.sorted = !!options.sortDate
        userHeader.sorted = !!options.sortUser
        methodHeader.sorted = !!options.sortMethodName
        fourthHeader.sorted = options.dataType === 0 ? !!options.sortSampleId : !!options.sortSerialNo
        for (const cell of cells()) cell.sortArrow.rotation = options.ascSort ? 180 : 0
    }

    function typeChanged(index) {
        if (anySelected || !typeModel) return
        typeModel.setSelectedIndex(index)
        if (results) results.unselectAll()
        for (const cell of cells()) cell.sorted = false
        searchInput.contentText = ""
        if (visible) query(baseQuery())
    }
    function search() {
        if (anySelected || searchValidator.hasError) return
        query(searchQuery())
    }
    function resetFilter() {
        if (anySelected) return
        dayStart = 1; monthStart = 1; yearStart = 2024
        dayEnd = todayDay(); monthEnd = todayMonth(); yearEnd = todayYear()
        searchInput.contentText = ""
        query(searchQuery())
    }
    // The cell has taken its next state (unsorted, descending, ascending) on the tap.
    function headerTapped(cell) {
        if (anySelected) return
        const options = baseQuery()
        if (cell.sorted) {
            options.ascSort = cell.sortArrow.rotation === 180
            if (cell === dateHeader) options.sortDate = true
            else if (cell === userHeader) options.sortUser = true
            else if (cell === methodHeader) options.sortMethodName = true
            else if (isCalibration) options.sortSerialNo = true
            else options.sortSampleId = true
        }
        for (const other of cells()) if (other !== cell) other.sorted = false
        searchInput.contentText = ""
        query(options)
    }
    function clearComments() {
        if (freeMeas) { freeMeas.exportComment = ""; freeMeas.idResult = "" }
        if (results) { results.pHComment = ""; results.o2Comment = ""; results.condComment = ""; results.turbComment = "" }
    }
    function rowChecked(index, checked) {
        if (!results) return
        if (checked) results.selectResult(index)
        else results.unselectResult(index)
        if (freeMeas) { freeMeas.exportComment = ""; freeMeas.idResult = "" }
        if (isCalibration) results.getCalibrationComment(index)
        else results.getMeasurmentIdComment()
    }
    function selectAllToggled(checked) {
        if (!results) return
        if (checked) {
            results.selectAll()
        } else {
            results.unselectAll()
            results.clearModelIndex()
            clearComments()
        }
        selectAll.checked = results.pageAllSelected ?? false
    }
    // methodName as shown; storedName as stored, where it differs.
    function rowClicked(index, methodName, storedName) {
        if (anySelected || !results) return
        if (isCalibration) {
            results.checkCalibrationSensorType(index)
            return
        }
        const session = results.getMeasurementLogSessionUuid(index)
        if (session !== "") {
            const logger = typeof _measurementLoggerController !== "undefined" ? _measurementLoggerController : null
            const loaded = logger ? logger.loadSessionResult(session) : null
            if (loaded && loaded.valid)
                stack.push("qrc:/tessaro/qml/Method/MeasurementLogger/MeasurementLoggerResult.qml",
                           {"parentStackView": stack, "measurementHistory": true, "subTitle": methodName,
                            "historyPages": loaded.pages, "historyChartValues": loaded.chartValues,
                            "historySampleSeconds": loaded.sampleSeconds ?? [],
                            "historyXAxisMaxValue": loaded.xAxisMaxValue,
                            "historyLabelStepSeconds": loaded.labelStepSeconds,
                            "historyCutNotice": loaded.cutNotice ?? ""})
            return
        }
        if (freeMeas) freeMeas.setResultSensorFromMeasurementHistory(index)
        results.getMeasurmentIdComment(index)
        if ((storedName ?? methodName) === "Our and Sour") {
            stack.push("qrc:/tessaro/qml/Measurement/RidUridResultScreenView.qml", ridUridProperties(index))
            return
        }
        stack.push("qrc:/tessaro/qml/Measurement/ResultsScreenView.qml", {"parentStackView": stack, "subTitle": methodName})
    }
    function ridUridProperties(index) {
        const data = results.getRidUridMeasurementData(index)
        const values = data.measurementvalues || []
        const uptake = typeof _RidUridMeasurementController !== "undefined" ? _RidUridMeasurementController : null
        const interval = values.length >= 2 ? Math.round(Number(data.referencetime) / (values.length - 1))
                                            : ((uptake ? uptake.measureInterval : undefined) ?? 0) / 1000
        const temperature = typeof _temperatureUtil !== "undefined" && _temperatureUtil ? _temperatureUtil : null
        const celsius = Number(data.currenttempvalue)
        const shownTemperature = (temperature ? temperature.temperatureValue(celsius) : celsius).toFixed(1)
                + " " + ((temperature ? temperature.temperatureUnit : undefined) ?? "\u00B0C")
        return {"parentStackView": stack, "subTitle": "OUR", "measurementHistory": true,
                "chartValues": values, "xAxisMaxValue": Number(data.totaltesttime) / 60, "sampleIntervalSec": interval,
                "sampleSeconds": data.sampleseconds || [],
                "dataModel": [
                    {"name": qsTr("T_OUR_value", "OUR value"), "value": Number(data.oursourvalue).toFixed(2) + " mg/l/h"},
                    {"name": qsTr("T_Current_DO_Value", "Current DO Value"), "value": Number(data.currentdovalue).toFixed(2) + " mg/l"},
                    {"name": qsTr("T_Current_Temperature", "Current Temperature"), "value": shownTemperature},
                    {"name": qsTr("T_Reference_Time_seconds_", "Elapsed Test Time (seconds)"), "value": String(data.referencetime)},
                    {"name": qsTr("T_Total_Test_Time_seconds_", "Configured Max Time (seconds)"), "value": String(data.totaltesttime)}]}
    }
    function openReport(load) {
        report.sensorSerial = results.sensorSerial
        report.sensorType = results.sensorType
        report.sensorModel = results.sensorModel
        report.isHmkCalibration = results.isHmkCalibration
        report.sensorQuality = results.sensorQuality
        report.sensorQualityHmk = results.sensorQualityHmk
        report.qmlPage = results.qmlPage
        report.isDefaultCalibration = results.isDefaultCalibration
        const info = typeof sensorCalibrationInfoController !== "undefined" ? sensorCalibrationInfoController : null
        if (info && typeof info[load] === "function") info[load](1)
        report.open()
    }
    function openComment() {
        stack.push("qrc:/tessaro/qml/Measurement/Export/subView/IdComment.qml",
                   isCalibration ? {"parentStackView": stack, "calibrationHistory": true,
                                    "calibrationHistoryType": results.calibrationHistoryType}
                                 : {"parentStackView": stack, "measurmentHistory": true})
    }
    function exportSelection() {
        if (numberSelected > AppStyle.numberOfExportRecord) {
            exportQuestion.open()
            return
        }
        openExportTarget()
    }
    function openExportTarget() {
        stack.push("qrc:/tessaro/qml/Measurement/Export/subView/ExportTargetView.qml",
                   {"parentStackView": stack, "reportType": ExportReportType.Historical_Measurement_Type})
    }
    function closeSelection() {
        clearComments()
        selectAll.checked = false
        if (results) { results.unselectAll(); results.clearModelIndex() }
    }
    function monthName(month0) { return startMonth.texts[month0] }
    function dateLabel(day, month0, year) { return String(day).padStart(2, "0") + " " + monthName(month0) + " " + year }
    function applyDateRange() {
        const start = new Date(startYear.year, startMonth.month, startDay.day)
        const end = new Date(endYear.year, endMonth.month, endDay.day)
        if (start > end) {
            message.openPopupWithMsg(qsTr("T_Start_date_cannot_be_after_end_date_", "msgpopup#Start date cannot be after end date."))
            return
        }
        dayStart = startDay.day; monthStart = startMonth.month + 1; yearStart = startYear.year
        dayEnd = endDay.day; monthEnd = endMonth.month + 1; yearEnd = endYear.year
        query(searchQuery())
        dateRange.close()
    }

    onAnySelectedChanged: {
        if (!anySelected) { selectAll.checked = false; clearComments() }
        dragControl()
    }
    onPopupOpenChanged: dragControl()
    function dragControl() {
        const board = typeof dashboard !== "undefined" ? dashboard : null
        if (board && typeof board.enableDragArea === "function")
            board.enableDragArea(!popupOpen && stack.depth <= 1 && !anySelected)
    }

    Connections {
        target: root.results
        ignoreUnknownSignals: true
        function onNewListModelDataChanged() { root.refreshCount() }
        // The box says whether every row of the page is ticked, however they were ticked.
        function onPageAllSelectedChanged() { selectAll.checked = root.results.pageAllSelected }
        function onPageNumberChanged() { root.refreshCount() }
        function onSelectedSensorIsPh() { root.openReport("loadpHCalibrationData") }
        function onSelectedSensorIsO2() { root.openReport("loadO2CalibrationData") }
        function onSelectedSensorIsCond() { root.openReport("loadCondCalibrationData") }
        function onSelectedSensorIsTurbidity() { root.openReport("loadTurbidityCalibrationData") }
    }
    // A stored comment; a refused one is told by the comment page, which stays.
    Connections {
        target: root.freeMeas
        ignoreUnknownSignals: true
        function onUpdateCalibrationResultReturn(reply) {
            if (!reply.status) return
            if (root.results) root.results.updateCommentInModel()
            saved.openPopupWithMsg(qsTr("T_Comment_saved", "The comment was saved."))
        }
        function onUpdateMeasurmentResultReturn(reply) {
            if (!reply.status) return
            if (root.results) {
                root.results.updateSampleIdInModel()
                root.results.updateCommentInModel()
                root.results.getMeasurmentIdComment()
            }
            saved.openPopupWithMsg(qsTr("T_Comment_saved", "The comment was saved."))
        }
    }

    EmptyTextFieldValidator {
        id: searchValidator
        isCheckWhiteSpaceAtStartEnd: true
        maxLength: AppStyle.textEditControlCharLimit
    }

    SubViewStack {
        id: stack
        anchors.fill: parent
        initialItem: listPage
        onDepthChanged: root.dragControl()
    }

    Item {
        id: listPage
        Rectangle { anchors.fill: parent; color: AppStyle.componentBackgroundColor }
        Row {
            id: topRow
            x: 20
            height: 70
            spacing: 12
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    text: qsTr("T_Type_of_data", "drodoti#Type of data")
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeSmall
                    color: AppStyle.componentTextColor
                }
                Row {
                    id: typeRow
                    objectName: "typeOfData"
                    spacing: 6
                    Repeater {
                        model: root.typeModel
                        delegate: GenericSubMenuButton {
                            objectName: "typeOfData" + index
                            width: 170
                            height: 40
                            radius: 4
                            enabled: !root.anySelected
                            text: model.display.value
                            readonly property bool chosen: index === root.typeModel.selectedIndex
                            color: chosen ? AppStyle.componentActiveColor : AppStyle.componentBackgroundColor
                            textColor: chosen ? "#ffffff" : AppStyle.componentTextColor
                            border.color: AppStyle.componentActiveColor
                            onClicked: root.typeChanged(index)
                        }
                    }
                }
            }
            GenericFormInputTextField {
                id: searchInput
                objectName: "historySearch"
                anchors.verticalCenter: parent.verticalCenter
                contentWidth: 300
                enabled: !root.anySelected
                maxLength: AppStyle.textEditControlCharLimit
                validator: searchValidator
                onApplyBtnClicked: root.search()
            }
            GenericInlineIconButton {
                objectName: "searchButton"
                anchors.verticalCenter: parent.verticalCenter
                isEnabled: !root.anySelected
                iconSource: "qrc:/core/assets/images/search.svg"
                onClicked: root.search()
            }
            GenericInlineIconButton {
                objectName: "resetFilterButton"
                anchors.verticalCenter: parent.verticalCenter
                isHide: root.noActivFilter
                isEnabled: !root.anySelected
                iconSource: "qrc:/core/assets/images/reset_filter.svg"
                onClicked: root.resetFilter()
            }
            GenericInlineIconButton {
                objectName: "calendarButton"
                anchors.verticalCenter: parent.verticalCenter
                isEnabled: !root.anySelected
                iconSource: "qrc:/core/assets/images/filter_date.svg"
                onClicked: if (!root.anySelected) dateRange.open()
            }
        }
        Row {
            id: headerRow
            objectName: "headerRow"
            anchors.top: topRow.bottom
            x: 10
            TableHeaderCell { id: dateHeader; tappable: !root.anySelected; objectName: "headerDate"; width: root.columnWidths[0]; title.text: qsTr("T_Date", "Date"); onTapped: root.headerTapped(dateHeader) }
            TableHeaderCell { id: userHeader; tappable: !root.anySelected; objectName: "headerUser"; width: root.columnWidths[1]; title.text: qsTr("T_User", "User"); onTapped: root.headerTapped(userHeader) }
            TableHeaderCell { id: methodHeader; tappable: !root.anySelected; objectName: "headerMethod"; width: root.columnWidths[2]; title.text: qsTr("T_Method_name", "Method name"); onTapped: root.headerTapped(methodHeader) }
            TableHeaderCell {
                id: fourthHeader
                objectName: "headerFourth"
                tappable: !root.anySelected
                width: root.columnWidths[3]
                title.text: root.isCalibration ? qsTr("T_Serial_number", "Serial number") : qsTr("T_Sample_ID", "Sample ID")
                onTapped: root.headerTapped(fourthHeader)
            }
            Item {
                width: 70
                height: 50
                GenericCheckBox {
                    id: selectAll
                    objectName: "selectAll"
                    anchors.centerIn: parent
                    onToggled: root.selectAllToggled(checked)
                }
            }
        }
        Rectangle { anchors.top: headerRow.bottom; x: 10; width: headerRow.width; height: 1; color: AppStyle.componentBorderColor }
        ListView {
            id: resultList
            objectName: "historyList"
            anchors.top: headerRow.bottom
            anchors.topMargin: 1
            anchors.bottom: bottomRow.top
            x: 10
            width: headerRow.width
            clip: true
            model: root.results ? root.results.results : null
            delegate: Rectangle {
                id: rowItem
                objectName: "historyRow" + index
                width: resultList.width
                height: 52
                color: index % 2 ? AppStyle.componentBackgroundColor : "#F2F4F7"
                readonly property string methodName: model.methodName
                readonly property string storedMethodName: model.storedMethodName ?? model.methodName
                // A logger run stored as incomplete says so beside its method name.
                readonly property bool logCut: (model.logCut ?? false) && !root.isCalibration
                readonly property var cells: [model.date, model.user, model.methodName,
                                              root.isCalibration ? model.sensorSerialNo : model.sampleId]
                Rectangle {
                    objectName: "cutMark"
                    visible: rowItem.logCut
                    width: 4
                    height: parent.height
                    color: AppStyle.componentErrorColor
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: rowItem.cells
                        delegate: StoredText {
                            readonly property bool cutMethod: index === 2 && rowItem.logCut
                            objectName: "historyCell" + index
                            width: root.columnWidths[index]
                            leftPadding: 8
                            rightPadding: 4
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            storedText: modelData === undefined || modelData === "" ? "-" : modelData
                            text: cutMethod ? PlainText.isolated(storedText, longestShown) + " " + qsTr("T_History_row_log_cut", "(cut)")
                                            : PlainText.shown(storedText, longestShown)
                            font.family: AppStyle.componentFontFamily
                            font.pixelSize: AppStyle.componentPixelSizeSmall
                            color: AppStyle.componentTextColor
                            // A long name ("Leitfähigkeitskalibrierung") takes a smaller font before it is cut.
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: AppStyle.componentPixelSize
                        }
                    }
                }
                MouseArea {
                    objectName: "rowArea"
                    anchors.fill: parent
                    enabled: !root.anySelected
                    onClicked: root.rowClicked(index, rowItem.methodName, rowItem.storedMethodName)
                }
                GenericCheckBox {
                    objectName: "rowCheck" + index
                    x: root.columnWidths.reduce((sum, w) => sum + w, 0) + 35 - width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    checked: model.isSelected
                    onToggled: root.rowChecked(index, checked)
                }
            }
        }
        Item {
            id: bottomRow
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 11
            height: 60
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 20
                Image {
                    id: previous
                    objectName: "previousArrow"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    visible: !selectionBar.visible && (root.pageNumber < root.maxPageNumber || root.pageNumber > 1)
                    readonly property bool active: root.pageNumber > 1
                    source: active ? AppStyle.iconPath.iconPageChangeBlue : AppStyle.iconPath.iconPageChangeGray
                    MouseArea { anchors.fill: parent; onClicked: if (root.results) root.results.goToPreviousPage() }
                }
                Text {
                    objectName: "countText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.readFault === ""
                    text: root.countText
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
                    MouseArea { anchors.fill: parent; onClicked: if (root.results) root.results.goToNextPage() }
                }
                GenericSubViewFooterHighlightableButton {
                    id: allMatches
                    objectName: "allMatchesButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.offerAllMatches
                    text: qsTr("T_Select_all_VAR1_matches", "btnbar#Select all %1 matches").replace("%1", root.totalMatches)
                    onClicked: if (root.results) root.results.selectAllResults()
                }
                Text {
                    id: allMatchesChosen
                    objectName: "allMatchesText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.allMatchesSelected
                    text: qsTr("T_All_VAR1_matches_selected", "All %1 matches selected").replace("%1", root.numberSelected)
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeStd
                    color: AppStyle.componentActiveColor
                }
            }
            Row {
                id: selectionBar
                objectName: "selectionBar"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16
                visible: root.anySelected
                GenericSubViewFooterHighlightableButton {
                    objectName: "commentButton"
                    visible: !root.allMatchesSelected
                             && !((root.results ? root.results.selectionHasGenericMethod : undefined) ?? false)
                    text: qsTr("T_Comment", "btnbar#Comment")
                    onClicked: root.openComment()
                }
                GenericSubViewFooterHighlightableButton {
                    objectName: "exportButton"
                    text: qsTr("T_Export", "btnbar#Export")
                    onClicked: root.exportSelection()
                }
                GenericSubViewFooterHighlightableButton {
                    objectName: "okButton"
                    isHighLighted: true
                    text: qsTr("T_Ok", "btnbar#Ok")
                    onClicked: root.closeSelection()
                }
            }
        }
    }

    Popup {
        id: dateRange
        objectName: "dateRangePopup"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 900
        height: 460
        modal: true
        dim: false
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: AppStyle.componentBackgroundColor; border.color: AppStyle.componentActiveColor }
        onAboutToShow: {
            startYear.year = root.yearStart
            startMonth.month = root.monthStart - 1
            startDay.day = root.dayStart
            endYear.year = root.yearEnd
            endMonth.month = root.monthEnd - 1
            endDay.day = root.dayEnd
        }
        Text {
            id: heading
            x: 20
            text: qsTr("T_Select_time_intervall", "Select time interval")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        Row {
            anchors.top: heading.bottom
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 60
            Column {
                spacing: 10
                Text {
                    objectName: "startCaption"
                    text: qsTr("T_Start_VAR1_", "Start: %1").replace("%1", root.dateLabel(startDay.day, startMonth.month, startYear.year))
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeStd
                    color: AppStyle.componentTextColor
                }
                Row {
                    DayPicker { id: startDay; width: 80; month: startMonth.month; year: startYear.year }
                    MonthPicker { id: startMonth; width: 180 }
                    YearPicker { id: startYear; width: 110; startYear: 2023; endYear: 2050 }
                }
            }
            Column {
                spacing: 10
                Text {
                    objectName: "endCaption"
                    text: qsTr("T_End_VAR1_", "End: %1").replace("%1", root.dateLabel(endDay.day, endMonth.month, endYear.year))
                    font.family: AppStyle.componentFontFamily
                    font.pixelSize: AppStyle.componentPixelSizeStd
                    color: AppStyle.componentTextColor
                }
                Row {
                    DayPicker { id: endDay; width: 80; month: endMonth.month; year: endYear.year }
                    MonthPicker { id: endMonth; width: 180 }
                    YearPicker { id: endYear; width: 110; startYear: 2023; endYear: 2050 }
                }
            }
        }
        Row {
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            spacing: 20
            GenericSubViewFooterHighlightableButton {
                objectName: "dateApply"
                isHighLighted: true
                text: qsTr("T_Apply", "btnbar#Apply")
                onClicked: root.applyDateRange()
            }
            GenericSubViewFooterHighlightableButton {
                objectName: "dateCancel"
                text: qsTr("T_Cancel", "btnbar#Cancel")
                onClicked: dateRange.close()
            }
        }
    }

    ConfirmationPopup {
        id: message
        objectName: "historyMessage"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
    ConfirmationPopup {
        id: saved
        objectName: "historySaved"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
    }
    ConfirmationPopup {
        id: exportQuestion
        objectName: "exportQuestion"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        message: qsTr("T_No_of_records_are_more_Export_may_take_time", "msgpopup#No. of records are more\nExport may take time.")
        cancelButton.text: qsTr("T_Cancel", "btnbar#Cancel")
        okButton.text: qsTr("T_Ok", "btnbar#Ok")
        onOkClicked: { close(); root.openExportTarget() }
        onCancelClicked: close()
    }
    CalibrationReport { id: report }
}
