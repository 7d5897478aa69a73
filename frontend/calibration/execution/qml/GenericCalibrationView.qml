import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The generic calibration page: the footer buttons and the busy and elapsed-time display by
// calibration state, the content list and the footer's signals. A parameter page binds `state`
// to its controller and answers the signals.
GenericCalibrationBaseView {
    id: root

    property var contentAreaDetailsListViewModel: null
    property bool sensorCapChanged: false
    property bool repeatAfterFailure: true
    property string state: "STATE_IDLE"
    // The buttons shown, by name: Start, Back, Next, Cancel, Repeat, Retry, Report, OK, Accept.
    property var footerSet: ["Start", "Back"]
    property bool footerHidden: false
    readonly property bool elapsedCounterRunning: elapsedCounter.running
    // The status line shows a failure (set by the page). A result the backend stored after a
    // failed transfer is none: said in the normal style; a cancelled run keeps the warning icon.
    property bool failureShown: false
    readonly property bool resultStoredShown: failureShown && ((callTarget ? callTarget.resultStoredShown : false) ?? false)
    statusIcon: failureShown && !resultStoredShown ? "qrc:/core/assets/images/PopUp/warning.svg" : "qrc:/core/assets/images/PopUp/info.svg"
    statusColor: failureShown && !resultStoredShown && state !== "STATE_CANCELLED" ? AppStyle.componentErrorColor : AppStyle.componentTextColor

    signal footerStartClicked()
    signal footerCancelClicked()
    signal footerNextClicked()
    signal footerRepeatClicked()
    signal footerReportClicked()
    signal footerRetryClicked()
    signal footerAcceptClicked()
    signal footerBackClicked()
    signal footerOkClicked()
    // The page's execution controller: its pending call disables the actions and is said in
    // the status line; a call that ends refused comes as callFailed, the end of a result fetch
    // as resultFetched.
    property var callTarget: null
    signal callFailed(string operation)
    signal resultFetched(bool accepted)
    callPending: (callTarget ? callTarget.callPending : false) ?? false
    pendingOperation: (callTarget ? callTarget.pendingOperation : "") ?? ""
    // A Cancel that did not reach the backend: the page stays, says so and offers Cancel again.
    readonly property bool cancelOwed: (callTarget ? callTarget.cancelOwed : false) ?? false
    statusBeforeBackendLoss: cancelOwed
    onCancelOwedChanged: if (state === "STATE_INTERNAL_COMMUNICATION_ERROR") state_handler()
    // What the page does once the backend has its cancel.
    property var afterCancel: null
    // Cancel: reset ends the run in the backend, then leave follows; a run the backend holds is
    // left only once the backend has ended it.
    function cancelThenLeave(reset, leave) {
        if (!callTarget || (state === "STATE_IDLE" && !cancelOwed)) {
            leave()
            return
        }
        afterCancel = leave
        reset()
    }
    Connections {
        target: root.callTarget
        ignoreUnknownSignals: true
        function onCallFinished(operation, accepted) {
            const watched = ["initializeCalibration", "executeNextCalibrationStep", "repeatCalibration", "tryToRecoverFromError"]
            if (!accepted && watched.indexOf(operation) >= 0) root.callFailed(operation)
            if (operation === "finalizeAndGenerateResults") root.resultFetched(accepted)
            if (operation === "resetController" && root.afterCancel) {
                const leave = root.afterCancel
                root.afterCancel = null
                if (accepted) leave()
            }
        }
    }

    function offerCancelOnly() { footerSet = ["Cancel"] }
    // The OK of a finished calibration: the stack emptied and the dashboard built afresh, its
    // drawers closed. The window's names are taken first: clearing the stack destroys this page
    // and its context, after which they no longer resolve.
    function returnToDashboard() {
        const loader = typeof mainLoader !== "undefined" ? mainLoader : null
        const home = typeof dashboardViewComponent !== "undefined" ? dashboardViewComponent : null
        const window = typeof mainApplicationWindow !== "undefined" ? mainApplicationWindow : null
        const stack = navigationCompRef
        if (window) window.typeOfCalibration = ""
        shieldTaps(window)
        if (stack) stack.clear()
        if (loader && home) {
            loader.sourceComponent = undefined
            loader.sourceComponent = home
        }
    }
    function offerFooter(names) { footerSet = names }
    // The rest of a fast double or triple tap on OK lands on the dashboard that replaces the
    // page: a shield over the window takes it, then goes.
    function shieldTaps(window) {
        if (!window || !window.contentItem) return
        const shield = Qt.createQmlObject("import QtQuick 2.15; MouseArea { objectName: \"tapShield\"; anchors.fill: parent; z: 10000 }",
                                          window.contentItem, "tapShield")
        shield.destroy(600)
    }

    function state_handler() {
        revealTimer.stop()
        busy = false
        switch (state) {
        case "STATE_IDLE":
            footerSet = ["Start", "Back"]
            elapsedTimeVisible = false
            if (isSensorConnected) elapsedCounter.start(); else elapsedCounter.stop()
            return
        case "STATE_INITIALIZED":
        case "STATE_STEP_COMPLETED":
            footerSet = ["Next", "Cancel"]
            break
        case "STATE_STEP_IN_PROGRESS":
            footerSet = ["Repeat", "Cancel"]
            busy = true
            elapsedTimeInSec = 0
            elapsedTimeVisible = false
            elapsedCounter.restart()
            revealTimer.start()
            return
        case "STATE_STEP_FAILED":
            footerSet = ["Repeat", "Cancel"]
            break
        case "STATE_CANCELLED":
            footerSet = ["Repeat", "Cancel"]
            break
        case "STATE_SUCCEEDED":
            break
        case "STATE_FAILED":
            footerSet = repeatAfterFailure ? ["Repeat", "Cancel"] : ["Cancel"]
            break
        case "STATE_INTERNAL_COMMUNICATION_ERROR":
            // Retry would take up the run the user cancelled: Cancel asks the backend again, and
            // Back leaves the cancel to the controller, which sends it until the backend answers.
            footerSet = cancelOwed ? ["Cancel", "Back"] : ["Retry", "Cancel"]
            break
        }
        elapsedCounter.stop()
        elapsedTimeVisible = false
    }
    onStateChanged: state_handler()
    onIsSensorConnectedChanged: if (state === "STATE_IDLE") state_handler()
    Component.onCompleted: state_handler()

    // The run's clock: a precise timer, so that the seconds shown keep pace with the wall clock.
    QmlTimer {
        id: elapsedCounter
        objectName: "calibrationClock"
        interval: 1000
        repeat: true
        onTriggered: root.elapsedTimeInSec++
    }
    QmlTimer {
        id: revealTimer
        interval: 1000
        repeat: false
        onTriggered: root.elapsedTimeVisible = true
    }

    contentComponent: ListView {
        objectName: "calibrationDetailsList"
        model: root.contentAreaDetailsListViewModel
        spacing: 16
        interactive: contentHeight > height
        footer: Item { height: 8 }
    }

    footer.visible: !footerHidden

    component FooterButton: GenericSubViewFooterHighlightableButton {
        property string name
        objectName: "footer" + name
        visible: root.footerSet.indexOf(name) >= 0
    }

    footerButtons: [
        FooterButton {
            name: "Start"
            isHighLighted: true
            text: qsTr("T_Start", "btnbar#Start")
            enabled: root.isSensorConnected && !root.callPending
            onClicked: root.footerStartClicked()
        },
        FooterButton {
            name: "Next"
            isHighLighted: true
            text: qsTr("T_Next", "btnbar#Next")
            enabled: root.isSensorConnected && !root.sensorCapChanged && !root.callPending
            onClicked: root.footerNextClicked()
        },
        FooterButton {
            name: "Retry"
            isHighLighted: true
            text: qsTr("T_Retry", "btnbar#Retry")
            enabled: !root.callPending
            onClicked: root.footerRetryClicked()
        },
        FooterButton {
            name: "Accept"
            isHighLighted: true
            text: qsTr("T_Accept", "Accept")
            enabled: root.isSensorConnected && !root.callPending
            onClicked: root.footerAcceptClicked()
        },
        FooterButton {
            name: "Report"
            isHighLighted: true
            text: qsTr("T_Report", "btnbar#Report")
            onClicked: root.footerReportClicked()
        },
        FooterButton {
            name: "OK"
            isHighLighted: true
            text: qsTr("T_OK", "btnbar#OK")
            onClicked: root.footerOkClicked()
        },
        FooterButton {
            name: "Repeat"
            text: qsTr("T_Repeat", "btnbar#Repeat")
            enabled: root.isSensorConnected && !elapsedCounter.running && !root.sensorCapChanged && !root.callPending
            onClicked: root.footerRepeatClicked()
        },
        FooterButton {
            name: "Cancel"
            text: qsTr("T_Cancel", "btnbar#Cancel")
            onClicked: root.footerCancelClicked()
        },
        FooterButton {
            name: "Back"
            text: qsTr("T_Back", "btnbar#Back")
            onClicked: root.footerBackClicked()
        }
    ]
}
