import QtQuick 2.15
import QtTest 1.15
import Korvane.Tessaro.MethodExecution 1.0

// The method host as views reach it: its kinds and its invokables with and without arguments.
TestCase {
    name: "MethodHost"

    SignalSpy { id: approved; target: _methodHost; signalName: "leaveApproved" }

    function test_kindsAsViewsUseThem() {
        compare(MethodExecutionHost.LyrCheck, 4)
        compare(MethodExecutionHost.MeasurementLogger, 5)
        compare(MethodExecutionHost.FreeMeasurement, 2)
    }

    function test_kindWithoutExecutorCannotStart() {
        ignoreWarning("MethodExecutionHost: could not switch sensor discovery")
        verify(_methodHost.setActiveMethod("titration-1", MethodExecutionHost.Titration))
        compare(_methodHost.activeKind, MethodExecutionHost.Titration)
        compare(_methodHost.activeExecutor, null)
        compare(_methodHost.previewModel, null)
        verify(!_methodHost.start())
        compare(_methodHost.sensorDiscoveryActive, false)
    }

    function test_leaveWithAndWithoutTarget() {
        verify(_methodHost.requestLeave())
        verify(_methodHost.requestLeave("navigate-home"))
        compare(_methodHost.confirmationVisible, false)
        compare(_methodHost.activityRunning, false)
        compare(_methodHost.activityName, "")
        verify(_methodHost.tryBeginActivity("autoRead"))
        _methodHost.confirmLeave()
        _methodHost.cancelLeave()
        compare(approved.count, 0)
    }

    function test_creatingTheHostInQmlIsRefused() {
        const attempt = Qt.createQmlObject.bind(Qt, "import Korvane.Tessaro.MethodExecution 1.0; MethodExecutionHost {}", this)
        let message = ""
        try { attempt() } catch (error) { message = error.qmlErrors ? error.qmlErrors[0].message : String(error) }
        verify(message.indexOf("MethodExecutionHost cannot be created in QML - use _methodHost") >= 0, message)
    }
}
