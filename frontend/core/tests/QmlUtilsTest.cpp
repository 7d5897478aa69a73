/*
 * Checks the helpers offered to QML: logger, timer, constants and the language switch. Much of
 * what they touch belongs to the whole process: the message handler, the current directory, the
 * language flag file and the translations in use. Tests that change the handler or the directory
 * remember the old one and put it back at their end. The logger test swaps in recordMessage(),
 * which fills records; the language tests run in a temporary directory holding a copy of the
 * English catalogue.
 */
#include "frontend/core/qmlutils/CoreConstants.h"
#include "frontend/core/qmlutils/QmlLogger.h"
#include "frontend/core/qmlutils/QmlTimer.h"
#include "frontend/core/translation/mytrans.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Record {
    QtMsgType type;
    QString category;
    QString text;
};
// Global because a Qt message handler is a plain function pointer and cannot carry an object with
// it.
QList<Record> records;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    records.append({type, QString::fromLatin1(context.category), text});
}

}  // namespace

class QmlUtilsTest : public QObject {
    Q_OBJECT

private slots:
    // Levels share two Qt message types: info, trace and debug arrive as QtDebugMsg, warning and
    // error as QtWarningMsg. The spaces, quotes and escapes in the lines are how QDebug streams a
    // QString.
    void loggerLines_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::newRow("info") << "info" << "AutoRead" << "stable" << int(QtDebugMsg) << "[UI][ \"AutoRead\" ] \"stable\"";
        QTest::newRow("trace") << "trace" << "t" << "m" << int(QtDebugMsg) << "[UI][ \"t\" ] \"m\"";
        QTest::newRow("warning, empty tag") << "warning" << "" << "x" << int(QtWarningMsg) << "[UI][ \"\" ] \"x\"";
        QTest::newRow("error, quotes") << "error" << "e" << "say \"hi\"" << int(QtWarningMsg) << "[UI][ \"e\" ] \"say \\\"hi\\\"\"";
        // The tab must come out as a backslash and a 't', so a message cannot bring raw control
        // characters into the line.
        QTest::newRow("control character escaped") << "debug" << "AutoRead" << "a\tb" << int(QtDebugMsg) << "[UI][ \"AutoRead\" ] \"a\\tb\"";
    }
    void loggerLines() {
        QFETCH(QString, level);
        QFETCH(QString, tag);
        QFETCH(QString, message);
        // Records outlive a data row, so they are emptied for the count of one below.
        records.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        // The level is used as the method name. An unknown name would call nothing and leave no
        // record.
        QMetaObject::invokeMethod(QmlLogger::instance(), level.toLatin1().constData(), Q_ARG(QString, tag),
                                  Q_ARG(QString, message));
        // Put back before the first check, so that a failure is reported through QtTest's own
        // handler and not recorded here.
        qInstallMessageHandler(previous);
        QCOMPARE(records.size(), 1);
        QTEST(int(records.first().type), "type");
        QCOMPARE(records.first().category, QString("default"));
        QTEST(records.first().text, "line");
    }

    // Follows the count of runningChanged. start() makes 1 and a second start() adds nothing;
    // restart() while running adds a single signal, 2; stop() makes 3 and its repeat nothing;
    // restart() from rest makes 4 and setRunning(false) 5.
    void timerSignals() {
        QmlTimer timer;
        QCOMPARE(timer.interval(), 0);
        QVERIFY(!timer.running());
        QVERIFY(timer.repeat());
        QSignalSpy running(&timer, &QmlTimer::runningChanged);
        QSignalSpy interval(&timer, &QmlTimer::intervalChanged);
        QSignalSpy repeat(&timer, &QmlTimer::repeatChanged);
        timer.setInterval(0);
        timer.setRepeat(true);
        QCOMPARE(interval.count() + repeat.count(), 0);
        // Ten seconds is far longer than the test takes, so no tick interferes.
        timer.setInterval(10000);
        timer.start();
        timer.start();
        QCOMPARE(running.count(), 1);
        timer.restart();
        QCOMPARE(running.count(), 2);
        QVERIFY(timer.running());
        timer.stop();
        timer.stop();
        QCOMPARE(running.count(), 3);
        timer.restart();
        QCOMPARE(running.count(), 4);
        timer.setRunning(false);
        QCOMPARE(running.count(), 5);
    }

    // When a single shot has fired, running() is false but no runningChanged tells of it: the one
    // signal counted comes from start(). Code that follows the signal alone would miss the end.
    void singleShotStopsSilently() {
        QmlTimer timer;
        timer.setInterval(5);
        timer.setRepeat(false);
        QSignalSpy triggered(&timer, &QmlTimer::triggered);
        QSignalSpy running(&timer, &QmlTimer::runningChanged);
        timer.start();
        QVERIFY(triggered.wait(2000));
        QTest::qWait(30);  // a single shot does not fire again
        QCOMPARE(triggered.count(), 1);
        QVERIFY(!timer.running());
        QCOMPARE(running.count(), 1);
    }

    // Leaves repeat untouched, as a new timer repeats by default.
    void repeatingTimerTriggersUntilStopped() {
        QmlTimer timer;
        timer.setInterval(5);
        QSignalSpy triggered(&timer, &QmlTimer::triggered);
        timer.setRunning(true);
        QTRY_VERIFY_WITH_TIMEOUT(triggered.count() >= 3, 2000);
        timer.setRunning(false);
        // Taken after the stop, since the wait may have let through more than three ticks.
        const int count = triggered.count();
        QTest::qWait(30);  // stopped: no further tick
        QCOMPARE(triggered.count(), count);
    }

    void constants() {
        CoreConstants constants;
        QCOMPARE(constants.property("TEMPERATURE_UNIT_CELSIUS").toString(), QString("CELCIUS"));
        QCOMPARE(constants.property("PERMISSION_DATA_IMPORT_EXPORT").toString(), QString("DATA_IMPORT_EXPORT"));
        // Compares addresses: both calls must return a reference to the same object.
        QCOMPARE(&korvane::frontend::core::OFF_POLICY(), &korvane::frontend::core::OFF_POLICY());
    }

    // One case: the flag file lies beside this program, shared by all its runs.
    void languageFlagFile_data() {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("apply");
        QTest::addColumn<int>("signals");
        QTest::newRow("English") << QByteArray("0") << true << 0 << "Apply" << 1;
        // The number is accepted and returned, but the directory has no German catalogue, so the
        // source text "T_Apply" shows.
        QTest::newRow("German without catalogue") << QByteArray("1") << true << 1 << "T_Apply" << 1;
        QTest::newRow("unknown number") << QByteArray("2") << true << 2 << "T_Apply" << 1;
        // Returns 0 like English but loads no catalogue. The returned number alone therefore does
        // not tell whether English texts are active.
        QTest::newRow("not a number") << QByteArray("abc") << true << 0 << "T_Apply" << 1;
        QTest::newRow("no flag file: English") << QByteArray() << false << 0 << "Apply" << 1;
    }
    void languageFlagFile() {
        QFETCH(QByteArray, flag);
        QFETCH(bool, present);
        QTemporaryDir workingDirectory;
        // The catalogue is looked for in the current directory under this name, hence the copy and
        // the change of directory below.
        QVERIFY(QFile::copy(QStringLiteral(KORVANE_ENGLISH_CATALOGUE), workingDirectory.filePath("en_US_develop.qm")));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(workingDirectory.path());
        // Clears what an earlier run may have left, or the row without a flag file would read it.
        QFile::remove(mytrans::flagFilePath());
        if (present) {
            // The file closes at the end of this block, so the flag is written out before
            // loadLang() reads it.
            QFile file(mytrans::flagFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(flag);
        }
        {
            // The block ends the translation before the next row, which may expect untranslated
            // text after an English one.
            mytrans translation;
            QSignalSpy changed(&translation, &mytrans::emptystringChanged);
            QTEST(translation.loadLang(), "language");
            // Context, source text and disambiguation must all match the catalogue entry;
            // otherwise translate() returns the source text.
            QTEST(QCoreApplication::translate("GenericTextEditControl", "T_Apply", "btnbar#Apply"), "apply");
            QTEST(int(changed.count()), "signals");
        }
        QFile::remove(mytrans::flagFilePath());
        QDir::setCurrent(previous);
    }

    void updatelangWritesTheFlag() {
        QTemporaryDir workingDirectory;
        QVERIFY(QFile::copy(QStringLiteral(KORVANE_ENGLISH_CATALOGUE), workingDirectory.filePath("en_US_develop.qm")));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(workingDirectory.path());
        mytrans translation;
        QSignalSpy changed(&translation, &mytrans::emptystringChanged);
        translation.updatelang(0);
        QCOMPARE(QCoreApplication::translate("GenericTextEditControl", "T_Apply", "btnbar#Apply"), QString("Apply"));
        // An unknown language drops the English texts again, and its number is still written to
        // the flag file as the text "5".
        translation.updatelang(5);
        QCOMPARE(QCoreApplication::translate("GenericTextEditControl", "T_Apply", "btnbar#Apply"), QString("T_Apply"));
        QFile flag(mytrans::flagFilePath());
        QVERIFY(flag.open(QIODevice::ReadOnly));
        QCOMPARE(flag.readAll(), QByteArray("5"));
        QCOMPARE(changed.count(), 2);
        // The flag lies outside the temporary directory, so it would stay behind and set the
        // language of a later loadLang().
        flag.remove();
        QDir::setCurrent(previous);
    }
};

QTEST_MAIN(QmlUtilsTest)
#include "QmlUtilsTest.moc"
