import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "qrc:/tessaro/qml"

// The results history over a fake controller: opening, sorting, searching, the date range, what
// a selection turns off, exporting many results and the rows that open sub-views.
Item {
    id: window
    width: 1024
    height: 600

    FakeResults { id: results }
    FakeFreeMeasurement { id: freeMeas }
    QtObject { id: clock; property string date: "20"; property string month: "12"; property string year: "2026"
               function isoDateTimeToLocalTime(iso, withDate, force24) { return iso } }
    QtObject { id: logger; property var reply: ({"valid": false})
               function loadSessionResult(uuid) { return reply } }
    QtObject { id: uptake; property int measureInterval: 30000 }
    QtObject { id: board; property var enables: []
               function enableDragArea(enable) { enables = enables.concat([enable]) } }

    Component { id: historyComponent; MeasurementHistoryView { width: 1024; height: 600 } }

    TestCase {
        name: "History"
        when: windowShown

        property var view: null

        function init() {
            results.historyTypeOfDataModel = _context.typeModel()
            results.queries = []
            results.calls = []
            results.numberOfSelectedResults = 0
            results.allMatchesSelected = false
            results.pageAllSelected = false
            results.selectionHasGenericMethod = false
            results.sessions = ({})
            results.readFault = ""
            freeMeas.shownRows = []
            results.fill(3)
            _context.set("_results", results)
            _context.set("_freeMeas", freeMeas)
            _context.set("_setDateTime", clock)
            _context.set("_measurementLoggerController", logger)
            _context.set("_RidUridMeasurementController", uptake)
            view = createTemporaryObject(historyComponent, window)
            verify(view)
        }
        function lastQuery() { return results.queries[results.queries.length - 1] }
        function header(name) { return findChild(view, name) }
        function tapHeader(name) { mouseClick(header(name)) }

        function test_firstOpeningShowsThisYearUpToToday() {
            view.updateHistoryData()
            compare(results.queries.length, 1)
            const q = lastQuery()
            compare(q.startDate, "1.1.2024")
            compare(q.endDate, "20.12.2026")
            compare(q.dataType, 0)
            compare(q.searchText, "")
            verify(!q.sortDate && !q.sortUser && !q.sortMethodName && !q.sortSampleId && !q.ascSort)
            verify(view.noActivFilter)
            verify(findChild(view, "resetFilterButton").isHide)
            compare(findChild(view, "countText").text, "3 / 3")
            // A second opening uses the range last used.
            view.dayStart = 5
            view.updateHistoryData()
            compare(lastQuery().startDate, "1.1.2024")
        }

        // Long method names, German ones among them, show whole within their column: the font
        // gives way before the text is cut, and every cell stays under its own header.
        function test_longMethodNamesShowWhole_data() {
            return [{ tag: "German", method: "Leitfähigkeitskalibrierung" },
                    { tag: "English", method: "Conductivity Calibration" }]
        }
        function test_longMethodNamesShowWhole(data) {
            results.fill(1, data.method)
            view.typeChanged(1)
            tryVerify(() => findChild(view, "historyRow0") !== null, 1000, "the row shows")
            const row = findChild(view, "historyRow0")
            const headers = ["headerDate", "headerUser", "headerMethod", "headerFourth"].map(header)
            for (let i = 0; i < headers.length; ++i) {
                const cell = findChild(row, "historyCell" + i)
                const box = cell.mapToItem(view, 0, 0, cell.width, cell.height)
                const top = headers[i].mapToItem(view, 0, 0, headers[i].width, headers[i].height)
                compare(box.x, top.x, "cell " + i + " starts under its header")
                compare(box.width, top.width, "cell " + i + " as wide as its header")
            }
            const method = findChild(row, "historyCell2")
            compare(method.text, data.method)
            verify(!method.truncated, method.text + " cut")
            verify(method.contentWidth <= method.width - method.leftPadding - method.rightPadding, method.text + " past its column")
        }

        // A logger run stored as incomplete is marked in its row; a complete one is not.
        function test_cutLogRunIsMarkedInItsRow() {
            results.fill(2, "Data Logger")
            results.results.setProperty(1, "logCut", true)
            view.typeChanged(0)
            tryVerify(() => findChild(view, "historyRow1") !== null, 1000, "the rows show")
            const whole = findChild(view, "historyRow0")
            const cut = findChild(view, "historyRow1")
            compare(findChild(whole, "historyCell2").text, "Data Logger")
            verify(!findChild(whole, "cutMark").visible)
            compare(findChild(cut, "historyCell2").text, "\u2068Data Logger\u2069 (cut)")
            verify(!findChild(cut, "historyCell2").truncated)
            verify(findChild(cut, "cutMark").visible)
        }

        function test_headerWalksThroughThreeStates() {
            view.searchField.contentText = "abc"
            const user = header("headerUser")
            tapHeader("headerUser")
            verify(lastQuery().sortUser)
            verify(!lastQuery().ascSort)
            compare(user.sortArrow.rotation, 0)
            compare(lastQuery().searchText, "")
            tapHeader("headerUser")
            verify(lastQuery().sortUser && lastQuery().ascSort)
            compare(user.sortArrow.rotation, 180)
            tapHeader("headerUser")
            verify(!lastQuery().sortUser && !lastQuery().ascSort)
            verify(!user.sorted)
            compare(results.queries.length, 3)
        }

        function test_searchKeepsSortedColumnAndDirection() {
            tapHeader("headerMethod")
            tapHeader("headerMethod")
            view.searchField.contentText = "pH"
            view.search()
            const q = lastQuery()
            verify(q.sortMethodName && q.ascSort)
            compare(q.searchText, "pH")
            verify(!view.noActivFilter)
        }

        function test_fourthHeaderSortsByType() {
            tapHeader("headerFourth")
            verify(lastQuery().sortSampleId && !lastQuery().sortSerialNo)
            view.typeChanged(1)
            compare(lastQuery().dataType, 1)
            compare(results.called("unselectAll"), 1)
            compare(header("headerFourth").title.text, "Serial number")
            tapHeader("headerFourth")
            verify(lastQuery().sortSerialNo && !lastQuery().sortSampleId)
        }

        function test_startAfterEndIsRefused() {
            view.dateRangePopup.open()
            tryVerify(() => view.dateRangePopup.opened)
            findChild(view.dateRangePopup.contentItem, "startCaption")
            const before = results.queries.length
            view.yearStart = 2026
            view.dateRangePopup.close()
            view.dateRangePopup.open()
            tryVerify(() => view.dateRangePopup.opened)
            // Start 1.1.2026 after an end in 2025.
            view.yearEnd = 2025
            view.dateRangePopup.close()
            view.dateRangePopup.open()
            tryVerify(() => view.dateRangePopup.opened)
            view.applyDateRange()
            tryVerify(() => view.messagePopup.opened)
            compare(view.messagePopup.message, "Start date cannot be after end date.")
            verify(view.dateRangePopup.opened)
            compare(results.queries.length, before)
            view.messagePopup.close()
            view.dateRangePopup.close()
        }

        function test_dateRangeApplies() {
            view.dayStart = 3; view.monthStart = 2; view.yearStart = 2025
            view.dateRangePopup.open()
            tryVerify(() => view.dateRangePopup.opened)
            view.applyDateRange()
            compare(lastQuery().startDate, "3.2.2025")
            compare(lastQuery().endDate, "20.12.2026")
            tryVerify(() => !view.dateRangePopup.opened)
        }

        function test_selectionTurnsFilteringOff() {
            view.rowChecked(0, true)
            compare(results.numberOfSelectedResults, 1)
            compare(freeMeas.exportComment, "")
            compare(results.called("getMeasurmentIdComment"), 1)
            const before = results.queries.length
            view.typeChanged(1)
            view.search()
            view.resetFilter()
            tapHeader("headerDate")
            verify(!header("headerDate").sorted)
            view.rowClicked(1, "general measurement")
            compare(results.queries.length, before)
            compare(results.called("unselectAll"), 0)
            compare(freeMeas.shownRows.length, 0)
            compare(view.subViewStack.depth, 1)
            verify(view.selectionBar.visible)
            verify(!findChild(view, "nextArrow").visible)
            // The row boxes and the bar still work.
            view.rowChecked(0, false)
            compare(results.called("unselectResult"), 1)
            verify(!view.selectionBar.visible)
        }

        function test_everyMatchIsOfferedOnceThePageIsChosen_data() {
            return [{tag: "more matches than the page", total: 250, type: 0, offered: true},
                    {tag: "the page holds every match", total: 3, type: 0, offered: false},
                    {tag: "calibration results", total: 250, type: 1, offered: false}]
        }
        function test_everyMatchIsOfferedOnceThePageIsChosen(data) {
            results.historyTypeOfDataModel.setSelectedIndex(data.type)
            view.updateHistoryData()
            results.total = data.total
            view.refreshCount()
            const offer = findChild(view, "allMatchesButton")
            verify(!offer.visible)
            mouseClick(view.selectAllBox)
            compare(results.called("selectAll"), 1)
            compare(offer.visible, data.offered)
            if (!data.offered) return
            compare(offer.text, "Select all 250 matches")
            mouseClick(offer)
            compare(results.called("selectAllResults"), 1)
            verify(!offer.visible)
            const chosen = findChild(view, "allMatchesText")
            verify(chosen.visible)
            compare(chosen.text, "All 250 matches selected")
            // No comment for every match at once; the export asks first, as for any large choice.
            verify(!findChild(view, "commentButton").visible)
            view.exportSelection()
            tryVerify(() => view.exportQuestionPopup.opened)
            view.exportQuestionPopup.cancelClicked()
            // Unchecking the box ends the choice.
            mouseClick(view.selectAllBox)
            compare(results.called("unselectAll"), 1)
            verify(!chosen.visible)
            verify(!view.selectionBar.visible)
        }

        // The page's box is checked when every row is ticked, however they were ticked.
        function test_selectAllBoxFollowsTheTicks() {
            view.updateHistoryData()
            waitForRendering(view.list)
            for (let row = 0; row < 3; ++row) {
                verify(!view.selectAllBox.checked)
                mouseClick(findChild(view, "rowCheck" + row))
            }
            compare(results.called("selectResult"), 3)
            verify(view.selectAllBox.checked)
            mouseClick(findChild(view, "rowCheck1"))
            verify(!view.selectAllBox.checked)
            mouseClick(view.selectAllBox)
            verify(view.selectAllBox.checked)
            mouseClick(view.selectAllBox)
            verify(!view.selectAllBox.checked)
            // An empty page: the box does not stay checked.
            results.fill(0)
            mouseClick(view.selectAllBox)
            verify(!view.selectAllBox.checked)
        }

        function test_exportAsksAboveOneHundred_data() {
            return [{tag: "100", selected: 100, asks: false}, {tag: "101", selected: 101, asks: true}]
        }
        function test_exportAsksAboveOneHundred(data) {
            results.numberOfSelectedResults = data.selected
            view.exportSelection()
            if (data.asks) {
                tryVerify(() => view.exportQuestionPopup.opened)
                compare(view.subViewStack.depth, 1)
                view.exportQuestionPopup.okClicked()
            }
            tryCompare(view.subViewStack, "depth", 2)
            compare(view.subViewStack.currentItem.reportType, 1)
        }

        function test_invalidLogResultOpensNothing() {
            results.sessions = ({1: "session-1"})
            logger.reply = {"valid": false}
            view.rowClicked(1, "logger method")
            compare(view.subViewStack.depth, 1)
            compare(freeMeas.shownRows.length, 0)
        }

        // A stored log run opens its result; a cut one says so there, a complete one does not.
        function test_logRowOpensItsResultWithItsCutNotice_data() {
            return [{tag: "cut", notice: "This log was cut: it holds 3 of 5 samples."}, {tag: "complete", notice: ""}]
        }
        function test_logRowOpensItsResultWithItsCutNotice(data) {
            results.sessions = ({1: "session-1"})
            logger.reply = {"valid": true, "cutNotice": data.notice, "labelStepSeconds": 2, "xAxisMaxValue": 0.2,
                            "chartValues": [7.0, 7.1, 7.2],
                            "pages": [{"parameterType": "pH", "unit": "pH", "channel": "CHANNEL_1_VEX", "sensorType": "pH",
                                       "startValue": 7.0, "endValue": 7.2, "startTemperature": 25, "endTemperature": 25}]}
            view.rowClicked(1, "logger method")
            tryCompare(view.subViewStack, "depth", 2)
            const shown = view.subViewStack.currentItem
            compare(shown.objectName, "measurementLoggerResultView")
            const notice = findChild(shown, "runCutNotice")
            compare(notice.visible, data.notice !== "")
            compare(notice.text, data.notice)
            tryVerify(() => findChild(shown, "resultChart") !== null, 30000)
        }

        function test_measurementRowOpensResultScreen() {
            view.rowClicked(2, "general measurement")
            compare(freeMeas.shownRows, [2])
            compare(results.called("getMeasurmentIdComment"), 1)
            tryCompare(view.subViewStack, "depth", 2)
            compare(view.subViewStack.currentItem.objectName, "resultsScreenView")
            compare(view.subViewStack.currentItem.subTitle, "general measurement")
        }

        function test_oneOxygenUptakeValueUsesTheMeasuringInterval() {
            results.ridUrid = {"oursourvalue": "3.256", "currentdovalue": "6.1", "currenttempvalue": "21.54",
                               "referencetime": "600", "totaltesttime": "900", "measurementvalues": [3.2]}
            const single = view.ridUridProperties(0)
            compare(single.sampleIntervalSec, 30)
            compare(single.xAxisMaxValue, 15)
            compare(single.dataModel[0].name, "OUR value")
            compare(single.dataModel[0].value, "3.26 mg/l/h")
            compare(single.dataModel[1].value, "6.10 mg/l")
            results.ridUrid.measurementvalues = [3.2, 3.3, 3.4]
            compare(view.ridUridProperties(0).sampleIntervalSec, 300)
        }

        // The stored run's screen names each of its rows.
        function test_oxygenUptakeRowOpensItsResultWithNamedRows() {
            results.ridUrid = {"oursourvalue": "3.256", "currentdovalue": "6.1", "currenttempvalue": "21.54",
                               "referencetime": "30", "totaltesttime": "900", "measurementvalues": [6.2, 6.1, 6.1]}
            view.rowClicked(0, "OUR and SOUR", "Our and Sour")
            tryCompare(view.subViewStack, "depth", 2)
            const screen = view.subViewStack.currentItem
            compare(screen.objectName, "ridUridResultScreenView")
            verify(screen.measurementHistory)
            const names = ["OUR value", "Current DO Value", "Current Temperature", "Elapsed Test Time (seconds)",
                           "Configured Max Time (seconds)"]
            for (let i = 0; i < names.length; ++i) {
                const row = findChild(screen, "resultRow_" + i)
                verify(row, "row " + i)
                compare(findChild(row, "resultName").text, names[i])
            }
        }

        // A run whose second sample was refused: its curve is drawn over the samples' own times,
        // not stretched to the run's time.
        function test_oxygenUptakeCurveFollowsTheSamplesTimes() {
            results.ridUrid = {"oursourvalue": "3.256", "currentdovalue": "6.1", "currenttempvalue": "21.54",
                               "referencetime": "45", "totaltesttime": "900", "measurementvalues": [6.2, 6.1, 6.0],
                               "sampleseconds": [0, 15, 45]}
            view.rowClicked(0, "OUR and SOUR", "Our and Sour")
            tryCompare(view.subViewStack, "depth", 2)
            const chart = findChild(view.subViewStack.currentItem, "resultChart")
            tryVerify(() => chart.plotPoints.length === 3, 2000, "the curve is drawn")
            compare(chart.plotPoints.map(p => p.x), [0, 15, 45])
            // Without times (a run stored before they were kept): one sample per interval.
            view.subViewStack.pop()
            results.ridUrid = {"oursourvalue": "3.256", "currentdovalue": "6.1", "currenttempvalue": "21.54",
                               "referencetime": "30", "totaltesttime": "900", "measurementvalues": [6.2, 6.1, 6.0]}
            view.rowClicked(0, "OUR and SOUR", "Our and Sour")
            tryCompare(view.subViewStack, "depth", 2)
            const uniform = findChild(view.subViewStack.currentItem, "resultChart")
            tryVerify(() => uniform.plotPoints.length === 3, 2000, "the curve is drawn")
            compare(uniform.plotPoints.map(p => p.x), [0, 15, 30])
        }

        // The reset icon clears the date range and the search; a sorted column keeps its order,
        // and a sort alone is no filter to reset.
        function test_resetKeepsTheSort() {
            tapHeader("headerMethod")
            tapHeader("headerMethod")
            verify(view.noActivFilter)
            verify(findChild(view, "resetFilterButton").isHide)
            view.searchField.contentText = "pH"
            view.dayStart = 5
            view.search()
            verify(!view.noActivFilter)
            view.resetFilter()
            const q = lastQuery()
            verify(q.sortMethodName && q.ascSort)
            verify(!q.sortDate && !q.sortUser && !q.sortSampleId)
            compare(q.searchText, "")
            compare(q.startDate, "1.1.2024")
            compare(q.endDate, "20.12.2026")
            verify(header("headerMethod").sorted)
            compare(header("headerMethod").sortArrow.rotation, 180)
            verify(view.noActivFilter)
        }

        // A page the backend did not give says so in place of a count of nothing.
        function test_anUnreadPageSaysSo() {
            results.fill(0)
            results.maxPageNumber = 0
            view.updateHistoryData()
            results.readFault = "The results could not be read: The backend did not answer."
            const fault = findChild(view, "readFault")
            verify(fault.visible)
            compare(fault.text, "The results could not be read: The backend did not answer.")
            verify(!findChild(view, "countText").visible)
            results.readFault = ""
            verify(!fault.visible)
            compare(findChild(view, "countText").text, "0 / 0")
            verify(findChild(view, "countText").visible)
        }

        function test_noResultsHidesThePageArrows() {
            results.fill(0)
            results.maxPageNumber = 0
            view.updateHistoryData()
            compare(findChild(view, "countText").text, "0 / 0")
            verify(!findChild(view, "nextArrow").visible)
            verify(!findChild(view, "previousArrow").visible)
        }

        function test_calibrationRowOpensTheReport() {
            view.typeChanged(1)
            view.rowClicked(0, "")
            compare(results.called("checkCalibrationSensorType"), 1)
            results.selectedSensorIsPh(0)
            tryVerify(() => view.calibrationReport.opened)
            compare(view.calibrationReport.sensorSerial, "PH-42")
            view.calibrationReport.close()
        }

        // The drawers stay put while results are selected, a popup is open or a sub-view is shown.
        function test_drawerDragIsOffWhileSelectedOrCovered() {
            _context.set("dashboard", board)
            board.enables = []
            const lastEnable = () => board.enables[board.enables.length - 1]
            results.numberOfSelectedResults = 1
            compare(lastEnable(), false)
            results.numberOfSelectedResults = 0
            compare(lastEnable(), true)
            freeMeas.updateMeasurmentResultReturn({"status": true})
            const saved = findChild(view, "historySaved")
            tryVerify(() => saved.opened)
            compare(lastEnable(), false)
            saved.close()
            tryVerify(() => !saved.opened)
            compare(lastEnable(), true)
            view.dateRangePopup.open()
            tryVerify(() => view.dateRangePopup.opened)
            compare(lastEnable(), false)
            view.dateRangePopup.close()
            tryVerify(() => !view.dateRangePopup.opened)
            compare(lastEnable(), true)
            _context.set("dashboard", null)
        }

        // A stored comment is written into the list and confirmed; a refused one is left to the
        // comment page, which stays over the list.
        function test_storedCommentIsWrittenBack() {
            freeMeas.updateMeasurmentResultReturn({"status": true})
            compare(results.called("updateSampleIdInModel"), 1)
            compare(results.called("updateCommentInModel"), 1)
            const saved = findChild(view, "historySaved")
            tryVerify(() => saved.opened)
            saved.close()
            tryVerify(() => !saved.opened)
            freeMeas.updateCalibrationResultReturn({"status": false, "reason": "The backend did not answer."})
            compare(results.called("updateCommentInModel"), 1)
            verify(!view.messagePopup.opened)
            verify(!saved.opened)
        }
    }
}
