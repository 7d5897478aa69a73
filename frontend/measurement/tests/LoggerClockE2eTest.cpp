// A logger run across a clock set during it, on the running stack: korvane-panelui under a private
// X server beside korvane-ledgerd, korvane-sysgovd, korvane-probelinkd and korvane-sim (pH on slot
// A, its millivolts on a falling ramp, so each sample reads higher than the one before), every
// service and the interface reading one wall clock through libfaketime. The Data Logger runs
// sixteen seconds at one sample a second, started by taps; five seconds in, the date and time are
// set an hour back through the settings screen's call (DateTimeService.SetClockTimeUTC, which
// reaches the stand-in timedatectl through korvane-sysgovd), five seconds later forward again.
// The run reads back in the order taken, on its own time: the records, the run opened from the
// history, the log's CSV and its PDF, each naming where the clock was set.
#include "LoggerE2eSupport.h"
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/SimulatorControl.h"
#include "frontend/clients/DateTimeServiceClient.h"
#include "frontend/clients/MeasurementLogServiceClient.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <algorithm>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::kLoggerScreen;
using korvane::frontend::test::wordsIn;
namespace ms = proto::korvane::ds::measurement;
namespace mlog = proto::korvane::ds::measurementlog;

const QPoint kResultBack(932, 512), kHistoryTile(848, 114);
const QString kSample = "E2E-CLOCK";
// The run's note, with the two times of the run between which each step was made.
const QRegularExpression kClockNote(
    "The date and time were set during this run \\(at (\\d+)–(\\d+) s, (\\d+)–(\\d+) s\\)\\. "
    "Its times after the start follow the run's own time\\.");

// The offset of the stack's wall clock from the true time, in seconds.
int wallClockOffset(const QString& file) {
    QFile offset(file);
    return offset.open(QIODevice::ReadOnly) ? QString::fromUtf8(offset.readAll()).trimmed().remove('+').toInt() : 0;
}

// The largest step back and forward, in seconds, between two times following each other.
std::pair<qint64, qint64> largestSteps(const QList<QDateTime>& times) {
    qint64 back = 0, forward = 0;
    for (int i = 1; i < times.size(); ++i) {
        const qint64 step = times[i - 1].isValid() && times[i].isValid() ? times[i - 1].secsTo(times[i]) : 0;
        back = std::min(back, step);
        forward = std::max(forward, step);
    }
    return {back, forward};
}

// The seconds and values of a log CSV's record rows ("1.0;7.123;25.00"), in the file's order.
QList<QPair<double, double>> csvRecordRows(const QStringList& lines) {
    static const QRegularExpression row("^(\\d+\\.\\d);(\\d+\\.\\d+);");
    QList<QPair<double, double>> rows;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch()) rows.append({match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return rows;
}

}  // namespace

class LoggerClockE2eTest : public QObject {
    Q_OBJECT

    QTemporaryDir storage;
    std::unique_ptr<ServiceStack> stackHolder;
    ServiceStack& stack() { return *stackHolder; }
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    QTranslator english;
    korvane::frontend::test::ScreenSteps screen{"e2e-logger-clock"};

    QString paneluiLog() {
        return korvane::frontend::test::keepPaneluiOutput("e2e-logger-clock-panelui.log", panelui.output());
    }

