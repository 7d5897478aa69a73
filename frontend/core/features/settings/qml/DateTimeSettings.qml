import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "pickers"
import "SettingsRules.js" as Rules

// Manual time or time server, zone, daylight saving, formats, the clock and the server address.
GenericSubViewAreaWindow {
    id: root
    objectName: "dateTimeSettings"
    readonly property var dt: CoreControllers.dateTime
    property bool loaded: false
    readonly property bool manual: dt ? dt.ntpStatus : false
    readonly property bool twelveHours: (dt ? dt.timeFormatIndex : 1) === 0
    readonly property var zoneLabels: dt ? dt.timeZoneList() : []

    header.text: qsTr("T_Date_Time_settings", "hd#Date / Time settings")
    footerApplyButton.visible: false
    footerCancelButton.text: qsTr("T_Back", "Back")
    footerCancelButton.isHighLighted: true
    onFooterCancelClicked: Rules.leave(mainStackView)

    function timeText() {
        if (!dt) return ""
        return dt.hour + ":" + dt.minute + (dt.ampm !== "" ? " " + dt.ampm : "")
    }
    function dateText() {
        if (!dt) return ""
        switch (dt.dateFormateIndex) {
        case 0: return dt.date + "." + dt.month + "." + dt.year
        case 1: return dt.month + "." + dt.date + "." + dt.year
        case 2: return dt.month + "/" + dt.date + "/" + dt.year
        case 3: return dt.date + " " + dt.monthAbrev + " " + dt.year
        default: return dt.year + "-" + dt.month + "-" + dt.date
        }
    }
    function loadTimePickers(hourText, minuteText, ampmText) {
        const hour = parseInt(hourText, 10) || 0
        const minute = parseInt(minuteText, 10) || 0
        hourPicker.hour = hour
        minutePicker.minute = minute
        if (ampmText === undefined) {
            twelvePicker.hours = hour % 12 === 0 ? 12 : hour % 12
            twelvePicker.ampm = hour >= 12 ? 1 : 0
        } else {
            twelvePicker.hours = hour === 0 ? 12 : hour
            twelvePicker.ampm = ampmText === "pm" ? 1 : 0
        }
        twelvePicker.minutes = minute
    }
    function loadDatePickers() {
        if (!dt) return
        yearPicker.year = parseInt(dt.year, 10) || 2024
        monthPicker.month = (parseInt(dt.month, 10) || 1) - 1
        dayPicker.day = parseInt(dt.date, 10) || 1
    }
    // The picked values are read before any is written, since each write reloads the pickers.
    function writePickedTime() {
        const hour = Rules.twoDigits(twelveHours ? twelvePicker.hours : hourPicker.hour)
        const minute = Rules.twoDigits(twelveHours ? twelvePicker.minutes : minutePicker.minute)
        const ampm = twelveHours ? (twelvePicker.ampm === 1 ? "pm" : "am") : ""
        dt.hour = hour
        dt.minute = minute
        dt.ampm = ampm
        dt.sec = "00"
    }
    function writePickedDate() {
        const day = Rules.twoDigits(dayPicker.day)
        const month = Rules.twoDigits(monthPicker.month + 1)
        const year = String(yearPicker.year)
        dt.date = day
        dt.month = month
        dt.year = year
    }
    function showResult(ok, okText, failedText) {
        messagePopup.imageSource = ok ? AppStyle.iconPath.iconInfoSameSizeAsError : AppStyle.iconPath.iconError
        messagePopup.openPopupWithMsg(ok ? okText : failedText)
    }

    contentArea.model: ObjectModel {
        GenericButtonSwitchWithText {
            id: manualSwitch
            objectName: "manualTimeSwitch"
            x: 20
            width: root.width - 40
            text: qsTr("T_Set_time_and_date_manually", "Set time and date manually")
            state: root.manual
            onClicked: if (root.loaded && root.dt) root.dt.ntpServerOnOffAsync(state)
        }
        GenericSelectionControl {
            id: zoneSelection
            objectName: "timeZoneSelection"
            x: 20
            width: root.width - 40
            captionText: qsTr("T_Time_zone", "Time zone")
            titleText: qsTr("T_Time_zone", "Time zone")
            dataModel: root.zoneLabels
            selectedItemIndex: root.dt ? root.dt.currrentTimeZoneIndex() : -1
            selectionBoxText: selectedItemIndex < 0 ? qsTr("T_Please_Select_", "Please Select..")
                                                    : fnGetDataFromDataModel(dataModel, selectedItemIndex)
            onSelectedItemIndexChanged: {
                if (!root.loaded || !root.dt || selectedItemIndex < 0) return
                root.dt.timeZone = root.zoneLabels[selectedItemIndex]
                root.dt.updateTimeZone()
            }
        }
        GenericButtonSwitchWithText {
            id: dstSwitch
            objectName: "dstSwitch"
            x: 20
            width: root.width - 40
            text: qsTr("T_Set_daylight_saving_time_automatic", "Set daylight saving time automatic")
            state: root.dt ? root.dt.dstStatus : false
            onClicked: if (root.loaded && root.dt) root.dt.setDST(state)
        }
        SettingsField {
            objectName: "timeField"
            x: 20
            width: root.width - 40
            enabled: root.manual
            captionText: qsTr("T_Time", "Time")
            valueText: root.timeText()
            onClicked: {
                root.loadTimePickers(root.dt.hour, root.dt.minute, root.twelveHours ? root.dt.ampm : undefined)
                timePopup.open()
            }
        }
        GenericSelectionControl {
            id: timeFormatSelection
            objectName: "timeFormatSelection"
            x: 20
            width: root.width - 40
            captionText: qsTr("T_Time_format", "Time format")
            titleText: qsTr("T_Time_format", "Time format")
            dataModel: [qsTr("T_HH_MM_12_", "HH:MM(12)"), qsTr("T_HH_MM_24_", "HH:MM(24)")]
            selectedItemIndex: root.dt ? root.dt.timeFormatIndex : 1
            onSelectedItemIndexChanged: {
                if (!root.loaded || !root.dt || selectedItemIndex < 0) return
                root.dt.timeFormatIndex = String(dataModel[selectedItemIndex]).indexOf("12") >= 0 ? 0 : 1
                root.loadTimePickers(root.dt.currentHour(), root.dt.currentMinute())
                root.writePickedTime()
                root.dt.updateTimeFormat()
            }
        }
        SettingsField {
            objectName: "dateField"
            x: 20
            width: root.width - 40
            enabled: root.manual
            captionText: qsTr("T_Date", "Date")
            valueText: root.dateText()
            onClicked: {
                root.loadDatePickers()
                datePopup.open()
            }
        }
        GenericSelectionControl {
            id: dateFormatSelection
            objectName: "dateFormatSelection"
            x: 20
            width: root.width - 40
            captionText: qsTr("T_Date_format", "Date format")
            titleText: qsTr("T_Date_format", "Date format")
            dataModel: [qsTr("T_dd_mm_yyyy", "dd.mm.yyyy"), qsTr("T_mm_dd_yyyy", "mm.dd.yyyy"),
                        qsTr("T_mm_dd_yyyy", "mm/dd/yyyy"), qsTr("T_dd_month_abrev_yyyy", "dd month-abrev yyyy")]
            selectedItemIndex: root.dt ? root.dt.dateFormateIndex : 2
            onSelectedItemIndexChanged: {
                if (!root.loaded || !root.dt || selectedItemIndex < 0) return
                root.dt.dateFormateIndex = selectedItemIndex
                root.dt.updateDateFormat()
            }
        }
        GenericFormInputTextField {
            id: ntpField
            objectName: "ntpServerField"
            x: 20
            contentWidth: root.width - 40
            enabled: !root.manual
            opacity: enabled ? 1.0 : 0.4
            title: qsTr("T_NTP_server", "NTP server")
            titleView: qsTr("T_Edit_NTP_server", "Enter NTP server address")
            maxLength: 81
            validator: NetworkAddressValidator {}
            onApplyBtnClicked: {
                if (!hasValidationError && root.dt) root.dt.updateNTPServerAsync(getText(), true)
            }
        }
    }

    Connections {
        target: root.dt
        function onNtpStatusChanged() { manualSwitch.changeState(root.dt.ntpStatus) }
        function onDstStatusChanged() { dstSwitch.changeState(root.dt.dstStatus) }
        function onNtpServerNameUpdatewait(status) {
            if (status) {
                root.showResult(true, qsTr("T_NTP_server_updated", "NTP server updated"), "")
            } else {
                ntpErrorPopup.openPopupWithMsg(qsTr("T_NTP_server_is_not_reachable_You_can_try_to_apply_anyway_or_check_the_IP_address",
                                                    "NTP server is not reachable.\nYou can try to apply anyway or check the IP address"))
            }
        }
        function onBusyChanged() {
            if (root.dt.busy) busyPopup.open()
            else busyPopup.close()
        }
        function onHourChanged() { if (!timePopup.opened) root.loadTimePickers(root.dt.hour, root.dt.minute, root.twelveHours ? root.dt.ampm : undefined) }
        function onDateChanged() { if (!datePopup.opened) root.loadDatePickers() }
        function onMonthChanged() { if (!datePopup.opened) root.loadDatePickers() }
        function onYearChanged() { if (!datePopup.opened) root.loadDatePickers() }
    }

    Popup {
        id: timePopup
        objectName: "timePopup"
        onOpened: { hourPicker.show(); minutePicker.show(); twelvePicker.show() }
        parent: Overlay.overlay
        width: parent ? parent.width : 1024
        height: parent ? parent.height : 600
        modal: true
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: AppStyle.componentBackgroundColor }
        Text {
            x: 20
            y: 10
            text: qsTr("T_Set_time", "Set time")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        Row {
            anchors.centerIn: parent
            spacing: 20
            visible: !root.twelveHours
            HourPicker { id: hourPicker }
            MinutePicker { id: minutePicker }
        }
        TwelveHourTimePicker {
            id: twelvePicker
            anchors.centerIn: parent
            visible: root.twelveHours
        }
        Row {
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.margins: 11
            spacing: 20
            GenericSubViewFooterHighlightableButton {
                objectName: "timeApply"
                isHighLighted: true
                text: qsTr("T_Apply", "btnbar#Apply")
                onClicked: {
                    root.writePickedTime()
                    root.writePickedDate()
                    const ok = root.dt.setDateTime()
                    timePopup.close()
                    root.showResult(ok, qsTr("T_Time_updated", "Time updated"), qsTr("T_Time_update_failed", "Time update failed"))
                }
            }
            GenericSubViewFooterHighlightableButton {
                objectName: "timeCancel"
                text: qsTr("T_Cancel", "btnbar#Cancel")
                onClicked: timePopup.close()
            }
        }
    }

    Popup {
        id: datePopup
        objectName: "datePopup"
        onOpened: { dayPicker.show(); monthPicker.show(); yearPicker.show() }
        parent: Overlay.overlay
        width: parent ? parent.width : 1024
        height: parent ? parent.height : 600
        modal: true
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: AppStyle.componentBackgroundColor }
        Text {
            x: 20
            y: 10
            text: qsTr("T_Set_date", "Set date")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        Row {
            anchors.centerIn: parent
            spacing: 20
            DayPicker { id: dayPicker; month: monthPicker.month; year: yearPicker.year }
            MonthPicker { id: monthPicker }
            YearPicker { id: yearPicker }
        }
        Row {
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.margins: 11
            spacing: 20
            GenericSubViewFooterHighlightableButton {
                objectName: "dateApply"
                isHighLighted: true
                text: qsTr("T_Apply", "btnbar#Apply")
                onClicked: {
                    root.writePickedDate()
                    root.writePickedTime()
                    const ok = root.dt.setDateTime(true)
                    datePopup.close()
                    root.showResult(ok, qsTr("T_Date_updated", "Date updated"), qsTr("T_Date_update_failed", "Date update failed"))
                }
            }
            GenericSubViewFooterHighlightableButton {
                objectName: "dateCancel"
                text: qsTr("T_Cancel", "btnbar#Cancel")
                onClicked: datePopup.close()
            }
        }
    }

    ConfirmationPopup {
        id: messagePopup
        objectName: "dateTimeMessage"
        hideCancelButton: true
    }
    ConfirmationPopup {
        id: ntpErrorPopup
        objectName: "ntpErrorPopup"
        imageSource: AppStyle.iconPath.iconError
        okButton.text: qsTr("T_Apply_anyway", "Apply anyway")
        cancelButton.text: qsTr("T_Check_address", "Check address")
        onOkClicked: if (root.dt) root.dt.updateNTPServerAsync(ntpField.getText(), false)
    }
    GenericBusyPopup {
        id: busyPopup
        objectName: "dateTimeBusy"
        cancelBusyButtonVisible: false
    }

    Component.onCompleted: {
        if (dt) {
            ntpField.textInputBox.text = dt.ntpServerName
            loadTimePickers(dt.hour, dt.minute, twelveHours ? dt.ampm : undefined)
            loadDatePickers()
            if (dt.busy) busyPopup.open()
        }
        loaded = true
    }
}
