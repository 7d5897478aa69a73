import QtQuick 2.15
import QtQuick.Controls 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "qrc:/core/features/settings/qml/pickers"

// The first and last day of the audit trail's filter.
Popup {
    id: root
    objectName: "dateFilterPopup"

    property int dayStart: 1
    property int monthStart: 1
    property int yearStart: 2026
    property int dayEnd: today().getDate()
    property int monthEnd: today().getMonth() + 1
    property int yearEnd: today().getFullYear()
    readonly property string startDateFilter: dayStart + "." + monthStart + "." + yearStart
    readonly property string endDateFilter: dayEnd + "." + monthEnd + "." + yearEnd
    property bool dateChanged: false
    property var auditTrail: CoreControllers.auditTrail
    property string searchText: ""
    property alias startDay: startDayPicker
    property alias startMonth: startMonthPicker
    property alias startYearPicker: startYearPickerItem
    property alias endDay: endDayPicker
    property alias endMonth: endMonthPicker
    property alias endYearPicker: endYearPickerItem
    property alias errorPopup: error

    // Today in the device's zone, else by the local clock.
    function today() {
        const clock = CoreControllers.dateTime
        if (clock && clock.year > 0)
            return new Date(clock.year, clock.month - 1, clock.date)
        return new Date()
    }
    function monthName(month0) { return startMonthPicker.texts[month0] }
    function label(day, month0, year) { return String(day).padStart(2, "0") + " " + monthName(month0) + " " + year }

    function apply() {
        const start = new Date(startYearPickerItem.year, startMonthPicker.month, startDayPicker.day)
        const end = new Date(endYearPickerItem.year, endMonthPicker.month, endDayPicker.day)
        if (start > end) {
            error.openPopupWithMsg(qsTr("T_Start_date_cannot_be_after_end_date_", "msgpopup#Start date cannot be after end date."))
            return
        }
        dayStart = startDayPicker.day
        monthStart = startMonthPicker.month + 1
        yearStart = startYearPickerItem.year
        dayEnd = endDayPicker.day
        monthEnd = endMonthPicker.month + 1
        yearEnd = endYearPickerItem.year
        if (auditTrail)
            auditTrail.filterListByDate({"startDate": startDateFilter, "endDate": endDateFilter, "searchText": searchText,
                                         "ascSort": false, "sortId": false, "sortDate": false, "sortItem": false,
                                         "sortEvent": false, "sortComment": false, "sortUser": false})
        dateChanged = true
        close()
    }

    // The pickers take the stored dates whenever the popup opens.
    onAboutToShow: {
        startYearPickerItem.year = yearStart
        startMonthPicker.month = monthStart - 1
        startDayPicker.day = dayStart
        endYearPickerItem.year = yearEnd
        endMonthPicker.month = monthEnd - 1
        endDayPicker.day = dayEnd
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 900
    height: 460
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: AppStyle.componentBackgroundColor; border.color: AppStyle.componentActiveColor }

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
                text: qsTr("T_Start_VAR1_", "Start: %1").replace("%1", root.label(startDayPicker.day, startMonthPicker.month, startYearPickerItem.year))
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            Row {
                DayPicker { id: startDayPicker; width: 80; month: startMonthPicker.month; year: startYearPickerItem.year }
                MonthPicker { id: startMonthPicker; width: 180 }
                YearPicker { id: startYearPickerItem; width: 110; startYear: 2023; endYear: 2050 }
            }
        }
        Column {
            spacing: 10
            Text {
                objectName: "endCaption"
                text: qsTr("T_End_VAR1_", "End: %1").replace("%1", root.label(endDayPicker.day, endMonthPicker.month, endYearPickerItem.year))
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
            }
            Row {
                DayPicker { id: endDayPicker; width: 80; month: endMonthPicker.month; year: endYearPickerItem.year }
                MonthPicker { id: endMonthPicker; width: 180 }
                YearPicker { id: endYearPickerItem; width: 110; startYear: 2023; endYear: 2050 }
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
            onClicked: root.apply()
        }
        GenericSubViewFooterHighlightableButton {
            objectName: "dateCancel"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.close()
        }
    }
    ConfirmationPopup {
        id: error
        objectName: "dateError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
