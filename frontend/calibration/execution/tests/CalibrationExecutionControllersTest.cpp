// The calibration execution controllers against scripted calibration services on one loopback
// server: the shared run (state mapping, polling and its failure count, follow-up calls, timer
// intervals, cancel and reset, repeat, the error texts and the audit entries) as tables over the
// kinds, then what each kind sends and shows of its own.
#include "CalibrationRig.h"
#include "frontend/calibration/execution/CalibrationCutNotice.h"
#include "calculation/ValueCurrency.h"
#include "frontend/core/tests/StderrCapture.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

const QStringList KINDS = {"Ph", "O2", "Cond", "Turb"};

void addKindRows(const char* suffix = "") {
    for (const QString& kind : KINDS) QTest::newRow(qPrintable(kind + suffix)) << kind;
}

calibration::CalibrationResult storedResult(int type) {
    calibration::CalibrationResult result;
    result.mutable_header()->set_itemuuid("result-1");
    result.mutable_header()->set_itemversionuuid("result-1-v1");
    result.mutable_header()->set_createdatts("2026-12-20T01:00:00Z");
    result.set_device_id("known-s1");
    result.set_calib_type(static_cast<calibration::CalibrationType>(type));
    return result;
}

}  // namespace

// What the start's notice says of a cut run whose result the history holds.
const QString kStoredAfterCut = "The sensor had taken its result: it is stored in the calibration history and in force.";

class CalibrationExecutionControllersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
    }

    // A Cancel that does not reach the backend (no answer, or its cancel refused) is not taken as
    // done: the page says so, the run's note stays (a later start tells it as cancelled), and the
    // cancel goes out again until the backend answers. Then the run is ended there and the page
    // shows it cancelled; a backend started again meanwhile has lost the run, which is said so;
    // a run that ended on its own meanwhile is said as it ended (succeeded, failed).
    void cancelNotReachedIsSentAgain_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("backAt");  // the backend's state once it answers again, before the cancel
        for (const QString& kind : KINDS) {
            QTest::newRow(qPrintable(kind + ", no answer")) << kind << false << 3;
            QTest::newRow(qPrintable(kind + ", cancel refused")) << kind << true << 9;
        }
        QTest::newRow("O2, backend started again") << "O2" << false << 0;
        // The run ended on its own before the cancel came: the page says the end the backend gives.
        QTest::newRow("Cond, succeeded meanwhile") << "Cond" << false << 10;
        QTest::newRow("O2, succeeded meanwhile") << "O2" << true << 10;
        QTest::newRow("Ph, failed meanwhile") << "Ph" << true << 11;
    }
    void cancelNotReachedIsSentAgain() {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        QFETCH(int, backAt);
        const QString notYet = "Not cancelled yet: the backend does not answer, and the calibration still runs there. "
                               "It is ended as soon as the backend answers, also after Back; Cancel tries again now.";
        QTemporaryDir dir;
        const auto notes = std::make_shared<CalibrationRunNotes>(dir.filePath("runs"));
        Rig rig(kind);
        rig.controller->setRunNotes(notes, "kind");
        rig.running();
        QVERIFY(notes->run("kind"));
        rig.endRunOnCancel();
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.book->refused.insert("Cancel");
            if (!refused) rig.book->down.insert("Status");
        }
        QVERIFY(!rig.settle([&] { return rig.controller->resetController(); }));
        QVERIFY(rig.controller->cancelOwed());
        QCOMPARE(rig.controller->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
        QCOMPARE(rig.controller->errorMessage(), notYet);
        QCOMPARE(notes->run("kind")->cause, CalibrationRunCause::CancelNotReached);
        // Asked again while the backend does not take it.
        const std::string asked = refused ? "Cancel" : "Status";
        const int before = rig.book->count(asked);
        QTRY_VERIFY_WITH_TIMEOUT(rig.book->count(asked) > before, 5000);
        QVERIFY(rig.controller->cancelOwed());
        QVERIFY(notes->run("kind"));
        // A tap meanwhile asks at once and stays.
        QVERIFY(!rig.settle([&] { return rig.controller->resetController(); }));
        QCOMPARE(rig.controller->errorMessage(), notYet);

        rig.setStatus(backAt, backAt == 11 ? 10 : 0);
        rig.answerAgain();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.controller->cancelOwed(), 5000);
        if (backAt == 10 || backAt == 11) {
            QCOMPARE(rig.controller->state(), QString(backAt == 10 ? "STATE_SUCCEEDED" : "STATE_FAILED"));
            QCOMPARE(rig.controller->hasError(), backAt == 11);
            QCOMPARE(rig.controller->errorMessage(),
                     QString(backAt == 10 ? "Not cancelled: the backend answers again, and the run had ended "
                                            "successfully before the cancel reached it."
                                          : "Calibration failed: sensor not found."));
            QVERIFY(!notes->run("kind"));
            return;
        }
        if (backAt == 0) {
            QVERIFY(rig.controller->runLost());
            QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
            QVERIFY(rig.controller->errorMessage().startsWith("The calibration was cut by the loss of the backend."));
            QCOMPARE(notes->run("kind")->cause, CalibrationRunCause::LostWithBackend);
            return;
        }
        QCOMPARE(rig.controller->state(), QString("STATE_CANCELLED"));
        QCOMPARE(rig.controller->errorMessage(),
                 QString("Cancelled: the backend answers again and has ended the calibration."));
        QVERIFY(!notes->run("kind"));
        // Cancel now only closes the page.
        rig.book->clear();
        QVERIFY(rig.settle([&] { return rig.controller->resetController(); }));
        QCOMPARE(rig.book->count("Cancel"), 0);
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QVERIFY(!rig.controller->cancelOwed());
    }

    // Backend states 0 to 13 as GUI states; 5 with and without the step-completed status.
    void backendStatesMapToGuiStates_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("backendState");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        for (const QString& kind : KINDS) {
            const bool completed = kind == "Ph" || kind == "Turb";
            const QString rows[] = {"STATE_IDLE",          "STATE_INITIALIZED",     "STATE_STEP_IN_PROGRESS",
                                    "STATE_STEP_IN_PROGRESS", "STATE_STEP_FAILED",   "",
                                    "STATE_STEP_IN_PROGRESS", "STATE_STEP_IN_PROGRESS", "STATE_STEP_IN_PROGRESS",
                                    "STATE_STEP_FAILED",   "STATE_SUCCEEDED",       "STATE_FAILED",
                                    "STATE_CANCELLED",     "STATE_FAILED"};
            for (int state = 0; state <= 13; ++state) {
                if (state == 5) continue;
                QTest::newRow(qPrintable(QString("%1 %2").arg(kind).arg(state))) << kind << state << 0 << rows[state];
            }
            QTest::newRow(qPrintable(kind + " 5 with 21"))
                << kind << 5 << 21 << (completed ? "STATE_STEP_COMPLETED" : "STATE_STEP_IN_PROGRESS");
            QTest::newRow(qPrintable(kind + " 5 without 21"))
                << kind << 5 << 0 << (completed ? "STATE_STEP_IN_PROGRESS" : "STATE_STEP_IN_PROGRESS");
        }
    }
    void backendStatesMapToGuiStates() {
        QFETCH(QString, kind);
        QFETCH(int, backendState);
        QFETCH(int, status);
        QFETCH(QString, expected);
        Rig rig(kind);
        rig.running();  // "STATE_STEP_IN_PROGRESS": a state 5 without 21 keeps it
        rig.setStatus(backendState, status);
        QSignalSpy changes(rig.controller.get(), &CalibrationExecutionController::state_Changed);
        QVERIFY(rig.poll() || backendState == 5 || backendState == 6 || backendState == 7);
        QCOMPARE(rig.controller->state(), expected);
        QCOMPARE(changes.count(), expected == "STATE_STEP_IN_PROGRESS" ? 0 : 1);
        if (backendState == 13) {
            QVERIFY(rig.controller->hasError());
            QCOMPARE(rig.controller->errorMessage(),
                     QString("Internal Error: An unexpected error has occurred. (Unknown state)"));
            QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
        }
    }

    // States 5, 6 and 7 are followed up in the same poll; a refusal fails the step.
    void followUpCallsInTheSamePoll_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("backendState");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("refusedText");
        for (const QString& kind : KINDS) {
            if (kind == "O2" || kind == "Cond")
                QTest::newRow(qPrintable(kind + " 5")) << kind << 5 << "Continue"
                                                       << "Unable Continue Calibration due to unexpected backend state. (CSP)";
            QTest::newRow(qPrintable(kind + " 6")) << kind << 6 << "Generate" << "Unable to generate calibration result. (CCC)";
            QTest::newRow(qPrintable(kind + " 7")) << kind << 7 << "Transfer" << "Unable to transfer calibration result. (RR)";
        }
    }
    void followUpCallsInTheSamePoll() {
        QFETCH(QString, kind);
        QFETCH(int, backendState);
        QFETCH(QString, call);
        QFETCH(QString, refusedText);
        {
            Rig rig(kind);
            rig.running();
            rig.setStatus(backendState, 21);
            QVERIFY(rig.poll());
            QCOMPARE(rig.book->count(call.toStdString()), 1);
            QVERIFY(!rig.controller->hasError());
        }
        Rig rig(kind);
        rig.running();
        rig.book->refused.insert(call.toStdString());
        rig.setStatus(backendState, 0);
        QVERIFY(!rig.poll());
        QCOMPARE(rig.controller->state(), QString("STATE_STEP_FAILED"));
        QCOMPARE(rig.controller->errorMessage(), "Internal Error: " + refusedText);
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
    }

    // The timer's status poll waits for a held backend on a worker: the GUI thread goes on
    // meanwhile, no second poll goes out, and the state comes in once the backend answers.
    void heldStatusPollLeavesTheGuiThreadFree_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void heldStatusPollLeavesTheGuiThreadFree() {
        QFETCH(QString, kind);
        Rig rig(kind);
        rig.running();
        rig.book->hold("Status");
        const auto release = qScopeGuard([&] { rig.book->release("Status"); });
        rig.setStatus(4, 0);
        rig.controller->startFetchBackendDataTimer(20);
        QVERIFY(QTest::qWaitFor([&] { return rig.book->count("Status") == 1; }, 5000));
        int ticks = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(10);
        QVERIFY(QTest::qWaitFor([&] { return ticks >= 10; }, 5000));
        QCOMPARE(rig.book->count("Status"), 1);  // no second poll while one is out
        QCOMPARE(rig.controller->state(), QString("STATE_STEP_IN_PROGRESS"));
        rig.book->release("Status");
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->state(), QString("STATE_STEP_FAILED"), 5000);

    }

    // A call the user starts waits for its answer off the GUI thread: it returns at once, says
    // what is pending, refuses a second call meanwhile and ends when the backend answers.
    void heldCallLeavesTheGuiThreadFree_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("after");
        for (const QString& kind : KINDS) {
            QTest::newRow(qPrintable(kind + " start")) << kind << "initializeCalibration" << "Initialize" << "STATE_INITIALIZED";
            QTest::newRow(qPrintable(kind + " next")) << kind << "executeNextCalibrationStep" << "Start" << "STATE_STEP_IN_PROGRESS";
            QTest::newRow(qPrintable(kind + " repeat")) << kind << "repeatCalibration" << "Repeat" << "STATE_STEP_IN_PROGRESS";
            QTest::newRow(qPrintable(kind + " retry")) << kind << "tryToRecoverFromError" << "Status" << "STATE_STEP_IN_PROGRESS";
        }
    }
    void heldCallLeavesTheGuiThreadFree() {
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        QFETCH(QString, held);
        QFETCH(QString, after);
        Rig rig(kind);
        if (operation == "executeNextCalibrationStep") {
            rig.initialized();
        } else if (operation == "repeatCalibration") {
            rig.running();
            rig.setStatus(4, 0);
            QVERIFY(rig.poll());
        } else if (operation == "tryToRecoverFromError") {
            rig.running();
            rig.book->down.insert("Status");
            for (int i = 0; i < 6; ++i) rig.poll();
            rig.book->down.clear();
            QCOMPARE(rig.controller->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
        }
        // A repeat asks the backend first: its step is still failed there until the repeat.
        rig.setStatus(operation == "initializeCalibration" ? 1 : operation == "repeatCalibration" ? 4 : 3);
        rig.book->clear();
        rig.book->hold(held.toStdString());
        const auto release = qScopeGuard([&] { rig.book->release(held.toStdString()); });
        QSignalSpy finished(rig.controller.get(), &CalibrationExecutionController::callFinished);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(operation == "initializeCalibration" ? rig.invoke("initializeCalibration", "s1")
                                                     : rig.invoke(qPrintable(operation)));
        QVERIFY2(clock.elapsed() < 1000, "the call waited on the GUI thread");
        QVERIFY(rig.controller->callPending());
        QCOMPARE(rig.controller->pendingOperation(), operation);
        QVERIFY(QTest::qWaitFor([&] { return rig.book->count(held.toStdString()) == 1; }, 5000));
        if (operation == "repeatCalibration") rig.setStatus(3);
        int ticks = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(10);
        QVERIFY(QTest::qWaitFor([&] { return ticks >= 10; }, 5000));

        // One call out at a time: a second tap sends nothing.
        const int sent = rig.book->count("Start") + rig.book->count("Status");
        QVERIFY(!rig.controller->executeNextCalibrationStep());
        QVERIFY(!rig.controller->tryToRecoverFromError());
        QCOMPARE(rig.book->count("Start") + rig.book->count("Status"), sent);
        QCOMPARE(finished.count(), 0);

        rig.book->release(held.toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(!rig.controller->callPending(), 5000);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), operation);
        QVERIFY(finished.at(0).at(1).toBool());
        QCOMPARE(rig.controller->state(), after);
        // An earlier error's text stays until a reset.
        if (operation == "initializeCalibration" || operation == "executeNextCalibrationStep")
            QVERIFY2(!rig.controller->hasError(), qPrintable(rig.controller->errorMessage()));
        QVERIFY(rig.controller->isFetchBackendDataTimerActive());
    }

    // A held step call that fails names the failure and offers Retry, which goes on from the
    // backend's state; a reply that comes after the user's cancel is dropped.
    void heldCallFailsOrIsCut_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void heldCallFailsOrIsCut() {
        QFETCH(QString, kind);
        Rig rig(kind);
        rig.initialized();
        rig.book->hold("Start");
        rig.book->down.insert("Start");
        auto release = qScopeGuard([&] { rig.book->release("Start"); });
        QSignalSpy finished(rig.controller.get(), &CalibrationExecutionController::callFinished);
        QVERIFY(rig.controller->executeNextCalibrationStep());
        QVERIFY(QTest::qWaitFor([&] { return rig.book->count("Start") == 1; }, 5000));
        rig.book->release("Start");
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QVERIFY(!finished.at(0).at(1).toBool());
        QCOMPARE(rig.controller->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
        QCOMPARE(rig.controller->errorMessage(), QString("Communication Error: Failed to start calibration."));

        // The backend kept the run where it was: Retry goes on from there.
        rig.book->down.clear();
        rig.setStatus(1);
        QVERIFY(rig.settle([&] { return rig.controller->tryToRecoverFromError(); }));
        QCOMPARE(rig.controller->state(), QString("STATE_INITIALIZED"));

        // Cut: the user leaves while the step call is held; its late success changes nothing.
        rig.book->clear();
        rig.book->hold("Start");
        finished.clear();
        QVERIFY(rig.controller->executeNextCalibrationStep());
        QVERIFY(QTest::qWaitFor([&] { return rig.book->count("Start") == 1; }, 5000));
        QVERIFY(rig.controller->resetController());
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QCOMPARE(rig.controller->pendingOperation(), QString("resetController"));
        rig.setStatus(3);
        rig.book->release("Start");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.controller->callPending(), 5000);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), QString("resetController"));
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
        QCOMPARE(rig.book->count("Cancel"), 1);  // the reset cancelled the run behind the held call
    }

    // The calls a poll follows a status up with, the result fetch and the reads a page starts
    // wait for a held backend off the GUI thread: the call returns at once, a call the page
    // started is said as pending, and its answer lands once the backend gives it.
    void heldFollowUpLeavesTheGuiThreadFree_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");  // "poll" for a follow-up of the timer's poll
        QTest::addColumn<int>("backendState");
        QTest::addColumn<QString>("held");       // "Known"/"Persisted": the sensor settings service
        QTest::addColumn<QString>("refusedText");
        const QString csp = "Unable Continue Calibration due to unexpected backend state. (CSP)";
        const QString ccc = "Unable to generate calibration result. (CCC)";
        const QString rr = "Unable to transfer calibration result. (RR)";
        for (const QString& kind : KINDS) {
            if (kind == "O2" || kind == "Cond")
                QTest::newRow(qPrintable(kind + " continue")) << kind << "poll" << 5 << "Continue" << csp;
            QTest::newRow(qPrintable(kind + " generate")) << kind << "poll" << 6 << "Generate" << ccc;
            QTest::newRow(qPrintable(kind + " transfer")) << kind << "poll" << 7 << "Transfer" << rr;
            QTest::newRow(qPrintable(kind + " result")) << kind << "finalizeAndGenerateResults" << 10 << "Result" << "";
        }
        QTest::newRow("Cond manual result") << "Cond" << "poll" << 6 << "Manual" << ccc;
        QTest::newRow("Ph decimal places") << "Ph" << "poll" << 7 << "Known" << "";
        QTest::newRow("Cond sensor settings") << "Cond" << "fetchCondSensorSettings" << 0 << "Persisted" << "";
        QTest::newRow("O2 setting") << "O2" << "initializeCalibration" << 1 << "Setting" << "";
        QTest::newRow("Cond setting") << "Cond" << "initializeCalibration" << 1 << "Setting" << "";
        QTest::newRow("Ph setting") << "Ph" << "initializeCalibration" << 1 << "PhSetting" << "";
        for (const QString& kind : KINDS)
            QTest::newRow(qPrintable(kind + " comment"))
                << kind << "update" + kind + "CalibrationResultWithComment" << 0 << (kind == "O2" ? "UpdateO2" : "Update") << "";
    }
    void heldFollowUpLeavesTheGuiThreadFree() {
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        QFETCH(int, backendState);
        QFETCH(QString, held);
        QFETCH(QString, refusedText);
        Rig rig(kind);
        auto& settingsBook = rig.backend.sensorSettings.book;
        fixtures::CallBook& book = held == "Known" || held == "Persisted" ? settingsBook
                                   : held == "UpdateO2"                   ? rig.backend.results.book
                                   : held == "PhSetting"                  ? rig.backend.ph.settingBook
                                                                          : *rig.book;
        const bool comment = operation.endsWith("WithComment");
        QSignalSpy commentAnswers(rig.controller.get(), &CalibrationExecutionController::commentUpdateReturn);
        const std::string name = held == "PhSetting" ? "Setting" : held.toStdString();
        if (held == "Manual") {
            rig.backend.sensorSettings.conductivity.set_automatic_calib_supported(false);
            QVERIFY(rig.readCondSettings());
        }
        if (operation == "initializeCalibration" && kind == "O2") {
            // An oxygen setting is read at the start only when the first read failed.
            rig.book->down.insert("Setting");
            auto unread = std::make_unique<O2CalibrationSettingController>(nullptr, rig.users.get(), nullptr);
            rig.book->down.clear();
            QVERIFY(!unread->isBackendDataFetched());
            auto c = std::make_unique<O2CalibrationExecutionController>(unread.get(), rig.users.get(), nullptr,
                                                                         rig.auditClient, nullptr, &rig.comments, &rig.list);
            rig.o2 = c.get();
            rig.controller = std::move(c);
            rig.o2Setting = std::move(unread);
        }
        if (operation == "poll" || operation == "finalizeAndGenerateResults") rig.running();
        if (operation == "finalizeAndGenerateResults") {
            rig.setStatus(10);
            QVERIFY(rig.poll());
            rig.setResult(storedResult(kind == "Ph" ? 1 : kind == "O2" ? 2 : kind == "Cond" ? 3 : 4));
        }
        if (!refusedText.isEmpty()) book.refused.insert(name);
        book.clear();
        book.hold(name);
        const auto release = qScopeGuard([&] { book.release(name); });

        QElapsedTimer clock;
        clock.start();
        if (operation == "poll") {
            rig.setStatus(backendState, 21);
            rig.controller->startFetchBackendDataTimer(20);
        } else {
            rig.setStatus(backendState);
            QVERIFY(rig.invoke(qPrintable(operation),
                               operation == "finalizeAndGenerateResults" || comment ? QString() : "s1"));
            QVERIFY2(clock.elapsed() < 1000, "the call waited on the GUI thread");
            QVERIFY(rig.controller->callPending());
            QCOMPARE(rig.controller->pendingOperation(), operation);
        }
        QVERIFY(QTest::qWaitFor([&] { return book.count(name) == 1; }, 5000));
        int ticks = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(10);
        QVERIFY(QTest::qWaitFor([&] { return ticks >= 10; }, 5000));
        if (operation == "poll") QCOMPARE(rig.controller->state(), QString("STATE_STEP_IN_PROGRESS"));
        {
            std::lock_guard<std::mutex> lock(settingsBook.mutex);
            rig.backend.sensorSettings.phDecimals = 4;
            rig.backend.sensorSettings.conductivity.set_manual_set_cell_constant(0.49);
        }
        book.release(name);

        if (!refusedText.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(rig.controller->state(), QString("STATE_STEP_FAILED"), 5000);
            QCOMPARE(rig.controller->errorMessage(), "Internal Error: " + refusedText);
        } else if (held == "Known") {
            QTRY_COMPARE_WITH_TIMEOUT(rig.ph->phDecimalPoint(), 4, 5000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!rig.controller->callPending(), 5000);
            QVERIFY2(!rig.controller->hasError(), qPrintable(rig.controller->errorMessage()));
        }
        if (operation == "finalizeAndGenerateResults")
            QCOMPARE(rig.controller->currentCalibratedSensorCaliVerId(), QString("result-1-v1"));
        if (operation == "fetchCondSensorSettings") QCOMPARE(rig.cond->initialCellConstant(), 0.49);
        if (comment) {
            QCOMPARE(commentAnswers.count(), 1);
            QCOMPARE(commentAnswers.at(0).at(0).toMap().value("status"), QVariant(true));
        }
        if (operation == "initializeCalibration") {
            QCOMPARE(rig.controller->state(), QString("STATE_INITIALIZED"));
            const std::string version = kind == "O2"   ? rig.backend.o2.run.lastInit.o2calibrationsetting().header().itemversionuuid()
                                        : kind == "Cond" ? rig.backend.cond.run.lastInit.condcalibrationsetting().header().itemversionuuid()
                                                         : rig.backend.ph.run.lastInit.calibration_settings_id();
            QCOMPARE(version, std::string(kind == "O2" ? "o2-set-v2" : kind == "Cond" ? "cond-set-v4" : "ph-set-v3"));
            if (kind == "O2") QVERIFY(rig.o2Setting->isBackendDataFetched());
            if (kind == "Ph") {
                // The stored setting's set and points went out and are the setting controller's now.
                const auto& sent = rig.backend.ph.run.lastInit;
                QCOMPARE(sent.calibrationpoints(), 2);
                QCOMPARE(sent.phbufferlist().buffers_size(), 2);
                QVERIFY(rig.phSetting->selectedBufferset());
                QCOMPARE(rig.phSetting->selectedBufferset()->buffers()->rowCount(), 2);
            }
        }
    }

    // A page's start resets and reads the sensor's settings at once: the reset's cancel goes out
    // first, then the read, which ends the call.
    void sensorSettingsReadFollowsTheReset() {
        Rig rig("Cond");
        rig.running();
        rig.backend.sensorSettings.book.clear();
        QSignalSpy finished(rig.controller.get(), &CalibrationExecutionController::callFinished);
        QVERIFY(rig.controller->resetController());
        QVERIFY(rig.cond->fetchCondSensorSettings("s1"));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.controller->callPending(), 5000);
        QCOMPARE(rig.book->count("Cancel"), 1);
        QCOMPARE(rig.backend.sensorSettings.book.count("Persisted"), 1);
        QCOMPARE(finished.count(), 2);
        QCOMPARE(finished.at(1).at(0).toString(), QString("fetchCondSensorSettings"));
        QVERIFY(finished.at(1).at(1).toBool());
    }

    // Five failed polls change nothing; the sixth shows the communication error; a good poll
    // in between starts the count again. A dropped follow-up counts like a failed poll.
    void sixthFailedPollShowsTheCommunicationError_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void sixthFailedPollShowsTheCommunicationError() {
        QFETCH(QString, kind);
        Rig rig(kind);
        rig.running();
        rig.book->down.insert("Status");
        for (int i = 0; i < 4; ++i) QVERIFY(!rig.poll());
        rig.book->down.clear();
        QVERIFY(rig.poll());
        rig.book->down.insert("Status");
        for (int i = 0; i < 5; ++i) QVERIFY(!rig.poll());
        QCOMPARE(rig.controller->state(), QString("STATE_STEP_IN_PROGRESS"));
        QVERIFY(!rig.controller->hasError());
        QVERIFY(rig.controller->isFetchBackendDataTimerActive());
        QVERIFY(!rig.poll());
        QCOMPARE(rig.controller->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
        QCOMPARE(rig.controller->errorMessage(), QString("Communication Error: Failed to fetch backend data."));
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());

        // Recovery polls once and resumes at 1000 ms with the state the backend reports.
        rig.book->down.clear();
        rig.setStatus(4, 0);
        QVERIFY(rig.settle([&] { return rig.controller->tryToRecoverFromError(); }));
        QCOMPARE(rig.controller->state(), QString("STATE_STEP_FAILED"));
        QVERIFY(rig.controller->isFetchBackendDataTimerActive());
        QCOMPARE(rig.controller->fetchBackendDataTimerInterval(), 1000);
        rig.book->down.insert("Status");
        QVERIFY(!rig.settle([&] { return rig.controller->tryToRecoverFromError(); }));
        QCOMPARE(rig.controller->errorMessage(), QString("Communication Error: Failed to recover from error."));
    }

    // An oxygen run lost in its transfer is not said to have stored nothing while the backend keeps
    // its result: the backend settles it when it is back. Lost before the transfer, with nothing
    // kept, or not taken by the sensor, it is; stored, it says with which calibration the sensor
    // measures.
    void o2RunLostInItsTransferSaysWhatTheBackendMakesOfIt_data() {
        QTest::addColumn<int>("lastState");
        QTest::addColumn<int>("fate");  // -1: none kept
        QTest::addColumn<bool>("elsewhereInForce");
        QTest::addColumn<QString>("text");
        using Fate = calibration::KeptResultFate;
        const QString nothing = "The calibration was cut by the loss of the backend. Nothing of it was stored, and the "
                                "sensor keeps the calibration it had before; start it again.";
        const QString dropped = "The calibration was cut by the loss of the backend. Nothing of it was stored; the "
                                "sensor's calibration information shows the calibration in force. Start it again.";
        const QString settled = "The calibration was cut by the loss of the backend during its transfer. If the sensor "
                                "had taken it, it is stored; otherwise the sensor is back on its settings before.";
        QTest::newRow("step") << 3 << -1 << false << nothing;
        QTest::newRow("transferring, kept") << 8 << int(Fate::KEPT) << false << settled;
        QTest::newRow("transfer failed, kept") << 9 << int(Fate::KEPT) << false << settled;
        QTest::newRow("transferring, nothing kept") << 8 << -1 << false << nothing;
        // Not taken, the sensor shows a calibration that is not the run's: maybe one made elsewhere.
        QTest::newRow("transferring, not taken") << 8 << int(Fate::NOT_TAKEN) << false << dropped;
        // The record did not read: whether the sensor took a result it held is not known.
        QTest::newRow("step, record set aside") << 3 << int(Fate::SET_ASIDE) << false << nothing;
        QTest::newRow("transfer failed, record set aside")
            << 9 << int(Fate::SET_ASIDE) << false
            << "The calibration was cut by the loss of the backend during the transfer of its result. Its result kept "
               "by the backend could not be read and was set aside: it is not in the calibration history. The "
               "sensor's calibration information shows the calibration in force.";
        QTest::newRow("transfer failed, stored behind another")
            << 9 << int(Fate::STORED) << true
            << "The calibration was cut by the loss of the backend during the transfer of its result. The sensor had "
               "taken it: it is stored in the calibration history; the sensor measures with a calibration made "
               "elsewhere.";
        QTest::newRow("transferring, stored")
            << 8 << int(Fate::STORED) << false
            << "The calibration was cut by the loss of the backend during the transfer of its result. The sensor had "
               "taken it: it is stored in the calibration history and in force.";
    }
    void o2RunLostInItsTransferSaysWhatTheBackendMakesOfIt() {
        QFETCH(int, lastState);
        QFETCH(int, fate);
        QFETCH(bool, elsewhereInForce);
        QFETCH(QString, text);
        Rig rig("O2");
        if (fate >= 0) rig.keepFate(fate, elsewhereInForce);
        rig.running();
        rig.setStatus(lastState, lastState == 9 ? 13 : 0);
        rig.poll();
        rig.setStatus(0);
        rig.poll();
        QVERIFY(rig.controller->runLost());
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->errorMessage(), text, 5000);
        if (fate == calibration::KeptResultFate::KEPT) {
            // Still kept: asked again, and the text stays until the backend says more.
            QTRY_VERIFY_WITH_TIMEOUT(rig.book->count("Fates") >= 2, 6000);
            QCOMPARE(rig.controller->errorMessage(), text);
        }
    }

    // A run lost once its own transfer call went out (its last poll saw the result ready, not the
    // transfer) is not said to have stored nothing: it says that the history enters what the sensor
    // took, and once the history holds a calibration of its sensor made since the run began, that
    // it is stored. Another sensor's calibration, or an older one of its own, changes nothing.
    void runLostAfterItsTransferCallSaysWhatTheHistoryHolds_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void runLostAfterItsTransferCallSaysWhatTheHistoryHolds() {
        QFETCH(QString, kind);
        const QString stored = "The calibration was cut by the loss of the backend during the transfer of its result. "
                               "The sensor had taken it: it is stored in the calibration history and in force.";
        Rig rig(kind);
        // The backend keeps the run's result until the sensor says whether it took it.
        rig.keptFates->add_fates()->set_sensor_id("s1");
        rig.running();
        rig.setStatus(7);
        QVERIFY(rig.poll());
        QCOMPARE(rig.book->count("Transfer"), 1);
        rig.setStatus(0);
        QVERIFY(rig.poll());
        QVERIFY(rig.controller->runLost());
        const QString inTransfer = rig.controller->errorMessage();
        QVERIFY2(!inTransfer.contains("Nothing was stored"), qPrintable(inTransfer));
        rig.backend.storeCalibration("other-sensor", "s2");
        rig.backend.storeCalibration("older", "s1", 3600);
        QTest::qWait(2500);
        QVERIFY(rig.backend.results.book.count("Filter") >= 2);
        QCOMPARE(rig.controller->errorMessage(), inTransfer);
        rig.backend.storeCalibration("this-run", "s1");
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->errorMessage(), stored, 5000);
    }

    // A run lost after its transfer call says what the backend's kept results show; while the
    // backend does not answer, it says what happens next and asks again.
    void runLostSaysWhatTheBackendKeptBecameOf_data() {
        QTest::addColumn<int>("fate");
        QTest::addColumn<bool>("fatesDown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("elsewhereInForce");
        using Fate = calibration::KeptResultFate;
        const QString stored = "The calibration was cut by the loss of the backend during the transfer of its result. "
                               "The sensor had taken it: it is stored in the calibration history and in force.";
        QTest::newRow("stored behind a calibration made elsewhere")
            << int(Fate::STORED) << false
            << "The calibration was cut by the loss of the backend during the transfer of its result. The sensor had "
               "taken it: it is stored in the calibration history; the sensor measures with a calibration made "
               "elsewhere."
            << true;
        QTest::newRow("not taken") << int(Fate::NOT_TAKEN) << false
                                   << "The calibration was cut by the loss of the backend. Nothing of it was stored; "
                                      "the sensor's calibration information shows the calibration in force. Start it "
                                      "again." << false;
        QTest::newRow("set aside") << int(Fate::SET_ASIDE) << false
                                   << "The calibration was cut by the loss of the backend during the transfer of its "
                                      "result. Its result kept by the backend could not be read and was set aside: it "
                                      "is not in the calibration history. The sensor's calibration information shows "
                                      "the calibration in force." << false;
        QTest::newRow("stored by the settle") << int(Fate::STORED) << false << stored << false;
        QTest::newRow("no answer, then stored") << int(Fate::STORED) << true << stored << false;
    }
    void runLostSaysWhatTheBackendKeptBecameOf() {
        QFETCH(int, fate);
        QFETCH(bool, fatesDown);
        QFETCH(QString, text);
        QFETCH(bool, elsewhereInForce);
        Rig rig("Cond");
        rig.keepFate(fate, elsewhereInForce);
        if (fatesDown) rig.book->down.insert("Fates");
        rig.running();
        rig.setStatus(7);
        QVERIFY(rig.poll());
        rig.setStatus(0);
        QVERIFY(rig.poll());
        QVERIFY(rig.controller->runLost());
        const QString inTransfer = rig.controller->errorMessage();
        if (fatesDown) {
            QTRY_VERIFY_WITH_TIMEOUT(rig.book->count("Fates") >= 2, 6000);
            QCOMPARE(rig.controller->errorMessage(), inTransfer);
            rig.book->down.clear();
        }
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->errorMessage(), text, 5000);
    }

    // A run waiting at a failed transfer (Repeat or Cancel) follows the backend without a tap: the
    // result its settle stores meanwhile is said to be stored (and with which calibration the
    // sensor measures), one it dropped or set aside is said not saved with Repeat still sending the
    // retry (the backend keeps and writes the result again), and a backend started again meanwhile
    // loses the run at once.
    void failedTransferFollowsTheBackend_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("then");
        const QString stored = "Result stored: the sensor has taken the new calibration, and the calibration history "
                               "holds it. Cancel now only closes the run; Repeat stores nothing twice.";
        const QString elsewhere = "Result stored in the calibration history; the sensor measures with a calibration "
                                  "made elsewhere. Cancel now only closes the run; Repeat stores nothing twice.";
        QTest::newRow("pH, refused store, stored") << "Ph" << 15 << stored;
        QTest::newRow("cond, refused store, stored behind another") << "Cond" << 15 << elsewhere;
        QTest::newRow("oxygen, sensor cut off, stored") << "O2" << 13 << stored;
        QTest::newRow("pH, backend started again") << "Ph" << 15 << QString();
        QTest::newRow("turbidity, refused store, not taken")
            << "Turb" << 15
            << "Result not saved: the backend found that the sensor does not measure with the new calibration, and "
               "the calibration history does not hold it. The sensor's calibration information shows the calibration "
               "in force.";
        QTest::newRow("oxygen, refused store, set aside")
            << "O2" << 15
            << "Result not saved: the result the backend kept could not be read and was set aside for service; it is "
               "not in the calibration history. The sensor's calibration information shows the calibration in force.";
    }
    void failedTransferFollowsTheBackend() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, then);
        Rig rig(kind);
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.keptFates->add_fates()->set_sensor_id("s1");
        }
        rig.running();
        rig.setStatus(9, status);
        QVERIFY(rig.poll());
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
        const QString waiting = rig.controller->errorMessage();
        QTRY_VERIFY_WITH_TIMEOUT(rig.book->count("Fates") >= 1, 5000);
        QCOMPARE(rig.controller->errorMessage(), waiting);
        QVERIFY(!rig.controller->resultStoredShown());
        if (then.isEmpty()) {
            rig.setStatus(0);
            QTRY_VERIFY_WITH_TIMEOUT(rig.controller->runLost(), 5000);
            QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
            return;
        }
        const bool stored = then.startsWith("Result stored");
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            auto* kept = rig.keptFates->mutable_fates(0);
            kept->set_fate(stored                         ? calibration::KeptResultFate::STORED
                           : then.contains("set aside") ? calibration::KeptResultFate::SET_ASIDE
                                                        : calibration::KeptResultFate::NOT_TAKEN);
            kept->set_elsewhere_in_force(then.contains("elsewhere"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->errorMessage(), then, 5000);
        QVERIFY(!rig.controller->runLost());
        if (!stored) {
            // A result not stored is no success; Repeat sends the retry that writes it again.
            QVERIFY(!rig.controller->resultStoredShown());
            QCOMPARE(rig.controller->state(), QString("STATE_STEP_FAILED"));
            QVERIFY(rig.repeat());
            QCOMPARE(rig.book->count("RetryTransfer"), 1);
            return;
        }
        // Said in the page's normal style, until another text takes its place.
        QVERIFY(rig.controller->resultStoredShown());
        rig.setStatus(0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.controller->runLost(), 5000);
        QVERIFY(!rig.controller->resultStoredShown());
    }

    // A failed transfer whose result the backend has already dropped is said so at once, not
    // first as one that Repeat may still store.
    void failedTransferSaysTheKnownFateAtOnce() {
        Rig rig("Cond");
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            auto* kept = rig.keptFates->add_fates();
            kept->set_sensor_id("s1");
            kept->set_fate(calibration::KeptResultFate::NOT_TAKEN);
        }
        rig.running();
        rig.setStatus(9, 13, 6);
        QVERIFY(rig.poll());
        QTRY_VERIFY2_WITH_TIMEOUT(rig.controller->errorMessage().startsWith("Result not saved: the backend found that the sensor does "
                                                                   "not measure with the new calibration"),
                                  qPrintable(rig.controller->errorMessage()), 1000);
        QVERIFY(!rig.controller->errorMessage().contains("Repeat stores it"));
    }

    // At the interface's start, each cut run is said as the backend knows it: ended with the sensor
    // as before, not ended (its cancel refused), stored, or not known yet; a run only opened is
    // ended without a word. The notice reads the run's note, which the run wrote from its first step.
    void cutNoticeSaysWhatBecameOfTheRun_data() {
        QTest::addColumn<bool>("noted");
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<int>("backendState");
        QTest::addColumn<bool>("cancelRefused");
        QTest::addColumn<bool>("storedSince");
        QTest::addColumn<bool>("historyDown");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("fate");  // what the backend keeps or recorded of the run: -1 nothing
        QTest::addColumn<bool>("storedElsewhere");
        using Fate = calibration::KeptResultFate;
        const QString ended = "It has been ended, and the sensor keeps the settings it had before it.";
        const QString notEnded = "The backend could not end it yet; the next start of this calibration ends it";
        const QString notYet = "If the sensor took the result, the backend enters it into the calibration history";
        const QString unknown = "The backend does not answer yet, so what became of it is not known";
        const int none = -1, kept = int(Fate::KEPT), stored = int(Fate::STORED);
        QTest::newRow("opened only") << false << false << 1 << false << false << false << QString() << none << false;
        QTest::newRow("noted, in a step") << true << false << 3 << false << false << false << ended << none << false;
        QTest::newRow("not noted, in a step") << false << false << 3 << false << false << false << ended << none << false;
        QTest::newRow("cancel refused") << true << false << 3 << true << false << false << notEnded << none << false;
        QTest::newRow("in transfer, stored") << true << true << 9 << false << true << false << kStoredAfterCut << none << false;
        QTest::newRow("in transfer, stored behind another")
            << true << true << 9 << false << false << false
            << "The sensor had taken its result: it is stored in the calibration history; the sensor measures with a "
               "calibration made elsewhere." << stored << true;
        QTest::newRow("in transfer, stored by the settle")
            << true << true << 9 << false << false << false << kStoredAfterCut << stored << false;
        QTest::newRow("in transfer, not taken") << true << true << 9 << false << false << false << ended
                                                << int(Fate::NOT_TAKEN) << false;
        QTest::newRow("in transfer, nothing kept") << true << true << 8 << false << false << false << ended << none << false;
        // The kept record did not read: in a step it held the sensor's settings alone.
        QTest::newRow("noted, in a step, record set aside")
            << true << false << 3 << false << false << false
            << "It ended before the transfer of its result: nothing of it reached the sensor's calibration or the "
               "calibration history. The sensor's settings kept for it could not be read and were set aside for service: they "
               "were not restored." << int(Fate::SET_ASIDE) << false;
        QTest::newRow("in transfer, record set aside")
            << true << true << 9 << false << false << false
            << "The result the backend kept for it could not be read and was set aside" << int(Fate::SET_ASIDE) << false;
        QTest::newRow("in transfer, not yet") << true << true << 8 << false << false << false << notYet << kept << false;
        QTest::newRow("not noted, in transfer") << false << false << 8 << false << false << false << notYet << kept << false;
        QTest::newRow("backend restarted too, stored")
            << true << true << 0 << false << true << false << kStoredAfterCut << none << false;
        QTest::newRow("history unreadable") << true << true << 0 << false << false << true << unknown << kept << false;
        QTest::newRow("nothing open, nothing noted") << false << false << 0 << false << false << false << QString() << none << false;
    }
    void cutNoticeSaysWhatBecameOfTheRun() {
        QFETCH(bool, noted);
        QFETCH(bool, transfer);
        QFETCH(int, backendState);
        QFETCH(bool, cancelRefused);
        QFETCH(bool, storedSince);
        QFETCH(bool, historyDown);
        QFETCH(QString, said);
        QFETCH(int, fate);
        QFETCH(bool, storedElsewhere);
        QTemporaryDir dir;
        const auto notes = std::make_shared<CalibrationRunNotes>(dir.filePath("runs"));
        Rig rig("O2");
        if (noted) {
            notes->beginRun("oxygen", "s1", QDateTime::currentDateTimeUtc().addSecs(-60));
            if (transfer) notes->markTransfer("oxygen");
        }
        rig.backend.storeCalibration("before", "s1", 3600);
        if (storedSince) rig.backend.storeCalibration("run", "s1", 10);
        if (historyDown) rig.backend.results.book.down.insert("Filter");
        if (fate >= 0) rig.keepFate(fate, storedElsewhere);
        if (cancelRefused) rig.book->refused.insert("Cancel");
        rig.setStatus(backendState);
        CalibrationCutNotice notice({{"oxygen", rig.controller.get()}}, notes);
        QSignalSpy checked(&notice, &CalibrationCutNotice::checked);
        notice.check();
        QVERIFY(checked.wait(10000));
        QCOMPARE(rig.book->count("Cancel"), backendState >= 1 && backendState <= 9 ? 1 : 0);
        if (said.isEmpty()) {
            QVERIFY2(notice.cutKinds().isEmpty(), qPrintable(notice.message()));
            QVERIFY(!notes->cut("oxygen"));
            return;
        }
        QCOMPARE(notice.cutKinds(), QStringList{"oxygen"});
        QVERIFY2(notice.message().startsWith("A calibration was cut (Oxygen)"), qPrintable(notice.message()));
        QTRY_VERIFY2_WITH_TIMEOUT(notice.message().contains(said), qPrintable(notice.message()), 3000);
        // A record set aside is told once, in the cut's own paragraph.
        if (fate == calibration::KeptResultFate::SET_ASIDE) QCOMPARE(notice.told(), 1);
        QVERIFY(!notes->run("oxygen"));
        QVERIFY(notes->cut("oxygen"));
        // What was not known yet is asked again while the notice is shown.
        if (transfer && fate == calibration::KeptResultFate::KEPT) {
            rig.backend.results.book.down.clear();
            rig.backend.storeCalibration("run", "s1", 10);
            QTRY_VERIFY_WITH_TIMEOUT(notice.message().contains(kStoredAfterCut), 8000);
        }
        notice.dismiss();
        QVERIFY(notice.cutKinds().isEmpty());
        QVERIFY(!notes->cut("oxygen"));
    }

    // A pH run cut in its transfer is said as the backend's kept results show it: still kept (not
    // known yet, and stored once the sensor shows it took it), not taken, stored, set aside, or
    // nothing kept at all (the sensor was not written); a backend that does not answer is asked
    // again. A record set aside of another sensor is told on its own and acknowledged at the OK.
    void cutNoticeSaysWhatTheBackendKeptBecameOf_data() {
        QTest::addColumn<int>("fate");  // -1: none kept
        QTest::addColumn<bool>("fatesDown");
        QTest::addColumn<QString>("said");
        const QString ended = "It has been ended, and the sensor keeps the settings it had before it.";
        const QString notYet = "If the sensor took the result, the backend enters it into the calibration history";
        const QString setAside = "The result the backend kept for it could not be read and was set aside";
        const QString unknown = "The backend does not answer yet, so what became of it is not known";
        using Fate = calibration::KeptResultFate;
        QTest::newRow("kept, then taken") << int(Fate::KEPT) << false << notYet;
        QTest::newRow("not taken") << int(Fate::NOT_TAKEN) << false << ended;
        QTest::newRow("stored by the settle") << int(Fate::STORED) << false << kStoredAfterCut;
        QTest::newRow("set aside") << int(Fate::SET_ASIDE) << false << setAside;
        QTest::newRow("nothing kept") << -1 << false << ended;
        QTest::newRow("no answer") << -1 << true << unknown;
    }
    void cutNoticeSaysWhatTheBackendKeptBecameOf() {
        QFETCH(int, fate);
        QFETCH(bool, fatesDown);
        QFETCH(QString, said);
        using Fate = calibration::KeptResultFate;
        QTemporaryDir dir;
        const auto notes = std::make_shared<CalibrationRunNotes>(dir.filePath("runs"));
        Rig rig("Ph");
        notes->beginRun("pH", "s1", QDateTime::currentDateTimeUtc().addSecs(-60));
        notes->markTransfer("pH");
        const auto script = [&](int which, const std::string& record = "") {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.keptFates->clear_fates();
            if (which < 0) return;
            Fate* kept = rig.keptFates->add_fates();
            kept->set_fate(static_cast<Fate::Fate>(which));
            kept->set_sensor_id("s1");
            kept->set_record(record);
        };
        script(fate, fate == Fate::SET_ASIDE ? "kPh-s1.pb.set-aside" : "");
        if (fatesDown) rig.book->down.insert("Fates");
        rig.setStatus(8);
        CalibrationCutNotice notice({{"pH", rig.controller.get()}}, notes);
        QSignalSpy checked(&notice, &CalibrationCutNotice::checked);
        notice.check();
        QVERIFY(checked.wait(10000));
        QCOMPARE(notice.cutKinds(), QStringList{"pH"});
        QTRY_VERIFY2_WITH_TIMEOUT(notice.message().contains(said), qPrintable(notice.message()), 3000);
        // Told once: the cut's own paragraph says the record set aside.
        QCOMPARE(notice.told(), 1);
        if (fate == Fate::KEPT || fatesDown) {
            // The sensor showed it took it: the backend stored it.
            rig.book->down.clear();
            script(Fate::STORED);
            QTRY_VERIFY_WITH_TIMEOUT(notice.message().contains(kStoredAfterCut), 8000);
        }
        notice.dismiss();
        QCOMPARE(notice.told(), 0);
        QVERIFY(!notes->cut("pH"));
    }

    // The start's notice names the kind that ran (a BOD run as BOD), what cut it (the interface's
    // stop, a cancel the backend did not get, the backend's loss) and what the backend knows became
    // of it, in the instrument's language, and follows a switch of the language. A run the
    // backend held that no interface noted is asked for too: its sensor's last kept result answers.
    void cutNoticeNamesKindCauseAndFate_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<int>("cause");    // -1: not noted
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<int>("fate");     // what the backend kept of the run: -1 nothing
        QTest::addColumn<bool>("storedSince");
        QTest::addColumn<bool>("inGerman");
        QTest::addColumn<QString>("said");
        using Fate = calibration::KeptResultFate;
        const int stopped = int(CalibrationRunCause::InterfaceStopped);
        const int notReached = int(CalibrationRunCause::CancelNotReached);
        const int lost = int(CalibrationRunCause::LostWithBackend);
        const QString notYet = "If the sensor took the result, the backend enters it into the calibration history as "
                               "soon as it can read the sensor; otherwise the sensor keeps the calibration it had "
                               "before. This message changes once the backend knows.";
        const QString storedDe = "Der Sensor hatte ihr Ergebnis übernommen: Es ist in der Kalibrierhistorie gespeichert "
                                 "und gilt.";
        QTest::newRow("pH, interface stopped, stored")
            << "Ph" << "" << stopped << true << -1 << true << false
            << "A calibration was cut (pH): the interface stopped while it ran. " + kStoredAfterCut;
        QTest::newRow("pH, interface stopped, stored, German")
            << "Ph" << "" << stopped << true << -1 << true << true
            << "Eine Kalibrierung wurde abgebrochen (pH), weil die Bedienoberfläche während der Kalibrierung beendet "
               "wurde. " + storedDe;
        QTest::newRow("oxygen, cancel not reached, ended")
            << "O2" << "" << notReached << false << -1 << false << false
            << "A calibration was cancelled (Oxygen) while the backend did not answer; the interface stopped before the "
               "backend had the cancel. It has been ended, and the sensor keeps the settings it had before it. Start "
               "the calibration again.";
        QTest::newRow("oxygen, cancel not reached, ended, German")
            << "O2" << "" << notReached << false << -1 << false << true
            << "Eine Kalibrierung wurde abgebrochen (Sauerstoff), während das Backend nicht antwortete; die "
               "Bedienoberfläche wurde beendet, bevor das Backend den Abbruch erhielt. Sie wurde beendet, und der "
               "Sensor behält die Einstellungen, die er davor hatte. Bitte die Kalibrierung neu starten.";
        QTest::newRow("BOD, lost with the backend, not known yet")
            << "O2" << "BOD" << lost << true << int(Fate::KEPT) << false << false
            << "A calibration was cut (BOD) by the loss of the backend. " + notYet;
        QTest::newRow("BOD, lost with the backend, not known yet, German")
            << "O2" << "BOD" << lost << true << int(Fate::KEPT) << false << true
            << "Eine Kalibrierung wurde durch den Verlust des Backends abgebrochen (BSB). Hat der Sensor das Ergebnis "
               "übernommen, trägt das Backend es in die Kalibrierhistorie ein, sobald es den Sensor lesen kann; sonst "
               "behält der Sensor seine Kalibrierung von davor. Diese Meldung ändert sich, sobald das Backend es weiß.";
        QTest::newRow("BOD, interface stopped in transfer")
            << "O2" << "BOD" << stopped << true << int(Fate::KEPT) << false << false
            << "A calibration was cut (BOD) during the transfer of its result: the interface stopped while it ran. " +
                   notYet;
        QTest::newRow("conductivity, cancel not reached, stored elsewhere")
            << "Cond" << "" << notReached << true << int(Fate::STORED) << false << false
            << "A calibration was cancelled (Conductivity) while the backend did not answer; the interface stopped "
               "before the backend had the cancel. The sensor had taken its result: it is stored in the calibration "
               "history; the sensor measures with a calibration made elsewhere.";
        QTest::newRow("turbidity, lost with the backend, set aside, German")
            << "Turb" << "" << lost << true << int(Fate::SET_ASIDE) << false << true
            << "Eine Kalibrierung wurde durch den Verlust des Backends abgebrochen (Trübung). Das Ergebnis, das das "
               "Backend für sie aufbewahrt hat, ließ sich nicht lesen und wurde beiseitegelegt: Es ist nicht in der "
               "Kalibrierhistorie. Die Kalibrierinformationen des Sensors zeigen die geltende Kalibrierung.";
        // A check stores no calibration: it is told as a check.
        QTest::newRow("oxygen check, interface stopped, ended")
            << "O2" << "check" << stopped << false << -1 << false << false
            << "A check was cut (LYR Check): the interface stopped while it ran. It has been ended, and the sensor "
               "keeps the settings it had before it. Start the check again.";
        QTest::newRow("oxygen check, lost with the backend, ended, German")
            << "O2" << "check" << lost << false << -1 << false << true
            << "Ein Check wurde durch den Verlust des Backends abgebrochen (LYR-Check). Er wurde beendet, und der "
               "Sensor behält die Einstellungen, die er davor hatte. Bitte den Check neu starten.";
        QTest::newRow("pH, not noted, in transfer, stored last")
            << "Ph" << "" << -1 << true << int(Fate::STORED) << false << false
            << "A calibration was cut (pH): the interface stopped while it ran. " + kStoredAfterCut;
        QTest::newRow("pH, not noted, in transfer, kept last")
            << "Ph" << "" << -1 << true << int(Fate::KEPT) << false << false
            << "A calibration was cut (pH) during the transfer of its result: the interface stopped while it ran. " +
                   notYet;
    }
    void cutNoticeNamesKindCauseAndFate() {
        QFETCH(QString, kind);
        QFETCH(QString, variant);
        QFETCH(int, cause);
        QFETCH(bool, transfer);
        QFETCH(int, fate);
        QFETCH(bool, storedSince);
        QFETCH(bool, inGerman);
        QFETCH(QString, said);
        const QString name = kind == "Ph" ? "pH" : kind == "O2" ? "oxygen" : kind == "Cond" ? "conductivity" : "turbidity";
        QTemporaryDir dir;
        const auto notes = std::make_shared<CalibrationRunNotes>(dir.filePath("runs"));
        Rig rig(kind);
        if (cause >= 0) {
            notes->beginRun(name, "s1", QDateTime::currentDateTimeUtc().addSecs(-60), variant);
            if (transfer) notes->markTransfer(name);
            notes->markCause(name, static_cast<CalibrationRunCause>(cause));
        }
        rig.backend.storeCalibration("before", "s1", 3600);
        if (storedSince) rig.backend.storeCalibration("run", "s1", 10);
        if (fate >= 0) rig.keepFate(fate, fate == calibration::KeptResultFate::STORED && kind == "Cond");
        rig.setStatus(transfer ? 9 : 3);
        const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
        if (inGerman) QCoreApplication::installTranslator(&german);
        CalibrationCutNotice notice({{name, rig.controller.get()}}, notes);
        QSignalSpy checked(&notice, &CalibrationCutNotice::checked);
        notice.check();
        QVERIFY(checked.wait(10000));
        QCOMPARE(notice.cutKinds(), QStringList{name});
        QTRY_COMPARE_WITH_TIMEOUT(notice.message(), said, 3000);
        QCOMPARE(notice.told(), 1);
        if (inGerman) return;
        // The instrument's language arrives: the notice is worded anew.
        QSignalSpy reworded(&notice, &CalibrationCutNotice::cutKindsChanged);
        QCoreApplication::installTranslator(&german);
        QVERIFY(reworded.count() >= 1);
        QVERIFY2(notice.message().startsWith(variant == "check" ? "Ein Check wurde" : "Eine Kalibrierung wurde"),
                 qPrintable(notice.message()));
    }

    // A start while the backend does not answer tells a noted run as not known, never as ended:
    // its check goes on until the backend answers, which then ends the run, and the notice says so.
    void cutNoticeChecksAgainUntilTheBackendAnswers() {
        QTemporaryDir dir;
        const auto notes = std::make_shared<CalibrationRunNotes>(dir.filePath("runs"));
        notes->beginRun("oxygen", "s1", QDateTime::currentDateTimeUtc().addSecs(-60));
        Rig rig("O2");
        rig.setStatus(3);
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.book->down.insert("Status");
        }
        CalibrationCutNotice notice({{"oxygen", rig.controller.get()}}, notes);
        QSignalSpy checked(&notice, &CalibrationCutNotice::checked);
        notice.check();
        QVERIFY(checked.wait(40000));
        QCOMPARE(rig.book->count("Cancel"), 0);
        QCOMPARE(notice.message(), QString("A calibration was cut (Oxygen): the interface stopped while it ran. The "
                                           "backend does not answer yet, so what became of it is not known; this "
                                           "message changes once it answers."));
        rig.answerAgain();
        QTRY_COMPARE_WITH_TIMEOUT(rig.book->count("Cancel"), 1, 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(notice.message().contains("It has been ended"), qPrintable(notice.message()), 15000);
    }

    // The second check ends only the run the note names: a run the user started since the start's
    // check is the user's, and another sensor's run is not the one cut. Neither is cancelled.
    void cutNoticeCheckAgainLeavesTheUsersStart() { checkAgainLeavesOthersRun(true); }
    void cutNoticeCheckAgainLeavesAnotherSensorsRun() { checkAgainLeavesOthersRun(false); }

    void recordSetAsideIsToldUntilAcknowledged() {
        using Fate = calibration::KeptResultFate;
        QTemporaryDir dir;
        Rig rig("Turb");
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            Fate* aside = rig.keptFates->add_fates();
            aside->set_fate(Fate::SET_ASIDE);
            aside->set_sensor_id("s9");
            aside->set_record("kTurbidity-7339-6974.pb.set-aside");
            // A settled one is no news.
            rig.keptFates->add_fates()->set_fate(Fate::STORED);
        }
        CalibrationCutNotice notice({{"turbidity", rig.controller.get()}},
                                    std::make_shared<CalibrationRunNotes>(dir.filePath("runs")));
        notice.check();
        QTRY_COMPARE_WITH_TIMEOUT(notice.told(), 1, 5000);
        QVERIFY(notice.cutKinds().isEmpty());
        QCOMPARE(notice.message(),
                 QString("A calibration result (Turbidity, sensor s9) that the backend kept for a cut run could not be "
                         "read and was set aside for service: it is not in the calibration history. The sensor's "
                         "calibration information shows the calibration in force."));
        notice.dismiss();
        QCOMPARE(notice.told(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(rig.book->count("Acknowledge"), 1, 3000);
        // The next start is not told it again.
        const int asked = rig.book->count("Fates");
        CalibrationCutNotice next({{"turbidity", rig.controller.get()}},
                                  std::make_shared<CalibrationRunNotes>(dir.filePath("runs")));
        next.check();
        QTRY_VERIFY_WITH_TIMEOUT(rig.book->count("Fates") > asked, 5000);
        QTest::qWait(100);
        QCOMPARE(next.told(), 0);
    }

    // An oxygen run the backend refuses before touching the sensor says why, by the reason's
    // status; without a reason the frame's text stands.
    void o2InitialisationRefusedForWhatACutRunLeftSaysWhy_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("not restored") << 8
                                      << "Not started: the settings a cut calibration left could not be restored. Set "
                                         "the sensor's t90 and relative slope on its settings screen or confirm them, "
                                         "then start again.";
        QTest::newRow("not settled") << 13
                                     << "Not started: a cut calibration of this sensor is not settled yet. Try again in a "
                                        "moment.";
        QTest::newRow("not kept") << 12 << "Not started: the sensor's settings cannot be kept while it is calibrated.";
        QTest::newRow("cap not given yet") << 9
                                           << "Not started: the sensor does not give its cap yet. Try again in a moment.";
        QTest::newRow("no reason") << -1 << "Calibration failed: initialization not possible.";
    }
    void o2InitialisationRefusedForWhatACutRunLeftSaysWhy() {
        QFETCH(int, status);
        QFETCH(QString, text);
        Rig rig("O2");
        if (status >= 0) {
            proto::korvane::ds::calibration::CalibRequestStatus reason;
            reason.set_status(static_cast<proto::korvane::ds::calibration::Status>(status));
            reason.set_text("O2 Calibration initialization failed: ...");
            rig.backend.o2.run.initReply.mutable_status()->mutable_extended_status()->PackFrom(reason);
        }
        rig.book->refused.insert("Initialize");
        QVERIFY(!rig.init());
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QCOMPARE(rig.controller->errorMessage(), text);
    }

    // A backend started again answers idle mid-run: after the communication error, Retry ends
    // on the start page with the run named lost, and a new start clears it. Idle outside a run
    // loses nothing; polls while the backend is known to be gone end in the lost run too.
    void runLostByARestartedBackend_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void runLostByARestartedBackend() {
        QFETCH(QString, kind);
        const QString notKnown = "The calibration was cut by the loss of the backend. What became of it is not known "
                                 "yet; this message changes once the backend answers.";
        // Nothing kept and nothing stored: the backend shows that the sensor was not written.
        const QString lost = "The calibration was cut by the loss of the backend. Nothing of it was stored, and the "
                             "sensor keeps the calibration it had before; start it again.";
        Rig rig(kind);
        const auto capIs = [&](const char* cap) {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.backend.o2.run.statusReply.set_sensor_cap_serial(cap);
        };
        if (kind == "O2") capIs("CAP-7");
        rig.running();
        rig.book->down.insert("Status");
        for (int i = 0; i < 6; ++i) QVERIFY(!rig.poll());
        QCOMPARE(rig.controller->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
        rig.book->down.clear();
        rig.setStatus(0);
        // A backend without a run names no cap; the page keeps the run's.
        if (kind == "O2") capIs("Unknown");
        QSignalSpy lostChanges(rig.controller.get(), &CalibrationExecutionController::runLostChanged);
        QVERIFY(!rig.settle([&] { return rig.controller->tryToRecoverFromError(); }));
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QVERIFY(rig.controller->runLost());
        QCOMPARE(lostChanges.count(), 1);
        QCOMPARE(rig.controller->errorMessage(), notKnown);
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->errorMessage(), lost, 5000);
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
        if (kind == "O2") QCOMPARE(rig.o2->sensorCapSerial(), QString("CAP-7"));
        // Polled again it stays idle and says nothing new.
        QVERIFY(rig.poll());
        QCOMPARE(rig.controller->errorMessage(), lost);
        rig.initialized();
        QVERIFY(!rig.controller->runLost());

        Rig fresh(kind);
        fresh.setStatus(0);
        QVERIFY(fresh.poll());
        QVERIFY(!fresh.controller->runLost());
        QVERIFY(!fresh.controller->hasError());

        // Lost once its transfer had begun, a pH, conductivity or turbidity run says that the
        // history enters what the sensor took, an oxygen run what its settling makes of it.
        Rig transfer(kind);
        transfer.running();
        transfer.setStatus(8);
        QVERIFY(transfer.poll());
        transfer.setStatus(0);
        QVERIFY(transfer.poll());
        QVERIFY(transfer.controller->runLost());
        const QString inTransfer =
            kind == "O2" ? QString("The calibration was cut by the loss of the backend during its transfer. If the "
                                   "sensor had taken it, it is stored; otherwise the sensor is back on its settings before.")
                         : QString("The calibration was cut by the loss of the backend during the transfer of its "
                                   "result. A calibration the sensor took is entered in the calibration history once "
                                   "the backend is back.");
        QCOMPARE(transfer.controller->errorMessage(), inTransfer);

        // A retry after a refused store, refused by the backend started again since, says the same.
        Rig retried(kind);
        retried.running();
        retried.setStatus(9, 15);
        QVERIFY(retried.poll());
        retried.setStatus(0);
        retried.book->refused.insert("RetryTransfer");
        QVERIFY(!retried.repeat());
        QVERIFY(retried.controller->runLost());
        QCOMPARE(retried.controller->errorMessage(), inTransfer);

        // While the sensor list says the backend is gone, its failed polls are waited out: the
        // first answer after it is back names the cut run, not a communication error.
        Rig away(kind);
        away.running();
        emit away.list.listConnectedChanged();
        away.book->down.insert("Status");
        for (int i = 0; i < 12; ++i) QVERIFY(!away.poll());
        QVERIFY(!away.controller->hasError());
        QVERIFY(away.controller->isFetchBackendDataTimerActive());
        away.book->down.clear();
        away.setStatus(0);
        QVERIFY(away.poll());
        QVERIFY(away.controller->runLost());
        QTRY_COMPARE_WITH_TIMEOUT(away.controller->errorMessage(), lost, 5000);
    }

    // The poll timer: 1000 ms after the start, 200 ms for a confirmed later step, and after an
    // accepted repeat 200 ms (pH, turbidity) or 1000 ms (oxygen, conductivity).
    void timerIntervals_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void timerIntervals() {
        QFETCH(QString, kind);
        Rig rig(kind);
        rig.initialized();
        QCOMPARE(rig.controller->fetchBackendDataTimerInterval(), 1000);
        rig.setStatus(3);
        QVERIFY(rig.settle([&] { return rig.controller->executeNextCalibrationStep(); }));
        QCOMPARE(rig.book->count("Start"), 1);
        QCOMPARE(rig.controller->fetchBackendDataTimerInterval(), 1000);
        if (rig.stepCompletedKind()) {
            rig.setStatus(5, 21);
            QVERIFY(rig.poll());
            QCOMPARE(rig.controller->state(), QString("STATE_STEP_COMPLETED"));
            QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
            rig.setStatus(3);
            QVERIFY(rig.settle([&] { return rig.controller->executeNextCalibrationStep(); }));
            QCOMPARE(rig.book->count("Continue"), 1);
            QCOMPARE(rig.controller->fetchBackendDataTimerInterval(), 200);
        } else {
            QVERIFY(rig.settle([&] { return rig.controller->executeNextCalibrationStep(); }));
            QCOMPARE(rig.book->count("Start"), 2);
            QCOMPARE(rig.book->count("Continue"), 0);
        }
        rig.setStatus(4, 0);
        QVERIFY(rig.poll());
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
        QVERIFY(rig.repeat());
        QCOMPARE(rig.book->count("Repeat"), 1);
        QCOMPARE(rig.controller->fetchBackendDataTimerInterval(), rig.stepCompletedKind() ? 200 : 1000);
    }

    // Transport failures of the run's calls end in the communication state; refusals only set
    // the error.
    void callFailuresAgainstRefusals_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void callFailuresAgainstRefusals() {
        QFETCH(QString, kind);
        {
            Rig rig(kind);
            rig.setStatus(0);
            rig.book->refused.insert("Initialize");
            QVERIFY(!rig.init());
            QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
            QCOMPARE(rig.controller->errorMessage(), QString("Calibration failed: initialization not possible."));
            rig.book->refused.clear();
            rig.book->down.insert("Initialize");
            QVERIFY(!rig.init());
            QCOMPARE(rig.controller->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
            QCOMPARE(rig.controller->errorMessage(), QString("Communication Error: Failed to initialize calibration."));
        }
        {
            Rig rig(kind);
            rig.initialized();
            rig.book->refused.insert("Start");
            QVERIFY(!rig.settle([&] { return rig.controller->executeNextCalibrationStep(); }));
            QCOMPARE(rig.controller->state(), QString("STATE_INITIALIZED"));
            QCOMPARE(rig.controller->errorMessage(), QString("Calibration failed: initialization not possible."));
            QVERIFY(rig.controller->isFetchBackendDataTimerActive());
            rig.book->down.insert("Start");
            QVERIFY(!rig.settle([&] { return rig.controller->executeNextCalibrationStep(); }));
            QCOMPARE(rig.controller->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
            QCOMPARE(rig.controller->errorMessage(), QString("Communication Error: Failed to start calibration."));
        }
        {
            Rig rig(kind);
            rig.running();
            rig.setStatus(10);
            QVERIFY(rig.poll());
            rig.book->refused.insert("Result");
            QVERIFY(!rig.finalize());
            QCOMPARE(rig.controller->errorMessage(), QString("Calibration failed: results could not be generated."));
            QCOMPARE(rig.controller->state(), QString("STATE_SUCCEEDED"));
            rig.book->down.insert("Result");
            QVERIFY(!rig.finalize());
            QCOMPARE(rig.controller->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
            QCOMPARE(rig.controller->errorMessage(),
                     QString("Communication Error: Failed to finalize and generate results."));
        }
        {
            // A running process that cannot be cancelled blocks a new start.
            Rig rig(kind);
            rig.setStatus(3);
            rig.book->refused.insert("Cancel");
            QVERIFY(!rig.init());
            QCOMPARE(rig.book->count("Initialize"), 0);
            QCOMPARE(rig.controller->errorMessage(),
                     QString("Calibration failed: running process could not be cancelled."));
        }
    }

    // Reset cancels in backend states 1 to 9 only; cancel without a running timer sends nothing.
    void resetAndCancelByState_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("backendState");
        QTest::addColumn<bool>("cancels");
        for (const QString& kind : KINDS)
            for (int state : {0, 1, 3, 5, 9, 10, 11, 12})
                QTest::newRow(qPrintable(QString("%1 %2").arg(kind).arg(state)))
                    << kind << state << (state >= 1 && state <= 9);
    }
    void resetAndCancelByState() {
        QFETCH(QString, kind);
        QFETCH(int, backendState);
        QFETCH(bool, cancels);
        Rig rig(kind);
        rig.running();
        rig.setStatus(backendState, 0);
        // The oxygen run's end is read back once the backend ended it (what it left owed).
        if (kind == "O2") rig.endRunOnCancel();
        QVERIFY(rig.settle([&] { return rig.controller->resetController(); }));
        QCOMPARE(rig.book->count("Status"), cancels && kind == "O2" ? 2 : 1);
        QCOMPARE(rig.book->count("Cancel"), cancels ? 1 : 0);
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QVERIFY(!rig.controller->hasError());
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());

        rig.book->clear();
        QVERIFY(rig.settle([&] { return rig.controller->cancelCalibration(); }));
        QCOMPARE(rig.book->calls.size(), std::size_t(0));

        // A refused cancel during a reset leaves its error visible.
        if (cancels) {
            rig.setStatus(backendState, 0);
            rig.book->refused.insert("Cancel");
            QVERIFY(rig.settle([&] { return rig.controller->resetController(); }));
            QCOMPARE(rig.controller->errorMessage(), QString("Communication Error: Failed to fetch backend data."));
        }
    }

    // At the interface's start a run left open (states 1 to 9) is cancelled and reported cut; idle
    // and ended runs are left alone.
    void runLeftOpenEndedAtStart_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("backendState");
        QTest::addColumn<bool>("cut");
        for (const QString& kind : KINDS)
            for (const auto& [state, cut] : {std::pair{0, false}, {1, true}, {3, true}, {5, true}, {9, true},
                                             {10, false}, {11, false}, {12, false}})
                QTest::newRow(qPrintable(kind + " " + QString::number(state))) << kind << state << cut;
    }
    void runLeftOpenEndedAtStart() {
        QFETCH(QString, kind);
        QFETCH(int, backendState);
        QFETCH(bool, cut);
        Rig rig(kind);
        rig.setStatus(backendState, 0);
        std::optional<bool> answer;
        rig.controller->endRunLeftOpen([&](const auto& found) { answer = found.open; });
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 5000);
        QCOMPARE(*answer, cut);
        QCOMPARE(rig.book->count("Cancel"), cut ? 1 : 0);
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QVERIFY(!rig.controller->hasError());
    }

    // A backend that does not answer yet at the start is asked again; once the user has made a
    // call, the run is the user's and the check gives up without a cancel.
    void runLeftOpenAskedAgainUntilTheUsersCall() {
        Rig rig("O2");
        rig.setStatus(3, 0);
        rig.book->down.insert("Status");
        std::optional<bool> answer;
        rig.controller->endRunLeftOpen([&](const auto& found) { answer = found.open; });
        QTest::qWait(2500);
        QVERIFY(!answer.has_value());
        rig.book->down.clear();
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 5000);
        QVERIFY(*answer);
        QCOMPARE(rig.book->count("Cancel"), 1);

        Rig user("O2");
        user.setStatus(3, 0);
        user.book->down.insert("Status");
        answer.reset();
        user.controller->endRunLeftOpen([&](const auto& found) { answer = found.open; });
        QVERIFY(user.settle([&] { return user.controller->resetController(); }));
        user.book->down.clear();
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 5000);
        QVERIFY(!*answer);
        QCOMPARE(user.book->count("Cancel"), 0);
    }

    // Repeat in backend states 4, 9 and 11, and refused elsewhere.
    void repeatByBackendState_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("backendState");
        QTest::addColumn<QString>("call");
        for (const QString& kind : KINDS) {
            QTest::newRow(qPrintable(kind + " 4")) << kind << 4 << "Repeat";
            QTest::newRow(qPrintable(kind + " 9")) << kind << 9 << "RetryTransfer";
            QTest::newRow(qPrintable(kind + " 11")) << kind << 11 << "Initialize";
            QTest::newRow(qPrintable(kind + " 12")) << kind << 12 << "";
        }
    }
    void repeatByBackendState() {
        QFETCH(QString, kind);
        QFETCH(int, backendState);
        QFETCH(QString, call);
        Rig rig(kind);
        rig.running();
        rig.setStatus(backendState, 0);
        rig.poll();
        rig.book->clear();
        if (call.isEmpty()) {
            // The backend is asked, and nothing else is sent.
            QVERIFY(!rig.repeat());
            QCOMPARE(rig.controller->errorMessage(), QString("Calibration failed: repeat not possible."));
            QCOMPARE(rig.book->calls, std::vector<std::string>{"Status"});
            return;
        }
        if (backendState == 11) rig.stateAfterInit(1);  // the new run's first poll
        QVERIFY(rig.repeat());
        QCOMPARE(rig.book->count(call.toStdString()), 1);
        if (backendState == 11) {
            QCOMPARE(rig.book->count("Start"), 1);
            // The sensor unplugged: the restart fails for the kinds that look it up.
            rig.setStatus(11, 0);
            rig.poll();
            rig.book->clear();
            if (kind == "Turb") {
                rig.list.connectedSensorModel()->removeSensorByUuid("s1");
                QVERIFY(!rig.repeat());
                QCOMPARE(rig.controller->errorMessage(), QString("Calibration failed: repeat not possible."));
                QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
                QCOMPARE(rig.book->count("Initialize"), 0);
            }
        } else {
            rig.book->refused.insert(call.toStdString());
            QVERIFY(!rig.repeat());
            QCOMPARE(rig.controller->errorMessage(), QString("Calibration failed: repeat not possible."));
            // A repeat that got no answer: the backend's status tells, and it still holds the failure.
            rig.book->down.insert(call.toStdString());
            QVERIFY(rig.repeat());
            QCOMPARE(rig.controller->state(), QString("STATE_STEP_FAILED"));
            QVERIFY2(!rig.controller->errorMessage().startsWith("Communication Error"),
                     qPrintable(rig.controller->errorMessage()));
        }
    }

    // A transfer held longer than its call's deadline decides nothing: the page keeps following
    // the backend, whose answer to the transfer sent again (refused: the first one came first)
    // gives way to the state the first one left, stored or failed, with its own text.
    void transferSlowerThanItsDeadlineFollowsTheBackend_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("endState");
        QTest::newRow("Cond, stored") << "Cond" << 10;
        QTest::newRow("Ph, stored") << "Ph" << 10;
        QTest::newRow("O2, transfer failed") << "O2" << 9;
        QTest::newRow("Turb, transfer failed") << "Turb" << 9;
    }
    void transferSlowerThanItsDeadlineFollowsTheBackend() {
        QFETCH(QString, kind);
        QFETCH(int, endState);
        Rig rig(kind);
        rig.running();
        rig.book->hold("Transfer");
        const auto release = qScopeGuard([&] { rig.book->release("Transfer"); });
        rig.setStatus(7);
        rig.controller->startFetchBackendDataTimer(100);
        // The first transfer outlives its deadline; the next poll sends it again.
        QTRY_COMPARE_WITH_TIMEOUT(rig.book->count("Transfer"), 2, 12000);
        QCOMPARE(rig.controller->state(), QString("STATE_STEP_IN_PROGRESS"));
        QVERIFY2(!rig.controller->hasError(), qPrintable(rig.controller->errorMessage()));
        // The first one ends the transfer; the second finds it done.
        rig.setStatus(endState, endState == 9 ? 15 : 0);
        rig.book->refused.insert("Transfer");
        rig.book->release("Transfer");
        const QString shown = endState == 10 ? "STATE_SUCCEEDED" : "STATE_STEP_FAILED";
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->state(), shown, 5000);
        QVERIFY2(!rig.controller->errorMessage().contains("(RR)"), qPrintable(rig.controller->errorMessage()));
        QCOMPARE(rig.book->count("Transfer"), 2);
        if (endState == 10) {
            QVERIFY(!rig.controller->hasError());
            return;
        }
        QVERIFY(rig.controller->errorMessage().startsWith("Result not saved."));
        // Repeat retries the transfer the backend failed.
        rig.book->clear();
        QVERIFY(rig.repeat());
        QCOMPARE(rig.book->count("RetryTransfer"), 1);
    }

    // Repeat asks the backend where the run stands, not the page's last known state: after a
    // refused transfer the run may have gone on (stored, still transferring) or failed its transfer.
    void repeatAsksTheBackend_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("backendNow");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        for (const QString& kind : KINDS) {
            QTest::newRow(qPrintable(kind + ", stored")) << kind << 10 << "STATE_SUCCEEDED" << "";
            QTest::newRow(qPrintable(kind + ", transferring")) << kind << 8 << "STATE_STEP_IN_PROGRESS" << "";
            QTest::newRow(qPrintable(kind + ", transfer failed")) << kind << 9 << "" << "RetryTransfer";
        }
    }
    void repeatAsksTheBackend() {
        QFETCH(QString, kind);
        QFETCH(int, backendNow);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        Rig rig(kind);
        rig.running();
        rig.book->refused.insert("Transfer");
        rig.setStatus(7);
        rig.poll();
        QCOMPARE(rig.controller->errorMessage(), QString("Internal Error: Unable to transfer calibration result. (RR)"));
        rig.setStatus(backendNow);
        rig.book->clear();
        QVERIFY(rig.repeat());
        QVERIFY(rig.book->count("Status") >= 1);
        QCOMPARE(rig.book->count("Transfer"), 0);
        if (!sent.isEmpty()) {
            QCOMPARE(rig.book->count(sent.toStdString()), 1);
            return;
        }
        QCOMPARE(rig.controller->state(), shown);
        QVERIFY2(!rig.controller->hasError(), qPrintable(rig.controller->errorMessage()));
        QCOMPARE(rig.controller->isFetchBackendDataTimerActive(), backendNow != 10);
    }

    // The status texts, their long and short forms and the sensor communication texts.
    void statusErrorTexts_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("backendState");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("comm");
        QTest::addColumn<QString>("expected");
        for (const QString& kind : KINDS) {
            auto row = [&](const char* name, int state, int status, int comm, const QString& text) {
                QTest::newRow(qPrintable(kind + " " + name)) << kind << state << status << comm << text;
            };
            row("8", 11, 8, 0, "Calibration failed: initialization data missing.");
            row("10", 11, 10, 0, "Calibration failed: sensor not found.");
            row("13/0", 11, 13, 0, "Sensor Communication Error: Request was not successful");
            row("13/7", 4, 13, 7, "Sensor Communication Timeout");
            row("13/10", 11, 13, 10, "Failed and not found");
            row("13/99", 11, 13, 99, "Sensor Communication Error");
            row("14", 12, 14, 0, "Calibration failed: unknown calibration procedure.");
            row("15 final", 11, 15, 0, "Calibration failed: result not saved.");
            // Every kind stores later what the sensor took in a cut transfer.
            // An oxygen run keeps its result until Repeat or Cancel.
            row("15 in 9", 9, 15, 0,
                kind == "O2" ? "Result not saved. The sensor has taken the new calibration: Repeat stores it once the "
                               "database takes it; after Cancel, the calibration history enters it as soon as the "
                               "database takes it."
                             : "Result not saved. The sensor has taken the new calibration; the calibration history "
                               "enters it as soon as the database takes it, also after Cancel.");
            // A transfer cut off from the sensor says that the sensor may hold it all the same.
            row("13/6 in 9", 9, 13, 6,
                "Sensor Communication failed The sensor may have taken the new calibration: if it did, Repeat stores "
                "it, and Cancel enters it into the calibration history once the sensor can be read.");
            // A calibration made elsewhere that the sensor holds after the run's transfer.
            row("24", 11, 24, 0,
                "The sensor now holds a calibration made elsewhere and measures with it; the result of this "
                "calibration is not stored.");
            row("25", 11, 25, 0,
                "The sensor now holds a calibration made elsewhere and measures with it; this calibration is in the "
                "calibration history.");
            row("99", 11, 99, 0, "Calibration failed.");
            if (kind == "Turb") {
                row("15 in 4", 4, 15, 0, "Calibration failed: result not saved.");
                row("12 in 9", 9, 12, 0, "Internal error.");
                row("12 in 4", 4, 12, 0, "Calibration failed: internal error.");
                row("18", 4, 18, 0, "Calibration failed: standard not found.");
                row("22", 11, 22, 0, "Calibration failed: values out of range.");
                row("23", 11, 23, 0, "Calibration failed: new calibration not saved in the sensor.");
                row("5", 11, 5, 0, "Calibration failed: timeout, calibration point not confirmed.");
            } else {
                row("15 in 4", 4, 15, 0, "Result not saved.");
                row("12 in 4", 4, 12, 0, "AutoRead timeout.");
                row("12 final", 11, 12, 0, "Calibration failed: AutoRead timeout.");
                if (kind != "Ph") row("5 final", 11, 5, 0, "Calibration failed: maximum number of attempts reached.");
            }
            if (kind == "Ph") {
                row("5", 11, 5, 0, "Calibration failed.");
                row("16", 11, 16, 0, "Calibration temperature too high!");
                row("18", 4, 18, 0, "Cannot find buffer!");
                row("20", 11, 20, 0, "Buffer used is not in order!");
            }
            if (kind == "O2") {
                row("11 in 4", 4, 11, 0, "Wrong sensor type.");
                row("11 final", 11, 11, 0, "Calibration failed: wrong sensor type.");
                row("26 final", 11, 26, 0,
                    "Calibration ended: the sensor's cap was changed. Repeat starts again with the cap now fitted.");
                row("20", 11, 20, 0, "Invalid calibration point");
                row("18", 11, 18, 0, "Calibration failed.");
                row("5 in 4", 4, 5, 0, "Calibration failed: maximum number of attempts reached.");
            }
            if (kind == "Cond") row("5 in 4", 4, 5, 0, "Maximum number of attempts reached.");
        }
    }
    void statusErrorTexts() {
        QFETCH(QString, kind);
        QFETCH(int, backendState);
        QFETCH(int, status);
        QFETCH(int, comm);
        QFETCH(QString, expected);
        Rig rig(kind);
        rig.running();
        rig.setStatus(backendState, status, comm);
        QVERIFY(rig.poll());
        QVERIFY(rig.controller->hasError());
        QCOMPARE(rig.controller->errorMessage(), expected);
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
    }

    // The start, finish and abort entries of a logged-in user, and none without one.
    void auditEntries_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void auditEntries() {
        QFETCH(QString, kind);
        {
            Rig rig(kind, false);
            rig.running();
            rig.resetAndLog();
            QCOMPARE(rig.entries().size(), std::size_t(0));
        }
        Rig rig(kind, true);
        rig.controller->setCalibratedSensorSerial("SER-1");
        rig.running();
        QCOMPARE(rig.entries().size(), std::size_t(1));
        const audit::AuditTrail started = rig.entries()[0];
        QCOMPARE(started.product_event(), std::string("Calibration Started"));
        QCOMPARE(started.item(), std::string("Calibration"));
        QCOMPARE(started.useruuidpair().itemuuid(), std::string("u-anna"));
        const char* const keys[] = {"Buffer Set with VersionCal", "Cal. Version", "Comment", "Sensor ID", "Status",
                                    "UUID Calmethod"};
        const char* const values[] = {"-", "-", "-", "SER-1", "started", "-"};
        QCOMPARE(started.detailslist().detailskeyvaluelist_size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(started.detailslist().detailskeyvaluelist(i).key(), std::string(keys[i]));
            QCOMPARE(started.detailslist().detailskeyvaluelist(i).value(), std::string(values[i]));
        }
        vexaudit::AuditTrailCalibrationStarted startedDescription;
        QVERIFY(started.description().UnpackTo(&startedDescription));
        QCOMPARE(startedDescription.sensor_uuid(), std::string());
        const std::string settingVersion = kind == "Ph"     ? "ph-set-v3"
                                           : kind == "O2"   ? "o2-set-v2"
                                           : kind == "Cond" ? "cond-set-v4"
                                                            : "turb-set-v1";
        QCOMPARE(startedDescription.settingsuuidpair().versionuuid(), settingVersion);

        // Reset in a completed step or a failed one writes nothing; in a running step "aborted".
        rig.setStatus(4);
        rig.poll();
        rig.resetAndLog();
        QCOMPARE(rig.entries().size(), std::size_t(1));
        rig.running();
        rig.resetAndLog();
        QCOMPARE(rig.entries().size(), std::size_t(3));
        const audit::AuditTrail& aborted = rig.entries()[2];
        QCOMPARE(aborted.product_event(), std::string("Calibration Finished"));
        QCOMPARE(aborted.detailslist().detailskeyvaluelist(4).value(), std::string("aborted"));
        vexaudit::AuditTrailCalibrationFinished abortedDescription;
        QVERIFY(aborted.description().UnpackTo(&abortedDescription));
        QVERIFY(!abortedDescription.has_calibrationresultuuidpair());

        rig.running();
        rig.setStatus(10);
        rig.poll();
        rig.setResult(storedResult(kind == "Ph" ? 1 : kind == "O2" ? 2 : kind == "Cond" ? 3 : 4));
        QVERIFY(rig.finalize());
        const audit::AuditTrail& ready = rig.entries().back();
        QCOMPARE(ready.product_event(), std::string("Calibration Finished"));
        QCOMPARE(ready.detailslist().detailskeyvaluelist(4).value(), std::string("ready"));
        vexaudit::AuditTrailCalibrationFinished readyDescription;
        QVERIFY(ready.description().UnpackTo(&readyDescription));
        QCOMPARE(readyDescription.calibrationresultuuidpair().itemuuid(), std::string("result-1"));
        QCOMPARE(readyDescription.calibrationresultuuidpair().versionuuid(), std::string("result-1-v1"));
        QCOMPARE(rig.controller->currentCalibratedSensorUuid(), QString("known-s1"));
        QCOMPARE(rig.controller->currentCalibratedSensorCaliVerId(), QString("result-1-v1"));
        QCOMPARE(rig.controller->qmlPage(), TlEnums::QmlPageTypeInUi::KCalibrationPage);
    }

    // A Cancel of a logged-in user's run while the audit service does not answer: the GUI thread
    // asks the backend nothing for the user's ids and does not wait for the entry. The cancel
    // reaches the backend at once; the entry is stored once the service answers, in its order.
    void trailEntryLeavesTheGuiThreadFree_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void trailEntryLeavesTheGuiThreadFree() {
        QFETCH(QString, kind);
        Rig rig(kind, true);
        rig.controller->setCalibratedSensorSerial("SER-1");
        rig.running();
        QCOMPARE(rig.entries().size(), std::size_t(1));
        rig.endRunOnCancel();
        rig.auditClient->held.hold();
        const auto release = qScopeGuard([&] { rig.auditClient->held.release(); });
        const auto idCalls = [&] {
            return int(std::count(rig.userClient->calls.begin(), rig.userClient->calls.end(),
                                  "GetIdsOfSpecificUserByUserName"));
        };
        const int idsAsked = idCalls();
        QElapsedTimer clock;
        clock.start();
        rig.resetAndLog();
        QVERIFY2(clock.elapsed() < 2000, "the cancel waited for the audit entry");
        QVERIFY(!rig.controller->callPending());
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QCOMPARE(rig.book->count("Cancel"), 1);
        QCOMPARE(rig.auditClient->held.waiting(), 1);
        QCOMPARE(idCalls(), idsAsked);
        rig.auditClient->held.release();
        const std::vector<audit::AuditTrail>& entries = rig.entries();
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].detailslist().detailskeyvaluelist(4).value(), std::string("started"));
        QCOMPARE(entries[1].detailslist().detailskeyvaluelist(4).value(), std::string("aborted"));
        QCOMPARE(entries[1].useruuidpair().itemuuid(), std::string("u-anna"));
        QCOMPARE(entries[1].useruuidpair().versionuuid(), entries[0].useruuidpair().versionuuid());
        QVERIFY(!entries[1].useruuidpair().versionuuid().empty());
    }

    // A repeat the backend does not answer within the call's deadline: the page reads the
    // backend's status and follows it (the repeat still at work, or the failure it still holds);
    // only a backend that answers nothing is a communication error.
    void unansweredRepeatFollowsTheBackend_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failedIn");    // the failure repeated: 4 a step, 9 a transfer
        QTest::addColumn<int>("backendNow");  // the backend's state once the call's deadline passed; -1 no answer
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("endsIn");  // where a run still at work ends: 10 stored, 9 its write failed again
        QTest::newRow("Cond transfer, still writing") << "Cond" << 9 << 8 << "STATE_STEP_IN_PROGRESS" << "" << 10;
        QTest::newRow("Cond transfer, writing again, failed again")
            << "Cond" << 9 << 8 << "STATE_STEP_IN_PROGRESS" << "" << 9;
        QTest::newRow("Cond transfer, stored") << "Cond" << 9 << 10 << "STATE_SUCCEEDED" << "" << 10;
        QTest::newRow("Cond transfer, still failed")
            << "Cond" << 9 << 9 << "STATE_STEP_FAILED" << "Sensor Communication Timeout" << 9;
        QTest::newRow("Cond transfer, no answer")
            << "Cond" << 9 << -1 << "STATE_INTERNAL_COMMUNICATION_ERROR"
            << "Communication Error: Failed to repeat calibration." << 9;
        QTest::newRow("O2 step, measuring again") << "O2" << 4 << 3 << "STATE_STEP_IN_PROGRESS" << "" << 10;
    }
    void unansweredRepeatFollowsTheBackend() {
        QFETCH(QString, kind);
        QFETCH(int, failedIn);
        QFETCH(int, backendNow);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(int, endsIn);
        Rig rig(kind);
        rig.running();
        rig.setStatus(failedIn, 13, 7);
        QVERIFY(rig.poll());
        QCOMPARE(rig.controller->state(), QString("STATE_STEP_FAILED"));
        const std::string command = failedIn == 9 ? "RetryTransfer" : "Repeat";
        rig.book->hold(command);
        const auto release = qScopeGuard([&] { rig.book->release(command); });
        QSignalSpy finished(rig.controller.get(), &CalibrationExecutionController::callFinished);
        QVERIFY(rig.invoke("repeatCalibration"));
        QVERIFY(QTest::qWaitFor([&] { return rig.book->count(command) == 1; }, 5000));
        if (backendNow >= 0) {
            rig.setStatus(backendNow, backendNow == failedIn ? 13 : 0, backendNow == failedIn ? 7 : 0);
        } else {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.book->down.insert("Status");
        }
        QVERIFY(rig.controller->callPending());
        // The call's own deadline passes first.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.controller->callPending(), 12000);
        QCOMPARE(rig.controller->state(), shown);
        if (text.isEmpty())
            QVERIFY2(!rig.controller->hasError(), qPrintable(rig.controller->errorMessage()));
        else
            QVERIFY2(rig.controller->errorMessage().startsWith(text), qPrintable(rig.controller->errorMessage()));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), backendNow >= 0);
        QCOMPARE(rig.controller->isFetchBackendDataTimerActive(), backendNow == 8 || backendNow == 3);
        if (backendNow != 8 && backendNow != 3) return;
        // The held call ends; the page goes on with the backend to the run's end.
        rig.book->release(command);
        if (endsIn == 10) {
            rig.setStatus(10);
            QTRY_COMPARE_WITH_TIMEOUT(rig.controller->state(), QString("STATE_SUCCEEDED"), 5000);
            QVERIFY2(!rig.controller->hasError(), qPrintable(rig.controller->errorMessage()));
            return;
        }
        // The write made again fails again: its own text, and Repeat retries once more.
        rig.setStatus(9, 13, 7);
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->state(), QString("STATE_STEP_FAILED"), 5000);
        QVERIFY2(rig.controller->errorMessage().startsWith("Sensor Communication Timeout"),
                 qPrintable(rig.controller->errorMessage()));
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());
        QVERIFY(rig.repeat());
        QCOMPARE(rig.book->count(command), 2);
    }

    // A repeat the backend takes after a failed step: the failure's text goes once the run goes on
    // and stays gone to its end, whether the repeat's answer or a poll sees it first.
    void failureTextGoesWhenTheRunGoesOn_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }
    void failureTextGoesWhenTheRunGoesOn() {
        QFETCH(QString, kind);
        Rig rig(kind);
        rig.running();
        rig.setStatus(4, 5);
        QVERIFY(rig.poll());
        QVERIFY(rig.controller->hasError());
        QVERIFY(!rig.controller->errorMessage().isEmpty());
        rig.book->hold("Repeat");
        const auto release = qScopeGuard([&] { rig.book->release("Repeat"); });
        QVERIFY(rig.invoke("repeatCalibration"));
        QVERIFY(QTest::qWaitFor([&] { return rig.book->count("Repeat") == 1; }, 5000));
        rig.setStatus(3);
        rig.book->release("Repeat");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.controller->callPending(), 5000);
        QCOMPARE(rig.controller->state(), QString("STATE_STEP_IN_PROGRESS"));
        QCOMPARE(rig.controller->errorMessage(), QString());
        rig.setStatus(10);
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->state(), QString("STATE_SUCCEEDED"), 5000);
        QCOMPARE(rig.controller->errorMessage(), QString());

        // The backend went on from a failure the page saw, with no repeat of the page's.
        rig.running();
        rig.setStatus(4, 5);
        QVERIFY(rig.poll());
        QVERIFY(!rig.controller->errorMessage().isEmpty());
        rig.setStatus(3);
        QVERIFY(rig.poll());
        QCOMPARE(rig.controller->errorMessage(), QString());
    }

    // A comment update that fails answers false with its reason and empties both ids; the
    // kind's warning says a save that did not get through (pH also a refused one).
    void commentUpdateFailureEmptiesTheIds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("warning");
        const QMap<QString, QString> warnings = {
            {"Ph", "CalibrationExecutionController::updatePhCalibrationResultWithComment() grpc failed !"},
            {"O2", "O2CalibrationExecutionController::updateO2CalibrationResultWithComment grpc failed !"},
            {"Cond", "CondCalibrationExecutionController::updateCondCalibrationResultWithComment grpc failed !"},
            {"Turb", "TurbCalibrationExecutionController::updateTurbCalibrationResultWithComment grpc failed !"}};
        for (const QString& kind : KINDS) {
            QTest::newRow(qPrintable(kind + " down")) << kind << false << "The backend did not answer." << warnings[kind];
            QTest::newRow(qPrintable(kind + " refused"))
                << kind << true << "result locked" << (kind == "Ph" ? warnings[kind] : QString());
        }
    }
    void commentUpdateFailureEmptiesTheIds() {
        QFETCH(QString, kind);
        QFETCH(bool, answered);
        QFETCH(QString, reason);
        QFETCH(QString, warning);
        Rig rig(kind);
        rig.controller->setCurrentCalibratedSensorUuid("old");
        rig.controller->setCurrentCalibratedSensorCaliVerId("old-v");
        fixtures::CallBook& book = kind == "O2" ? rig.backend.results.book : *rig.book;
        const std::string name = kind == "O2" ? "UpdateO2" : "Update";
        if (answered) {
            book.refused.insert(name);
            const auto error = [&](auto& reply) { reply.mutable_status()->mutable_error()->set_text("result locked"); };
            if (kind == "Ph") error(rig.backend.ph.run.updateReply);
            if (kind == "O2") error(rig.backend.results.o2UpdateReply);
            if (kind == "Cond") error(rig.backend.cond.run.updateReply);
            if (kind == "Turb") error(rig.backend.turb.run.updateReply);
        } else {
            book.down.insert(name);
        }
        QSignalSpy finished(rig.controller.get(), &CalibrationExecutionController::callFinished);
        StderrCapture capture;
        const QVariantMap answer = rig.updateComment();
        const QString log = capture.lines().join('\n');
        QCOMPARE(log.contains("grpc failed !"), !warning.isEmpty());
        if (!warning.isEmpty()) QVERIFY2(log.contains(warning), qPrintable(log));
        QCOMPARE(answer.value("status"), QVariant(false));
        QCOMPARE(answer.value("reason").toString(), reason);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QVERIFY(rig.controller->currentCalibratedSensorUuid().isEmpty());
        QVERIFY(rig.controller->currentCalibratedSensorCaliVerId().isEmpty());
    }

    // pH requests: standard with the setting's points and order rule, HMK with three unordered
    // points and the HMK set; a buffer that cannot be read sends nothing.
    void phInitializationRequests_data() {
        QTest::addColumn<bool>("hmk");
        QTest::addColumn<bool>("autoCalib");
        QTest::newRow("standard in order") << false << false;
        QTest::newRow("standard automatic") << false << true;
        QTest::newRow("hmk") << true << false;
    }
    void phInitializationRequests() {
        QFETCH(bool, hmk);
        QFETCH(bool, autoCalib);
        Rig rig("Ph");
        auto sensor = rig.list.connectedSensorModel()->findSensorByUuid("s1");
        sensor->setQualityMode(TlEnums::SensorQualityModeType::HmkMode);
        sensor->setHmkInitialSlope(-58.1);
        sensor->setHmkInitialOffset(2.5);
        rig.phSetting->fetchBackendData(true);
        rig.phSetting->setAutoCalib(autoCalib);
        rig.ph->setIsHmkCalibration(hmk);
        rig.ph->setIsManualTemperatureComp(true);
        rig.setStatus(0);
        QVERIFY(rig.init());
        const phcal::PhCalibrationInitRequest& request = rig.backend.ph.run.lastInit;
        QCOMPARE(request.sensorid(), std::string("s1"));
        QCOMPARE(request.calibrationpoints(), hmk ? 3 : 2);
        QCOMPARE(request.buffersinorder(), !hmk && !autoCalib);
        QCOMPARE(request.bufferset().header().itemuuid(), std::string(hmk ? "hmk-set" : "std-set"));
        QCOMPARE(request.calibration_settings_id(), std::string(hmk ? "hmk-set-v1" : "ph-set-v3"));
        QCOMPARE(request.phbufferlist().buffers_size(), hmk ? 3 : 2);
        QCOMPARE(request.phbufferlist().buffers(1).header().itemuuid(), std::string("b7"));
        QVERIFY(request.ismanualtemperaturecomp());
        QCOMPARE(request.hmkoptions().hmk_calibration(), hmk);
        QVERIFY(request.hmkoptions().hmk_calibration_active());
        QCOMPARE(request.hmkoptions().initial_slope(), -58.1);
        QCOMPARE(request.hmkoptions().initial_offset(), 2.5);
        QCOMPARE(request.calideviceinfo().type(), std::string("Bench"));
        QCOMPARE(request.calideviceinfo().serial_no(), std::string("SN-7"));

        // A buffer the database does not give, or a backend that does not answer, starts nothing
        // and says which.
        rig.backend.ph.buffers.erase("b7");
        rig.book->clear();
        QVERIFY(!rig.init());
        QCOMPARE(rig.book->count("Initialize"), 0);
        QCOMPARE(rig.controller->errorMessage(),
                 QString("Calibration not started: the buffers of the set cannot be read from the database. Try again "
                         "once the database can be reached."));
        rig.backend.ph.bufferBook.down.insert("Buffer");
        QVERIFY(!rig.init());
        QCOMPARE(rig.book->count("Initialize"), 0);
        QCOMPARE(rig.controller->errorMessage(),
                 QString("Calibration not started: the backend cannot be reached. Try again in a moment."));
        rig.backend.ph.bufferBook.down.clear();

        // A sensor that is not connected ends the start without a text.
        rig.controller->resetError();
        rig.book->clear();
        QVERIFY(!rig.init("gone"));
        QCOMPARE(rig.book->calls.size(), std::size_t(0));
        QVERIFY(!rig.controller->hasError());
    }

    // pH step outcomes: a step the backend cannot place marks without an error; after the
    // transfer the decimals are read for the calibrated sensor.
    void phStepOutcomes() {
        Rig rig("Ph");
        rig.phSetting->fetchBackendData(true);
        rig.running();
        rig.setStatus(5, 18);
        rig.backend.ph.run.statusReply.set_calib_assumed_value(4.01);
        QVERIFY(rig.poll());
        QCOMPARE(rig.controller->state(), QString("STATE_STEP_IN_PROGRESS"));
        QVERIFY(!rig.controller->hasError());
        QVERIFY(!rig.controller->isFetchBackendDataTimerActive());

        rig.controller->setCurrentCalibratedSensorUuid("previous-sensor");
        rig.backend.sensorSettings.phDecimals = 3;
        rig.setStatus(7, 0);
        QVERIFY(rig.poll());
        QCOMPARE(rig.book->count("Transfer"), 1);
        QCOMPARE(rig.backend.sensorSettings.lastKnownSensor, std::string("s1"));
        QCOMPARE(rig.ph->phDecimalPoint(), 3);
    }

    // The quality of a pH result: the raw number for an HMK result, the standard class otherwise.
    void phResultQuality_data() {
        QTest::addColumn<bool>("hmkActive");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("expected");
        QTest::newRow("standard 4") << false << 4 << int(TlEnums::SensorStandardQualityType::ThreePlusQuality);
        QTest::newRow("standard 0") << false << 0 << int(TlEnums::SensorStandardQualityType::InvalidQuality);
        QTest::newRow("hmk 4") << true << 4 << 4;
    }
    void phResultQuality() {
        QFETCH(bool, hmkActive);
        QFETCH(int, quality);
        QFETCH(int, expected);
        Rig rig("Ph");
        calibration::CalibrationResult result = storedResult(1);
        phcal::PhCalibrationResultInfo info;
        info.mutable_payload()->set_dslope(-57.5);
        info.mutable_payload()->set_nquality(quality);
        info.mutable_payload()->set_bhmkactive(hmkActive);
        info.mutable_payload()->set_comment("rinsed");
        auto* m = info.mutable_payload()->add_measurements();
        m->set_drefphvalue(4.01);
        m->set_drawvalue(174.9);
        result.mutable_calib_data()->PackFrom(info);
        rig.setResult(result);
        rig.controller->setCalibratedSensorSerial("SER-1");
        QVERIFY(rig.finalize());
        QCOMPARE(rig.controller->sensorQuality(), QVariant(expected));
        QCOMPARE(rig.ph->sensorQualityHmk(), QVariant(hmkActive));
        QCOMPARE(rig.ph->isHmkCalibration(), hmkActive);
        QCOMPARE(rig.ph->relativeSlope(), -57.5);
        QCOMPARE(rig.ph->phCalibrationComment(), QString("rinsed"));
        QCOMPARE(rig.ph->calibrationResultPoints()->rowCount(), 1);
        QCOMPARE(rig.controller->calibrationResult().device_serial(), std::string("SER-1"));
    }

    // Turbidity marks: the point of calib_step by state and status.
    void turbidityPointMarks_data() {
        QTest::addColumn<int>("backendState");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("calibrated");  // one letter per point: c calibrated, f failed, - none
        for (double step : {1.0, 2.0, 3.0, 2.5, 4.0}) {
            const int index = step == 1.0 ? 0 : step == 2.0 ? 1 : step == 3.0 ? 2 : -1;
            QString done = "---", red = "---", last = "---";
            if (index >= 0) {
                done[index] = 'c';
                red[index] = 'f';
                if (index > 0) last[index] = 'c';
            }
            const QString name = QString::number(step);
            QTest::newRow(qPrintable("5/21 at " + name)) << 5 << 21 << step << done;
            QTest::newRow(qPrintable("5/0 at " + name)) << 5 << 0 << step << QString("---");
            QTest::newRow(qPrintable("6/21 at " + name)) << 6 << 21 << step << last;
            QTest::newRow(qPrintable("4/18 at " + name)) << 4 << 18 << step << red;
            QTest::newRow(qPrintable("11/18 at " + name)) << 11 << 18 << step << red;
        }
    }
    void turbidityPointMarks() {
        QFETCH(int, backendState);
        QFETCH(int, status);
        QFETCH(double, step);
        QFETCH(QString, calibrated);
        Rig rig("Turb");
        rig.running();
        rig.setStatus(backendState, status);
        rig.backend.turb.run.statusReply.set_calib_step(step);
        rig.poll();
        const bool done[] = {rig.turb->stepOneCalibrated(), rig.turb->stepTwoCalibrated(), rig.turb->stepThreeCalibrated()};
        const bool red[] = {rig.turb->stepOneFailed(), rig.turb->stepTwoFailed(), rig.turb->stepThreeFailed()};
        QString seen = "---";
        for (int i = 0; i < 3; ++i)
            if (done[i]) seen[i] = red[i] ? 'f' : 'c';
        QCOMPARE(seen, calibrated);
        if (status == 18) QCOMPARE(rig.controller->errorMessage(), QString("Calibration failed: standard not found."));
        if (backendState == 5 && status == 0) QCOMPARE(rig.controller->state(), QString("STATE_STEP_IN_PROGRESS"));
        QSignalSpy cleared(rig.turb, &TurbCalibrationExecutionController::step_three_failed_Changed);
        QVERIFY(rig.settle([&] { return rig.controller->cancelCalibration(); }));
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!rig.turb->stepOneCalibrated() && !rig.turb->stepTwoCalibrated() && !rig.turb->stepThreeCalibrated());
    }

    // Turbidity requests: the setting's point count and version; a sensor not connected stops.
    void turbidityInitializationRequest() {
        Rig rig("Turb");
        rig.setStatus(0);
        QVERIFY(rig.init());
        QCOMPARE(rig.backend.turb.run.lastInit.calibrationpoints(), 3);
        QCOMPARE(rig.backend.turb.run.lastInit.calibration_settings_id(), std::string("turb-set-v1"));
        rig.backend.turb.settingReply.mutable_turbcalibrationsetting()->set_calibtype("TWO_POINT");
        rig.turbSetting->fetchBackendData(true);
        QVERIFY(rig.init());
        QCOMPARE(rig.backend.turb.run.lastInit.calibrationpoints(), 2);
        rig.book->clear();
        QVERIFY(!rig.init("gone"));
        QCOMPARE(rig.book->calls.size(), std::size_t(0));
    }

    // Conductivity requests by the cell's support and the setting's type.
    // What each procedure sends, and the compensation shown: always the sensor's own.
    void conductivityRequestRules_data() {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sentType");
        QTest::addColumn<int>("sentStandard");
        QTest::addColumn<int>("sentComp");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<QString>("tempComp");
        QTest::addColumn<QString>("refTemp");
        QTest::newRow("automatic") << true << int(condcal::COND_CALIB_AUTO) << int(condcal::COND_CALIB_AUTO)
                                   << int(condcal::COND_CALIB_STANDARD_1413) << int(condcal::COND_CALIB_TEMP_COMP_LIN)
                                   << "Generate" << "Non-linear" << "25";
        QTest::newRow("manual setting") << true << int(condcal::COND_CALIB_MANUAL) << int(condcal::COND_CALIB_MANUAL)
                                        << int(condcal::COND_CALIB_STANDARD_1413) << int(condcal::COND_CALIB_TEMP_COMP_OFF)
                                        << "Manual" << "Non-linear" << "20";
        QTest::newRow("cell constant setting")
            << true << int(condcal::COND_CALIB_CELL_CONSTANT) << int(condcal::COND_CALIB_CELL_CONSTANT)
            << int(condcal::COND_CALIB_STANDARD_1413) << int(condcal::COND_CALIB_TEMP_COMP_OFF) << "Manual"
            << "Non-linear" << "20";
        QTest::newRow("no automatic cell") << false << int(condcal::COND_CALIB_AUTO) << int(condcal::COND_CALIB_MANUAL)
                                           << int(condcal::COND_CALIB_STANDARD_UNKNOWN)
                                           << int(condcal::COND_CALIB_TEMP_COMP_OFF) << "Manual" << "Non-linear" << "20";
    }
    void conductivityRequestRules() {
        QFETCH(bool, supported);
        QFETCH(int, type);
        QFETCH(int, sentType);
        QFETCH(int, sentStandard);
        QFETCH(int, sentComp);
        QFETCH(QString, followUp);
        QFETCH(QString, tempComp);
        QFETCH(QString, refTemp);
        Rig rig("Cond");
        rig.backend.sensorSettings.conductivity.set_automatic_calib_supported(supported);
        QVERIFY(rig.readCondSettings());
        rig.backend.cond.settingReply.mutable_condcalibrationsetting()->set_calibtype(
            static_cast<condcal::CondCalibrationType>(type));
        rig.condSetting->fetchBackendData(true);
        QCOMPARE(rig.cond->tempComp(), tempComp);
        QCOMPARE(rig.cond->refTemp(), refTemp);
        rig.setStatus(1);
        QVERIFY(rig.init());
        const condcal::CondCalibrationInitRequest& request = rig.backend.cond.run.lastInit;
        QCOMPARE(int(request.condcalibrationsetting().calibtype()), sentType);
        QCOMPARE(int(request.condcalibrationsetting().calibstandard()), sentStandard);
        QCOMPARE(int(request.condcalibrationsetting().calibtempcomp()), sentComp);
        QCOMPARE(request.automatic_calib_supported(), supported);
        QCOMPARE(request.default_cell_constant(), 0.475);
        QCOMPARE(request.min_cell_constant(), 0.45);
        QCOMPARE(request.max_cell_constant(), 0.5);
        QCOMPARE(request.calideviceinfo().serial_no(), std::string("SN-7"));

        rig.cond->setCalibratedSensorUnit("µS/cm");
        rig.cond->manualCalibrationUpArrow();
        // The standard is the conductance and temperature measured at the Accept, as the screen shows them.
        const auto sensor = conductivitySensor(rig, 1413.0, 24.5);
        QVERIFY(rig.cond->prepareManualCalibrationResult(sensor.get()));
        const double shown = rig.cond->calculateManualConductanceValue(1413.0, 24.5, 0.476);
        // Values that are no longer current are not taken: the last accepted ones stay.
        setConductivityValues(*sensor, 2000.0, 30.0, korvane::calculation::monotonicNowMs() - 600000);
        QVERIFY(!rig.cond->prepareManualCalibrationResult(sensor.get()));
        QVERIFY(!rig.cond->prepareManualCalibrationResult(nullptr));
        rig.setStatus(6, 0);
        rig.book->clear();
        QVERIFY(rig.poll());
        QCOMPARE(rig.book->count(followUp.toStdString()), 1);
        if (followUp == "Manual") {
            QCOMPARE(rig.backend.cond.lastManual.manual_cell_constant(), 0.476);
            QCOMPARE(rig.backend.cond.lastManual.manual_standard(), shown);
            QCOMPARE(rig.backend.cond.lastManual.manual_standard_temp(), 24.5);
            QCOMPARE(rig.backend.cond.lastManual.manual_temperature_compensation(), std::string("Non-linear"));
            QCOMPARE(rig.backend.cond.lastManual.manual_ref_temperature(), std::string("20"));
            // A refused or dropped hand-over fails the step either way.
            rig.backend.cond.run.book.down.insert("Manual");
            QVERIFY(!rig.poll());
            QCOMPARE(rig.controller->state(), QString("STATE_STEP_FAILED"));
            QCOMPARE(rig.controller->errorMessage(), QString("Internal Error: Unable to generate calibration result. (CCC)"));
        }
    }

    // A conductivity sensor's conductance (µS) and temperature (°C), read at readAtMs.
    static void setConductivityValues(SensorAdapter& sensor, double conductance, double temperature, qint64 readAtMs) {
        SensorAdapter::Parameters parameters;
        auto* conductivity = parameters.Add();
        conductivity->set_parameter_name("Conductivity");
        auto* mode = conductivity->add_parameter_modes();
        mode->set_mode_name("Conductance");
        mode->set_mode_unit("\u00B5S");
        mode->set_value(conductance);
        auto* celsius = parameters.Add();
        celsius->set_parameter_name("Temperature");
        auto* degrees = celsius->add_parameter_modes();
        degrees->set_mode_name("Temperature");
        degrees->set_mode_unit("\u00B0C");
        degrees->set_value(temperature);
        sensor.updateReadTime(readAtMs, true);
        sensor.updateParameters(parameters);
    }
    static std::shared_ptr<SensorAdapter> conductivitySensor(Rig& rig, double conductance, double temperature) {
        auto sensor = rig.addSensor("s-cond");
        setConductivityValues(*sensor, conductance, temperature, korvane::calculation::monotonicNowMs());
        return sensor;
    }

    // A measuring card's conductivity line, waited for to its answer.
    static QVariantMap cardLine(Rig& rig, const QString& sensor = "s1") {
        QSignalSpy answers(rig.cond, &CondCalibrationExecutionController::condSensorSettingsMapRead);
        rig.cond->fetchCondSensorSettingsMap(sensor);
        if (answers.isEmpty() && !answers.wait(5000)) return {};
        if (answers.first().at(0).toString() != sensor) return {};
        return answers.first().at(1).toMap();
    }

    // A card's line read on a held backend: the GUI thread stays free, no call of the user's is
    // taken by it, and the line's answer comes once the backend answers.
    void heldCardLineLeavesTheGuiThreadFree() {
        Rig rig("Cond");
        auto& book = rig.backend.sensorSettings.book;
        book.clear();
        book.hold("Persisted");
        const auto release = qScopeGuard([&] { book.release("Persisted"); });
        QSignalSpy answers(rig.cond, &CondCalibrationExecutionController::condSensorSettingsMapRead);
        QElapsedTimer clock;
        clock.start();
        rig.cond->fetchCondSensorSettingsMap("s1");
        QVERIFY2(clock.elapsed() < 1000, "the read waited on the GUI thread");
        QVERIFY(!rig.controller->callPending());
        QVERIFY(QTest::qWaitFor([&] { return book.count("Persisted") == 1; }, 5000));
        int ticks = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(10);
        QVERIFY(QTest::qWaitFor([&] { return ticks >= 10; }, 5000));
        QCOMPARE(answers.count(), 0);
        book.release("Persisted");
        QVERIFY(answers.wait(5000));
        QCOMPARE(answers.first().at(0).toString(), QString("s1"));
        QCOMPARE(answers.first().at(1).toMap().value("read"), QVariant(true));
        QCOMPARE(answers.first().at(1).toMap().value("currentCellConstant").toDouble(), 0.475);
    }

    // The sensor's cell constant: manual setting, the latest valid calibration otherwise; a failed
    // read changes nothing and keeps the start refused.
    void conductivitySensorSettings() {
        Rig rig("Cond");
        QCOMPARE(rig.cond->currentCellConstant(), 0.475);
        QCOMPARE(rig.backend.results.book.count("CondList"), 0);
        condcal::CondCalibrationResultInfo latest;
        latest.mutable_payload()->set_bvalid(true);
        latest.mutable_payload()->set_cellconstant(0.481);
        rig.backend.results.condList = {latest};
        rig.backend.sensorSettings.conductivity.set_use_manual_set_cell_constant(false);
        QVERIFY(rig.readCondSettings());
        QCOMPARE(rig.cond->currentCellConstant(), 0.481);
        QCOMPARE(rig.cond->initialCellConstant(), 0.481);
        const QVariantMap map = cardLine(rig);
        QCOMPARE(map.value("read"), QVariant(true));
        QCOMPARE(map.value("currentCellConstant").toDouble(), 0.481);
        QCOMPARE(map.value("tempCompensation").toString(), QString("Non-linear"));
        QCOMPARE(map.value("referenceTemp").toString(), QString("20"));

        rig.backend.sensorSettings.book.down.insert("Persisted");
        QCOMPARE(cardLine(rig).value("read"), QVariant(false));
        QVERIFY(!rig.readCondSettings());
        QCOMPARE(rig.cond->currentCellConstant(), 0.481);
        QCOMPARE(rig.cond->maxCellConstant(), 0.5);

        Rig fresh("Cond");
        fresh.backend.sensorSettings.book.down.insert("Persisted");
        auto* unread = new CondCalibrationExecutionController(fresh.condSetting.get(), fresh.users.get(), nullptr,
                                                              fresh.auditClient, {}, &fresh.comments, &fresh.list);
        std::unique_ptr<CondCalibrationExecutionController> owner(unread);
        QVERIFY(!korvane::frontend::testing::settled(unread, [&] { return unread->fetchCondSensorSettings("s1"); }));
        fresh.book->clear();
        QVERIFY(!unread->initializeCalibration("s1"));
        QCOMPARE(fresh.book->calls.size(), std::size_t(0));
        QCOMPARE(unread->errorMessage(), QString("Calibration failed: initialization data missing."));
    }

    // The arrows, the standard at a temperature and the displayed manual value.
    void conductivityManualValues() {
        Rig rig("Cond");
        for (int i = 0; i < 10; ++i) rig.cond->manualCalibrationUpArrow();
        QVERIFY(qAbs(rig.cond->currentCellConstant() - 0.485) < 1e-9);
        rig.cond->manualCalibrationDownArrow();
        QVERIFY(qAbs(rig.cond->currentCellConstant() - 0.484) < 1e-9);
        QCOMPARE(rig.cond->kappaCalculationWithTemperature(25), QString("1413"));
        QCOMPARE(rig.cond->kappaCalculationWithTemperature(20), QString("1272"));
        QCOMPARE(rig.cond->kappaCalculationWithTemperature(30), QString("1554"));
        QCOMPARE(rig.cond->kappaCalculationWithTemperature(0), QString("708"));

        // Manual procedure (the setting is automatic, the cell is not): the sensor's own rules.
        rig.backend.sensorSettings.conductivity.set_automatic_calib_supported(false);
        rig.backend.sensorSettings.conductivity.set_en_temp_compensation("None");
        rig.backend.sensorSettings.conductivity.set_reference_temp("25");
        QVERIFY(rig.readCondSettings());
        // 2826 µS at 30 °C with K 0.5: 1413 µS/cm uncompensated.
        QCOMPARE(rig.cond->calculateManualConductanceValue(2826.0, 30.0, 0.5), 1413.0);
        QCOMPARE(rig.cond->manualConductanceValue(), 1413.0);
        rig.backend.sensorSettings.conductivity.set_en_temp_compensation("Linear");
        QVERIFY(rig.readCondSettings());
        const double linear25 = rig.cond->calculateManualConductanceValue(3107.9, 30.0, 0.5);
        QVERIFY(qAbs(linear25 - 1413.0) < 0.5);
        rig.backend.sensorSettings.conductivity.set_reference_temp("20");
        QVERIFY(rig.readCondSettings());
        const double linear20 = rig.cond->calculateManualConductanceValue(3107.9, 30.0, 0.5);
        QVERIFY(qAbs(linear20 - 1295.5) < 1.0);  // 1553.9 µS/cm at 30 °C referred to 20 °C
        rig.backend.sensorSettings.conductivity.set_en_temp_compensation("Non-linear");
        QVERIFY(rig.readCondSettings());
        const double nonLinear = rig.cond->calculateManualConductanceValue(3107.9, 30.0, 0.5);
        QVERIFY(nonLinear != linear20);
        // A value outside every display range stays in µS/cm.
        QVERIFY(std::isfinite(rig.cond->calculateManualConductanceValue(-10.0, 25.0, 0.5)));
    }

    // Oxygen results: BOD slope -1 with quality 3 or 0, an optical quality outside 0..3 as -1.
    void oxygenResults_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("quality");
        QTest::addColumn<double>("slope");
        QTest::addColumn<int>("index");
        QTest::newRow("bod valid") << 5 << true << 0.0 << -1.0 << 3;
        QTest::newRow("bod invalid") << 5 << false << 0.0 << -1.0 << 0;
        QTest::newRow("lyr 2") << 2 << true << 2.0 << 0.98 << 2;
        QTest::newRow("lyr 4") << 2 << true << 4.0 << 0.98 << -1;
    }
    void oxygenResults() {
        QFETCH(int, type);
        QFETCH(bool, valid);
        QFETCH(double, quality);
        QFETCH(double, slope);
        QFETCH(int, index);
        Rig rig("O2");
        calibration::CalibrationResult result = storedResult(type);
        if (type == 5) {
            proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
            info.mutable_payload()->set_bvalid(valid);
            info.mutable_payload()->set_slopevalue(0.7);
            result.mutable_calib_data()->PackFrom(info);
        } else {
            o2cal::LyrCalibrationResult info;
            info.set_quality(static_cast<o2cal::CalibrationQuality>(int(quality)));
            info.mutable_lyr_calibration_details()->set_slope(0.98);
            result.mutable_calib_data()->PackFrom(info);
        }
        rig.setResult(result);
        QVERIFY(rig.finalize());
        QCOMPARE(rig.o2->relativeSlope(), slope);
        QCOMPARE(rig.o2->qualityIndex(), index);
        QCOMPARE(rig.o2->resultTimestamp(), QString("2026-12-20T01:00:00Z"));
        QCOMPARE(rig.o2->sensorQualityHmk(), QVariant(false));

        // The comment goes into the result through the measurement results service.
        rig.o2->setO2CalibrationComment("air saturated");
        rig.backend.results.o2UpdateReply.mutable_result()->set_sensor_id("known-s1");
        rig.backend.results.o2UpdateReply.mutable_result()->mutable_header()->set_itemversionuuid("result-1-v2");
        const QVariantMap answer = rig.updateComment();
        QCOMPARE(answer.value("status"), QVariant(true));
        QCOMPARE(rig.controller->currentCalibratedSensorCaliVerId(), QString("result-1-v2"));
        std::string comment;
        if (type == 5) {
            proto::korvane::ds::bodcal::BodCalibrationResultInfo sent;
            QVERIFY(rig.backend.results.lastO2Update.calib_data().UnpackTo(&sent));
            comment = sent.payload().comment();
        } else {
            o2cal::LyrCalibrationResult sent;
            QVERIFY(rig.backend.results.lastO2Update.calib_data().UnpackTo(&sent));
            comment = sent.lyr_calibration_details().comment();
        }
        QCOMPARE(comment, std::string("air saturated"));
    }

    // Oxygen: the attempts note, a repeated BOD run stays a BOD run, and the BOD cancel.
    void oxygenRunParticulars() {
        Rig rig("O2");
        rig.setStatus(1);
        bool started = false;
        QVERIFY(rig.settle([&] {
            return QMetaObject::invokeMethod(rig.controller.get(), "initializeCalibration", Q_RETURN_ARG(bool, started),
                                             Q_ARG(QString, "s1"), Q_ARG(bool, false), Q_ARG(bool, true)) &&
                   started;
        }));
        QVERIFY(rig.backend.o2.run.lastInit.bod_calibration());
        QCOMPARE(rig.backend.o2.run.lastInit.o2calibrationsetting().header().itemversionuuid(), std::string("o2-set-v2"));

        rig.setStatus(5, 5);
        QVERIFY(rig.poll());
        QVERIFY(!rig.controller->hasError());
        QCOMPARE(rig.controller->errorMessage(), QString("Maximum number of attempts reached."));

        rig.setStatus(11, 0);
        rig.poll();
        rig.stateAfterInit(1);
        QVERIFY(rig.repeat());
        QVERIFY(rig.backend.o2.run.lastInit.bod_calibration());

        rig.setStatus(0);
        rig.book->clear();
        QVERIFY(rig.settle([&] { return rig.o2->cancelBodCalibration(); }));
        QCOMPARE(rig.book->count("Cancel"), 1);
        QCOMPARE(rig.book->count("Status"), 0);
        rig.book->refused.insert("Cancel");
        QVERIFY(!rig.settle([&] { return rig.o2->cancelBodCalibration(); }));
        QCOMPARE(rig.controller->errorMessage(), QString("Communication Error: Failed to fetch backend data."));
    }

    // A check lost with the backend is told as a check, and noted as one for the next start.
    void oxygenCheckLostIsToldAsACheck() {
        QTemporaryDir dir;
        const auto notes = std::make_shared<CalibrationRunNotes>(dir.filePath("runs"));
        Rig rig("O2");
        rig.controller->setRunNotes(notes, "oxygen");
        rig.setStatus(1);
        bool started = false;
        QVERIFY(rig.settle([&] {
            return QMetaObject::invokeMethod(rig.controller.get(), "initializeCalibration", Q_RETURN_ARG(bool, started),
                                             Q_ARG(QString, "s1"), Q_ARG(bool, true), Q_ARG(bool, false)) &&
                   started;
        }));
        rig.setStatus(3);
        QVERIFY(rig.settle([&] { return rig.controller->executeNextCalibrationStep(); }));
        QCOMPARE(notes->run("oxygen")->variant, QString(kCheckRunVariant));
        rig.setStatus(0);
        QVERIFY(rig.poll());
        QVERIFY(rig.controller->runLost());
        QCOMPARE(rig.controller->errorMessage(),
                 QString("The check was cut by the loss of the backend. A check stores no calibration; start it again."));
    }

    // What the backend made of a cut run's settings, said in the opened run's status, is the
    // page's to show, in the interface's words and language; gone with the reset.
    void oxygenSettingsNoticeOfTheOpenedRun_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("inGerman");
        QTest::addColumn<QString>("shown");
        const QString restored = "The settings a cut calibration changed are restored (slope adjustment 1.05, t90 45 s).";
        const QString following = "The calibration cut during its transfer was not stored: the sensor now holds a "
                                  "calibration made elsewhere. Its settings follow that one (slope adjustment 1.02, "
                                  "t90 60 s).";
        QTest::newRow("restored") << "O2 Calibration: " + restored << false
                                  << "The settings a cut calibration changed are restored (relative slope 1.05, t90 45 s).";
        QTest::newRow("restored, German")
            << "O2 Calibration: " + restored << true
            << "Die Einstellungen, die eine abgebrochene Kalibrierung geändert hatte, sind wiederhergestellt "
               "(relative Steilheit 1.05, t90 45 s).";
        QTest::newRow("two notices, one unknown")
            << "O2 Calibration: " + following + "\nSomething new." << false
            << "The calibration cut during its transfer was not stored: the sensor now holds a calibration made "
               "elsewhere. Its settings follow that one (relative slope 1.02, t90 60 s).\nSomething new.";
        const QString setSince = "The settings a cut calibration changed are not written back. The sensor had slope "
                                 "adjustment 1.02 and t90 60 s, set since the run wrote its own: they stay.";
        QTest::newRow("set since") << "O2 Calibration: " + setSince << false
                                   << "The settings a cut calibration changed are not written back. The sensor had "
                                      "relative slope 1.02 and t90 60 s, set since the run wrote its own: they stay.";
        QTest::newRow("set since, German")
            << "O2 Calibration: " + setSince << true
            << "Die Einstellungen, die eine abgebrochene Kalibrierung geändert hatte, werden nicht zurückgeschrieben. "
               "Der Sensor hatte relative Steilheit 1.02 und t90 60 s, gesetzt, nachdem die Kalibrierung ihre eigenen "
               "geschrieben hatte: Sie bleiben.";
        const QString onNewCap =
            "The settings a cut calibration changed are restored where the sensor still held them. Sensor cap change "
            "detected (cap \"CS-SIM01\" at the start, \"CS-OTHER9\" now). The sensor had slope adjustment 0.97 and "
            "t90 180 s; written back: t90 45 s. The sensor has t90 45 s and slope adjustment 0.97; the slope "
            "adjustment of the cap now fitted is set by its calibration. During the step another client set t90 60 s; "
            "the step's own t90 replaced it.";
        QTest::newRow("another cap, German")
            << "O2 Calibration: " + onNewCap << true
            << "Die Einstellungen, die eine abgebrochene Kalibrierung geändert hatte, sind wiederhergestellt, soweit der "
               "Sensor sie noch hatte. Kappenwechsel erkannt (Kappe „CS-SIM01“ beim Start, jetzt „CS-OTHER9“). Der "
               "Sensor hatte relative Steilheit 0.97 und t90 180 s; zurückgeschrieben: t90 45 s. Der Sensor hat t90 "
               "45 s und relative Steilheit 0.97; die relative Steilheit der jetzt aufgesetzten Kappe setzt deren "
               "Kalibrierung. Während des Schritts setzte ein anderer Client t90 60 s; der eigene t90 des Schritts hat "
               "ihn ersetzt.";
        QTest::newRow("written back, English")
            << "O2 Calibration: The sensor had slope adjustment 1 and t90 180 s; written back: slope adjustment 1.05, "
               "t90 45 s."
            << false << "The sensor had relative slope 1 and t90 180 s; written back: relative slope 1.05, t90 45 s.";
        // From the first sentence it has no words for on, the backend's own.
        QTest::newRow("known, then unknown, German")
            << "O2 Calibration: The sensor had slope adjustment 1 and t90 180 s: nothing of the run's is on it. Then "
               "something new. The settings a cut calibration changed are not written back."
            << true
            << "Der Sensor hatte relative Steilheit 1 und t90 180 s: Nichts davon stammt von der Kalibrierung. Then "
               "something new. The settings a cut calibration changed are not written back.";
        QTest::newRow("none") << "" << false << "";
    }
    void oxygenSettingsNoticeOfTheOpenedRun() {
        QFETCH(QString, message);
        QFETCH(bool, inGerman);
        QFETCH(QString, shown);
        Rig rig("O2");
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.backend.o2.run.statusReply.set_current_status_message(message.toStdString());
        }
        const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
        if (inGerman) QCoreApplication::installTranslator(&german);
        rig.initialized();
        QCOMPARE(rig.o2->settingsNotice(), shown);
        // The step's messages are others: the notice stays the opened run's.
        rig.setStatus(3);
        QVERIFY(rig.poll());
        QCOMPARE(rig.o2->settingsNotice(), shown);
        QVERIFY(rig.settle([&] { return rig.controller->resetController(); }));
        QCOMPARE(rig.o2->settingsNotice(), QString());
    }

    // A Cancel whose end left the sensor's settings owed is said, in the user's language, and the
    // page stays (the reset answers false); a Cancel again then only closes it. An end that owes
    // nothing closes it at once.
    void oxygenCancelWithTheWriteBackOwedIsSaid_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("inGerman");
        QTest::addColumn<QString>("said");
        const QString owed = "O2 Calibration: The sensor did not answer: the settings the run changed are settled as "
                             "soon as it does.";
        QTest::newRow("owed") << owed << false
                              << "Cancelled, but the sensor did not take its settings back: it keeps those of the "
                                 "calibration until the backend puts them back, as soon as the sensor answers. Check "
                                 "them on the sensor's settings screen before measuring.";
        QTest::newRow("owed, German")
            << owed << true
            << "Abgebrochen, aber der Sensor hat seine Einstellungen nicht zurückgenommen: Er behält die der "
               "Kalibrierung, bis das Backend sie zurücksetzt, sobald der Sensor antwortet. Bitte vor dem Messen in "
               "den Einstellungen des Sensors prüfen.";
        QTest::newRow("written back")
            << "O2 Calibration: The sensor had slope adjustment 1 and t90 180 s; written back: slope adjustment 1.05, "
               "t90 45 s."
            << false << "";
    }
    void oxygenCancelWithTheWriteBackOwedIsSaid() {
        QFETCH(QString, message);
        QFETCH(bool, inGerman);
        QFETCH(QString, said);
        const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
        if (inGerman) QCoreApplication::installTranslator(&german);
        Rig rig("O2");
        rig.running();
        rig.endRunOnCancel();
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.backend.o2.run.statusReply.set_current_status_message(message.toStdString());
        }
        const bool left = rig.settle([&] { return rig.controller->resetController(); });
        QCOMPARE(rig.book->count("Cancel"), 1);
        QCOMPARE(left, said.isEmpty());
        QCOMPARE(rig.controller->property("cancelEndNote").toString(), said);
        QCOMPARE(rig.controller->state(), QString(said.isEmpty() ? "STATE_IDLE" : "STATE_CANCELLED"));
        if (said.isEmpty()) return;
        QCOMPARE(rig.controller->errorMessage(), said);
        QVERIFY(!rig.controller->cancelOwed());
        QVERIFY(rig.settle([&] { return rig.controller->resetController(); }));
        QCOMPARE(rig.book->count("Cancel"), 1);
        QCOMPARE(rig.controller->state(), QString("STATE_IDLE"));
        QCOMPARE(rig.controller->property("cancelEndNote").toString(), QString());
    }

    // A backend that took the Cancel but ends the run a moment later: its end is asked again
    // until it is there, and what it left owed is said all the same.
    void oxygenCancelEndedLaterIsReadOnceEnded() {
        Rig rig("O2");
        rig.running();
        {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.backend.o2.run.statusReply.set_current_status_message(
                "O2 Calibration: The sensor did not answer: the settings the run changed are settled as soon as it "
                "does.");
        }
        QVERIFY(rig.controller->resetController());
        QTRY_VERIFY_WITH_TIMEOUT(rig.book->count("Cancel") == 1 && rig.book->count("Status") >= 3, 5000);
        QVERIFY(rig.controller->callPending());
        rig.setStatus(12);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.controller->callPending(), 5000);
        QCOMPARE(rig.controller->state(), QString("STATE_CANCELLED"));
        QVERIFY(rig.controller->property("cancelEndNote").toString().startsWith("Cancelled, but the sensor"));
    }

