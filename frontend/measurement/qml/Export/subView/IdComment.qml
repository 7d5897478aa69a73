import QtQuick 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// Sample id and comment of a measurement result, or the comment of a calibration result, in one
// of seven modes chosen by the pusher; written through the controllers the mode names.
GenericSubViewAreaWindow {
    id: root
    objectName: "idComment"

    property bool calibrationReportpH: false
    property bool calibrationReportO2: false
    property bool calibrationReportCond: false
    property bool calibrationReportTurb: false
    property bool calibrationHistory: false
    property bool measurmentHistory: false
    property string calibrationHistoryType: ""
    property bool updateError: false
    readonly property var resultHistory: typeof _resultHistory !== "undefined" ? _resultHistory : null
    readonly property var freeMeas: typeof _freeMeas !== "undefined" ? _freeMeas : null

    readonly property string mode: calibrationReportpH ? "pH" : calibrationReportO2 ? "O2"
                                   : calibrationReportCond ? "Cond" : calibrationReportTurb ? "Turb"
                                   : calibrationHistory ? "calibrationHistory"
                                   : measurmentHistory ? "measurementHistory" : "measurement"
    readonly property bool withId: mode === "measurement" || mode === "measurementHistory"
    readonly property var reportRows: ({
        "pH": { controller: "_PHCalibrationExeController", comment: "ph_calibration_comment",
                update: "updatePhCalibrationResultWithComment", relink: "pH", history: "pHComment" },
        "O2": { controller: "_O2CalibrationExeController", comment: "o2_calibration_comment",
                update: "updateO2CalibrationResultWithComment", relink: "LYR_Oxygen", history: "o2Comment" },
        "Cond": { controller: "_CondCalibrationExeController", comment: "cond_calibration_comment",
                  update: "updateCondCalibrationResultWithComment", relink: "Conductivity", history: "condComment" },
        "Turb": { controller: "_TurbCalibrationExeController", comment: "turb_calibration_comment",
                  update: "updateTurbCalibrationResultWithComment", relink: "", history: "turbComment" }
    })
    readonly property var historyFields: ({ "pH": "pHComment", "O2": "o2Comment", "Cond": "condComment", "Turb": "turbComment" })

    function contextObject(name) {
        switch (name) {
        case "_PHCalibrationExeController": return typeof _PHCalibrationExeController !== "undefined" ? _PHCalibrationExeController : null
        case "_O2CalibrationExeController": return typeof _O2CalibrationExeController !== "undefined" ? _O2CalibrationExeController : null
        case "_CondCalibrationExeController": return typeof _CondCalibrationExeController !== "undefined" ? _CondCalibrationExeController : null
        case "_TurbCalibrationExeController": return typeof _TurbCalibrationExeController !== "undefined" ? _TurbCalibrationExeController : null
        }
        return null
    }
    function initialId() {
        const own = freeMeas ? freeMeas.idResult : ""
        if (mode === "measurementHistory" && resultHistory && resultHistory.sampleId !== "") return resultHistory.sampleId
        return own
    }
    function initialComment() {
        const own = freeMeas ? freeMeas.exportComment : ""
        if (reportRows[mode]) {
            const controller = contextObject(reportRows[mode].controller)
            return controller ? controller[reportRows[mode].comment] : ""
        }
        if (mode === "calibrationHistory") {
            const field = historyFields[calibrationHistoryType]
            return field && resultHistory ? resultHistory[field] : own
        }
        if (mode === "measurementHistory" && resultHistory && resultHistory.commentMeasurment !== "")
            return resultHistory.commentMeasurment
        return own
    }
    function leave() {
        if (!parentStackView) return
        if (parentStackView.depth > 1) parentStackView.pop()
        else parentStackView.clear()
    }
    function showError(text) {
        warningPopup.openPopupWithMsg(text)
    }

    // A save on its way: its kind until the backend answered, the page held meanwhile.
    property string awaiting: ""
    readonly property bool saving: awaiting !== ""
    readonly property var failureTexts: ({
        "measurement": qsTr("T_Update_Id_comment_failed_", "msgpopup#Update Id/comment failed !"),
        "measurementHistory": qsTr("T_Update_Id_comment_failed_", "msgpopup#Update Id/comment failed !"),
        "calibrationHistory": qsTr("T_Update_comment_failed_", "msgpopup#Update comment failed !"),
        "pH": qsTr("T_Update_comment_failed_", "msgpopup#Update comment failed !"),
        "O2": qsTr("T_Update_comment_failed_", "msgpopup#Update comment failed !"),
        "Cond": qsTr("T_Update_comment_failed_", "msgpopup#Update comment failed !"),
        "Turb": qsTr("T_Update_comment_failed_", "msgpopup#Update comment failed !")
    })
    function save(kind, send) {
        updateError = false
        awaiting = kind
        send()
    }
    // The answer of the awaited save: the page leaves once stored, or says why not and stays.
    function saveAnswered(kind, reply) {
        if (awaiting !== kind) return
        awaiting = ""
        if (reply.status) {
            leave()
            return
        }
        updateError = true
        showError(reply.reason ? failureTexts[kind] + "\n" + reply.reason : failureTexts[kind])
    }

    function applyMeasurement(id, comment) {
        if (id === "" && comment === "") {
            idValidator.setError(qsTr("T_Input_is_empty", "Input is empty"))
            return
        }
        if (idValidator.hasError || commentValidator.hasError) return
        const changedId = id !== freeMeas.idResult
        const changedComment = comment !== freeMeas.exportComment
        // After a refusal the same texts are sent again: the controller already holds them.
        if (!changedId && !changedComment && !updateError) {
            leave()
            return
        }
        if (mode === "measurementHistory") {
            if (resultHistory) {
                resultHistory.idResult = id
                resultHistory.comment = comment
            }
            freeMeas.setIdResult(id)
            freeMeas.setExportComment(comment)
            save(mode, () => freeMeas.updateMeasumentHistoryResultInDBWithId())
        } else {
            // A new id alone keeps the comment.
            const kept = changedId && comment === "" ? freeMeas.exportComment : comment
            save(mode, () => freeMeas.updResultsInDB(id, kept))
        }
    }
    function applyReport(comment) {
        if (comment === "") {
            commentValidator.setError(qsTr("T_Input_is_empty", "Input is empty"))
            return
        }
        if (commentValidator.hasError) return
        const row = reportRows[mode]
        const controller = contextObject(row.controller)
        if (!controller || (comment === controller[row.comment] && !updateError)) {
            if (mode !== "pH") reportSaved(row, comment)
            leave()
            return
        }
        reportBefore = updateError ? reportBefore : controller[row.comment]
        controller[row.comment] = comment
        save(mode, () => controller[row.update]())
    }
    // The comment kept before a save: a refused one goes back to it.
    property string reportBefore: ""
    // The answer of a report's save: a stored one links the result's new version to the sensor's
    // setting, and a refusal gives the controller back its comment.
    function reportAnswered(reply) {
        const row = reportRows[mode]
        const controller = row ? contextObject(row.controller) : null
        if (!controller || awaiting !== mode) return
        const comment = controller[row.comment]
        if (reply.status && row.relink !== "" && typeof sensorSettingCtrl !== "undefined" && sensorSettingCtrl) {
            sensorSettingCtrl.currentCalibratedSensorUuid = controller.currentCalibratedSensorUuid
            sensorSettingCtrl.currentCalibratedSensorCaliVerId = controller.currentCalibratedSensorCaliVerId
            sensorSettingCtrl.updateCalibrationVersionUuidInDeviceSettingVersion(row.relink)
        }
        if (reply.status) reportSaved(row, comment)
        else controller[row.comment] = reportBefore
        saveAnswered(mode, reply)
    }
    function reportSaved(row, comment) {
        if (resultHistory) resultHistory[row.history] = comment
    }
    function applyCalibrationHistory(comment) {
        if (comment === "") {
            commentValidator.setError(qsTr("T_Input_is_empty", "Input is empty"))
            return
        }
        if (commentValidator.hasError) return
        if (!freeMeas || (comment === freeMeas.exportComment && !updateError)) {
            leave()
            return
        }
        freeMeas.exportComment = comment
        if (resultHistory) {
            resultHistory.comment = comment
            const field = historyFields[calibrationHistoryType]
            if (field) resultHistory[field] = comment
        }
        save(mode, () => freeMeas.updateCalibrationHistoryResultInDBWithComment())
    }
    function apply() {
        if (saving) return
        const id = idField.visible ? idField.contentText : ""
        const comment = commentField.contentText
        if (!freeMeas && !reportRows[mode]) return
        if (withId) applyMeasurement(id, comment)
        else if (reportRows[mode]) applyReport(comment)
        else applyCalibrationHistory(comment)
    }

    header.text: root.withId ? qsTr("T_ID_Comment", "ID / Comment") : qsTr("T_Comment", "hd#Comment")

    // Opaque over whatever stack it is pushed on (the measuring screen's cards lie below).
    Rectangle {
        objectName: "idCommentBackground"
        anchors.fill: parent
        z: -1
        color: AppStyle.componentBackgroundColor
    }

    onFooterApplyClicked: apply()

    EmptyTextFieldValidator { id: idValidator; isCheckEmptyField: false; maxLength: AppStyle.defaultTextEditControlCharLimit }
    EmptyTextFieldValidator { id: commentValidator; isCheckEmptyField: false; maxLength: AppStyle.defaultTextEditControlCharLimit }

    contentArea.model: ObjectModel {
        GenericFormInputTextField {
            id: idField
            objectName: "idField"
            visible: root.withId
            height: visible ? implicitHeight : 0
            // The page's margin on either side.
            x: 20
            width: root.width - 40
            title: qsTr("T_Sample_ID_", "edfiti#ID:")
            viewName: qsTr("T_ID", "edfiti#ID")
            titleView: qsTr("T_Enter_ID", "edfiti#Enter sample number")
            maxLength: AppStyle.defaultTextEditControlCharLimit
            validator: idValidator
            // The page marks an empty input itself.
            errorShown: hasValidationError || idValidator.hasError
            contentText: root.initialId()
        }
        GenericFormInputTextField {
            id: commentField
            objectName: "commentField"
            x: 20
            width: root.width - 40
            title: qsTr("T_Comment_", "edfiti#Comment:")
            viewName: qsTr("T_Comment", "edfiti#Comment")
            titleView: qsTr("T_Enter_Comment", "edfiti#Enter a comment")
            maxLength: AppStyle.defaultTextEditControlCharLimit
            validator: commentValidator
            errorShown: hasValidationError || commentValidator.hasError
            contentText: root.initialComment()
        }
    }

    Connections {
        target: root.freeMeas
        ignoreUnknownSignals: true
        function onUpdateResultReturn(reply) { root.saveAnswered("measurement", reply) }
        function onUpdateMeasurmentResultReturn(reply) { root.saveAnswered("measurementHistory", reply) }
        function onUpdateCalibrationResultReturn(reply) { root.saveAnswered("calibrationHistory", reply) }
    }
    Connections {
        target: root.reportRows[root.mode] ? root.contextObject(root.reportRows[root.mode].controller) : null
        ignoreUnknownSignals: true
        function onCommentUpdateReturn(reply) { root.reportAnswered(reply) }
    }

    // Taps wait with the save; the bar says what it waits for.
    MouseArea {
        objectName: "savingBlocker"
        anchors.fill: parent
        visible: root.saving
    }
    Rectangle {
        objectName: "savingBar"
        visible: root.saving
        // Over the footer's buttons, which wait with the save.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        height: Math.max(savingText.implicitHeight + 24, root.footer.height + 6)
        radius: 4
        color: AppStyle.componentTextColor
        Text {
            id: savingText
            objectName: "savingText"
            anchors.fill: parent
            anchors.margins: 12
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSize
            color: AppStyle.componentBackgroundColor
            text: qsTr("T_Saving_the_comment_waiting_for_the_backend", "Saving the comment: waiting for the backend to answer.")
        }
    }

    // A refused save keeps the page and its texts: Apply tries again, Cancel leaves.
    ConfirmationPopup {
        id: warningPopup
        objectName: "warningPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        onOkClicked: close()
    }
}
