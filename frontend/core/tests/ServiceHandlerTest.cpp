/*
 * Runs the service handler against a shell script that takes the place of sudo, so no real unit is
 * touched. Tests steer the script through small files in a temporary directory and read back the
 * commands it logged. Readiness is tested with real lock files, held either by the test process or
 * by a background child of the script. init() rewrites the script and the default answer before
 * every test, and cleanup() takes the replacement out of the program table.
 */
#include "frontend/core/services/SystemdServiceHandler.h"
#include "serviceinit/NamedMutex.h"
#include "utils/ProgramTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using korvane::SystemdServiceHandler;
using korvane::utils::ProgramTable;

// A stand-in for sudo: records its argument count and arguments, answers is-active with the
// answer file, is killed when a crash file is there, takes the lock file named in takelock for
// a while, and exits with the code file.
class ServiceHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(dir.isValid());
        // Removes the log of the previous test, so calls() counts only the commands of the current
        // one. The crash and takelock files are deleted by the tests that create them.
        QFile::remove(dir.filePath("calls"));
        QFile script(dir.filePath("sudo"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The argument count is logged because "$@" inside the quoted text joins the arguments
        // with spaces; the count alone shows where one argument ends. The background flock has its
        // streams redirected so that it does not hold the handler's output pipe open, and the 0.3
        // second pause lets it take the lock before the script exits.
        script.write("#!/bin/sh\n"
                     "echo \"$# $@\" >> \"$(dirname \"$0\")/calls\"\n"
                     "[ \"$2\" = is-active ] && cat \"$(dirname \"$0\")/answer\"\n"
                     "[ -f \"$(dirname \"$0\")/crash\" ] && kill -KILL $$\n"
                     "if [ -f \"$(dirname \"$0\")/takelock\" ]; then\n"
                     "  flock \"$(cat \"$(dirname \"$0\")/takelock\")\" sleep 2 </dev/null >/dev/null 2>&1 &\n"
                     "  sleep 0.3\n"
                     "fi\n"
                     "exit $(cat \"$(dirname \"$0\")/code\")\n");
        script.close();
        // The execute bit is needed to start the script directly; the write bit lets later tests
        // overwrite it.
        script.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        ProgramTable::setStandIn(korvane::utils::PROGRAM_SUDO, dir.filePath("sudo").toStdString());
        answer("active", 0);
    }
    void cleanup() { ProgramTable::clearStandIns(); }

    void verbsRunSystemctl() {
        SystemdServiceHandler handler("korvane-factoryrest", false, 5000, 5000, true);
        QVERIFY(handler.start());
        QVERIFY(handler.stop());
        QVERIFY(handler.resetFailed());
        // Exit code 5 stands for a refused command: start() must return false, yet the call is
        // still logged as the fourth entry.
        answer("", 5);
        QVERIFY(!handler.start());
        QCOMPARE(calls(), (QStringList{"3 systemctl start korvane-factoryrest", "3 systemctl stop korvane-factoryrest",
                                       "3 systemctl reset-failed korvane-factoryrest",
                                       "3 systemctl start korvane-factoryrest"}));
        QCOMPARE(handler.getServiceName(), QString("korvane-factoryrest"));
        QCOMPARE(handler.getReadyTimeoutMs(), 5000);
        QVERIFY(handler.isCritical());

        answer("", 0);
        SystemdServiceHandler spaced("a unit; rm -rf x", false, 0, 5000, false);
        QVERIFY(spaced.start());
        // The count 3 proves that the name was passed as one argument, spaces and semicolon
        // included, and was not split or run by a shell.
        QCOMPARE(calls().last(), QString("3 systemctl start a unit; rm -rf x"));
    }

    void status_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("readyLock");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("unit");
        // The process id keeps lock names of test runs going on at the same time apart.
        const QString unit = "korvane-test-unit-" + QString::number(QCoreApplication::applicationPid());
        QTest::newRow("activating") << "activating" << false << int(korvane::kActive) << unit;
        QTest::newRow("active") << "active" << false << int(korvane::kActiveReady) << unit;
        // With the ready lock required, "active" from systemctl is not enough: the unit stays
        // kActive until something holds its lock. Without that requirement the same answer gives
        // kActiveReady.
        QTest::newRow("active, lock not held") << "active" << true << int(korvane::kActive) << unit;
        QTest::newRow("inactive") << "inactive" << false << int(korvane::kInactive) << unit;
        QTest::newRow("failed") << "failed" << false << int(korvane::kFailed) << unit;
        QTest::newRow("nothing") << "" << false << int(korvane::kUnknown) << unit;
        QTest::newRow("other") << "reloading" << false << int(korvane::kUnknown) << unit;
        // The lock file cannot be opened: the probe counts the lock as free and asks the unit.
        QTest::newRow("lock not probed") << "active" << true << int(korvane::kActive) << QString("no/such/dir/unit");
    }
    void status() {
        QFETCH(QString, output);
        QFETCH(bool, readyLock);
        QFETCH(QString, unit);
        // Answers other than "active" come with exit code 3, so the handler must go by the printed
        // word and not treat the code as a failed query.
        answer(output, output == "active" ? 0 : 3);
        SystemdServiceHandler handler(unit, readyLock, 100, 5000, false);
        QTEST(int(handler.status()), "status");
    }

    void heldReadyLockMeansReady() {
        const QString unit = "korvane-test-ready-" + QString::number(QCoreApplication::applicationPid());
        korvane::serviceinit::NamedMutex ready((unit + "-ready").toStdString());
        QVERIFY(ready.tryLock());
        SystemdServiceHandler handler(unit, true, 100, 5000, false);
        // The script would answer "inactive", so kActiveReady can come only from the held lock;
        // the empty call list confirms that systemctl was not asked.
        answer("inactive", 3);
        QCOMPARE(handler.status(), korvane::kActiveReady);
        QVERIFY(calls().isEmpty());
    }

    // One is-active command asks every unit not holding its ready lock, in order; a unit without a
    // line of its own is unknown.
    void severalUnitsInOneQuery() {
        const QString prefix = "korvane-test-batch-" + QString::number(QCoreApplication::applicationPid());
        korvane::serviceinit::NamedMutex ready((prefix + "-b-ready").toStdString());
        QVERIFY(ready.tryLock());
        SystemdServiceHandler a(prefix + "-a", false, 100, 5000, false);
        SystemdServiceHandler b(prefix + "-b", true, 100, 5000, false);
        SystemdServiceHandler c(prefix + "-c", true, 100, 5000, false);
        SystemdServiceHandler d(prefix + " d", false, 100, 5000, false);
        // The stray blanks check trimming. The lines go to the units that were asked: the first to
        // a, the second to c, while b is left out. The third line is empty, so d becomes unknown.
        answer(" inactive\nactive \n", 3);
        const std::vector<korvane::ServiceStatus> statuses = a.statusWith({&b, &c, &d});
        // Results come in the order handler first, then the list passed in, although b was
        // answered by its lock and the others by the command.
        QCOMPARE(statuses, (std::vector<korvane::ServiceStatus>{korvane::kInactive, korvane::kActiveReady,
                                                                korvane::kActive, korvane::kUnknown}));
        // Five arguments: systemctl, is-active and three units, so the name with a space counts as
        // one. The exit code 3 does not spoil the line that says "active".
        QCOMPARE(calls(), QStringList{QString("5 systemctl is-active %1-a %1-c %1 d").arg(prefix)});

        QCOMPARE(b.statusWith({}), std::vector<korvane::ServiceStatus>{korvane::kActiveReady});
        QCOMPARE(calls().size(), 1);  // only locks held: no command
    }

    // A unit that takes its ready lock while systemctl answers is ready at once.
    void readyLockTakenWhileAnsweringMeansReady() {
        const QString unit = "korvane-test-late-" + QString::number(QCoreApplication::applicationPid());
        QFile takeLock(dir.filePath("takelock"));
        QVERIFY(takeLock.open(QIODevice::WriteOnly));
        // This must be the very path that NamedMutex uses for the unit's ready lock, or the script
        // would lock a file the handler does not look at.
        takeLock.write(("/tmp/" + unit + "-ready.mutex").toUtf8());
        takeLock.close();
        answer("active", 0);
        SystemdServiceHandler handler(unit, true, 100, 5000, false);
        // The lock is free before the command and taken while it runs, so this result needs a look
        // at the lock after the answer. The script's child holds it for 2 seconds, longer than the
        // handler needs to check.
        QCOMPARE(handler.status(), korvane::kActiveReady);
        QFile::remove(dir.filePath("takelock"));
    }

    void killedCommandIsUnknown() {
        answer("active", 0);
        // The script prints its answer before it kills itself, so "active" has already been
        // written; the abnormal end must outweigh it.
        QFile(dir.filePath("crash")).open(QIODevice::WriteOnly);
        SystemdServiceHandler handler("unit", false, 100, 5000, false);
        QCOMPARE(handler.status(), korvane::kUnknown);
        QVERIFY(!handler.start());
        QFile::remove(dir.filePath("crash"));
    }

    void commandTimeOutFails() {
        QFile script(dir.filePath("sudo"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // exec turns the shell into the sleep, so the process the handler started is the one that
        // lasts 5 seconds, far beyond the 100 ms limit given as fourth argument. Rewriting the
        // existing file keeps its execute permission.
        script.write("#!/bin/sh\nexec sleep 5\n");
        script.close();
        SystemdServiceHandler handler("unit", false, 100, 100, false);
        QVERIFY(!handler.start());
        QCOMPARE(handler.status(), korvane::kUnknown);
    }

private:
    // Sets the reply for the commands that follow, until the next call. An empty output still
    // gives one blank line, because a newline is appended.
    void answer(const QString& output, int code) {
        QFile answerFile(dir.filePath("answer"));
        QVERIFY(answerFile.open(QIODevice::WriteOnly));
        answerFile.write(output.toUtf8() + "\n");
        QFile codeFile(dir.filePath("code"));
        QVERIFY(codeFile.open(QIODevice::WriteOnly));
        codeFile.write(QByteArray::number(code));
    }
    QStringList calls() {
        QFile file(dir.filePath("calls"));
        // The script creates the log on its first run, so a missing file means that no command was
        // started.
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
};

QTEST_GUILESS_MAIN(ServiceHandlerTest)
#include "ServiceHandlerTest.moc"