private:
    void checkAgainLeavesOthersRun(bool usersStart) {
        QTemporaryDir dir;
        const auto notes = std::make_shared<CalibrationRunNotes>(dir.filePath("runs"));
        notes->beginRun("oxygen", "s1", QDateTime::currentDateTimeUtc().addSecs(-60));
        Rig rig("O2");
        rig.setStatus(3);
        rig.book->down.insert("Status");
        CalibrationCutNotice notice({{"oxygen", rig.controller.get()}}, notes);
        QSignalSpy checked(&notice, &CalibrationCutNotice::checked);
        notice.check();
        QVERIFY(checked.wait(40000));
        rig.answerAgain();
        if (usersStart) {
            rig.setStatus(1);
            QVERIFY(rig.init());
        } else {
            std::lock_guard<std::mutex> lock(rig.book->mutex);
            rig.backend.o2.run.statusReply.set_sensor_id("s2");
        }
        rig.book->clear();
        // The second check comes and goes.
        QTRY_VERIFY2_WITH_TIMEOUT(notice.message().contains("It has been ended"), qPrintable(notice.message()), 15000);
        QTest::qWait(500);
        QCOMPARE(rig.book->count("Cancel"), 0);
        if (usersStart) QCOMPARE(rig.controller->state(), QString("STATE_INITIALIZED"));
    }

    QTemporaryDir home;
    QTranslator english;
    QTranslator german;
};

QTEST_GUILESS_MAIN(CalibrationExecutionControllersTest)
#include "CalibrationExecutionControllersTest.moc"