    // The clock set through the backend's date-time service to the true time moved by the seconds;
    // false with the answer in why.
    bool setClock(int secondsFromTrueTime, QString& why) {
        DateTimeServiceClient dateTime(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::systemservice::DataTimeUTC request;
        request.set_timeutc(QDateTime::currentDateTimeUtc().addSecs(secondsFromTrueTime).toString("yyyy-MM-dd HH:mm:ss").toStdString());
        proto::korvane::ds::status::RequestStatus status;
        if (dateTime.SetClockTimeUTC(request, &status) && status.successfull()) return true;
        why = QString::fromStdString(status.DebugString());
        return false;
    }

    // The stored run's result, session and records; false when it is not stored within the wait.
    bool storedRun(ms::MeasurementResults& result, mlog::MeasurementLogSessionResponse& session,
                   mlog::MeasurementLogRecordListResponse& records) {
        const bool found = eventually([&] {
            for (const auto& entry : korvane::frontend::test::loggedResults(stack().ledgerdTarget()))
                if (entry.sample_id() == kSample.toStdString()) result = entry;
            return !result.measurementlogsessionuuid().empty();
        }, 20000);
        MeasurementLogServiceClient logs(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(result.measurementlogsessionuuid());
        return found && logs.GetLogSession(id, &session) && session.status().successfull() &&
               logs.GetLogRecords(id, &records) && records.status().successfull();
    }

private slots:
    void initTestCase() {
        QVERIFY(storage.isValid());
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
        QString why;
        SimulatedHardware hardware{"", false, {"A2=ph"}};
        hardware.movableWallClock = true;
        stackHolder = ServiceStack::startWhenFree(why, true, hardware, [&](ServiceStack& stack) {
            stack.addLedgerdEnvironment("KORVANE_STORAGE_ROOT", storage.path());
        });
        QVERIFY2(stackHolder, qPrintable(why));
        QVERIFY2(korvane::frontend::test::activateDataLogger(stack().ledgerdTarget(), why), qPrintable(why));
        QVERIFY2(korvane::frontend::test::changeDataLoggerInterval(stack().ledgerdTarget(), 1, 16, why), qPrintable(why));
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::awaitHomeScreen(), qPrintable(panelui.output()));
    }

    void cleanupTestCase() {
        panelui.stop();
        paneluiLog();
        stackHolder.reset();
    }

    void aRunAcrossAClockSetBackAndForwardReadsBackInTheOrderTaken() {
        QCOMPARE(simulatorControl(stack().root(), "sensor A2 course=ramp,value=150,slope=-5,temperature=25"), QString("ok\n"));
        QElapsedTimer run;
        const QString failed = korvane::frontend::test::startLoggerRun(kSample, screen, &run);
        QVERIFY2(failed.isEmpty(), qPrintable(failed + "\n" + paneluiLog()));
        // Each step's seconds after Apply, from just before the call to its answer.
        QList<QPair<qint64, qint64>> steps;
        for (const auto& [at, seconds] : {std::pair{5000, -3600}, std::pair{10000, 0}}) {
            QTest::qWait(int(std::max<qint64>(0, at - run.elapsed())));
            const qint64 before = run.elapsed();
            QString why;
            QVERIFY2(setClock(seconds, why), qPrintable(why));
            steps.append({before, run.elapsed()});
            // The clock stands where it was set, give or take the call's own seconds.
            const int offset = wallClockOffset(stack().wallClockFile());
            QVERIFY2(std::abs(offset - seconds) <= 5, qPrintable(QString::number(offset)));
            screen.shot(seconds < 0 ? "clock-set-back" : "clock-set-forward");
        }
        QString words;
        QVERIFY2(eventually([&] { return (words = wordsIn(grabScreen(), kLoggerScreen)).contains("Results screen"); }, 60000),
                 qPrintable(words + "\n" + paneluiLog()));
        korvane::frontend::test::settleScreen();
        screen.shot("result");

        ms::MeasurementResults result;
        mlog::MeasurementLogSessionResponse session;
        mlog::MeasurementLogRecordListResponse records;
        QVERIFY2(storedRun(result, session, records), qPrintable(QString::fromStdString(session.DebugString())));
        QCOMPARE(session.session().status(), std::string("COMPLETED"));
        const int planned = session.session().data().plannedsamples();
        QVERIFY2(planned >= 15 && planned <= 17, qPrintable(QString::number(planned)));
        QCOMPARE(records.records_size(), planned);
        // The span on the run's own time, within the test's own since Apply.
        QVERIFY(session.session().data().has_durationms());
        const qint64 duration = session.session().data().durationms();
        QVERIFY2(duration >= 16000 && duration <= run.elapsed(), qPrintable(QString::number(duration)));
        // In the order taken: each value above the one before, each on the run's own time after
        // it; the times the interface's clock showed, and those the backend stored, step back an
        // hour and forward again.
        double previousValue = -1;
        qint64 previousElapsed = -1;
        QList<QDateTime> taken, recorded;
        for (const auto& record : records.records()) {
            const double value = record.data().values(0).value();
            QVERIFY2(value > previousValue, qPrintable(QString::fromStdString(records.DebugString())));
            QVERIFY(record.data().has_elapsedms());
            QVERIFY2(record.data().elapsedms() > previousElapsed, qPrintable(QString::fromStdString(records.DebugString())));
            previousValue = value;
            previousElapsed = record.data().elapsedms();
            taken << QDateTime::fromString(QString::fromStdString(record.data().takenatts()), Qt::ISODateWithMs);
            recorded << QDateTime::fromString(QString::fromStdString(record.recordedatts()), Qt::ISODate);
        }
        QVERIFY(previousElapsed <= duration);
        for (const QList<QDateTime>& times : {taken, recorded}) {
            const auto [back, forward] = largestSteps(times);
            QVERIFY2(back < -3500 && forward > 3500, qPrintable(QString::fromStdString(records.DebugString())));
        }

        // Opened again from the history, the run says where the clock was set.
        korvane::frontend::test::tapAndSettle(kResultBack);
        QVERIFY2(screen.tap(kHistoryTile, "history"), qPrintable(paneluiLog()));
        QVERIFY2(screen.tapText(kSample, kLoggerScreen, "history-row"), qPrintable(paneluiLog()));
        QVERIFY2(screen.shows("The date and time were set", kLoggerScreen, "stored-result"),
                 qPrintable(wordsIn(grabScreen(), kLoggerScreen)));

        korvane::frontend::test::LogReportExport logExport(stack().ledgerdTarget(), result, ";", ".");
        QCOMPARE(logExport.exportTo({storage.path()}), (QVariantMap{{"status", true}}));
        const QMap<QString, QString> written =
            korvane::frontend::test::LogReportExport::writtenBelow(storage.path(), "e2e-logger-clock-report");
        QVERIFY2(written.contains("pdf") && written.contains("csv"), qPrintable(QStringList(written.values()).join('\n')));
        QFile csv(written["csv"]);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString csvText = QString::fromUtf8(csv.readAll()).remove(QChar(0x200B)).remove(QChar(0xFEFF)).remove('"');
        const QRegularExpressionMatch note = kClockNote.match(csvText);
        QVERIFY2(note.hasMatch(), qPrintable(csvText));
        // Each step named between the two samples around the time it was made (the run's first
        // sample comes a second after its start, which follows Apply).
        for (int k = 0; k < 2; ++k) {
            const int from = note.captured(2 * k + 1).toInt(), to = note.captured(2 * k + 2).toInt();
            QVERIFY2(to == from + 1 && from >= steps[k].first / 1000 - 4 && from <= steps[k].second / 1000 + 1,
                     qPrintable(note.captured(0) + QString(" steps at %1–%2 ms, %3–%4 ms after Apply")
                                                       .arg(steps[0].first).arg(steps[0].second)
                                                       .arg(steps[1].first).arg(steps[1].second)));
        }
        // The records' seconds after the start, never below 0 and rising, beside the same values.
        const QList<QPair<double, double>> rows = csvRecordRows(csvText.split('\n'));
        QCOMPARE(rows.size(), planned);
        double previousSeconds = -1;
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY2(rows[i].first > previousSeconds && rows[i].first <= duration / 1000.0 + 0.05, qPrintable(csvText));
            QCOMPARE(rows[i].second, QString::number(records.records(i).data().values(0).value(), 'f', 3).toDouble());
            previousSeconds = rows[i].first;
        }

        QProcess pdfText;
        pdfText.start("pdftotext", {written["pdf"], "-"});
        QVERIFY(pdfText.waitForFinished(60000));
        const QString printed = QString::fromUtf8(pdfText.readAllStandardOutput()).simplified();
        for (const QString& text : {note.captured(0), QString("Sample ID: ") + kSample, QString("Total time: 16")})
            QVERIFY2(printed.contains(text), qPrintable(text + " missing in\n" + printed));
        korvane::frontend::test::tapAndSettle(kResultBack);
    }
};

QTEST_MAIN(LoggerClockE2eTest)
#include "LoggerClockE2eTest.moc"
