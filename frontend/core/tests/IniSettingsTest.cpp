// The INI store: values on disk at once, groups removed whole, and the debug line of each access.
#include "frontend/core/services/IniSettings.h"
#include "logging/Logger.h"

#include <Poco/Message.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using korvane::logging::Logger;

// Logger is one instance shared by the whole process, so init() starts it before a test and
// cleanup() stops it after. debugLog() stops it earlier, so a test that reads the log shuts it
// down twice.
class IniSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(logs.isValid());
        Logger::instance().initialize("initest", logs.path().toStdString(), false, Poco::Message::PRIO_DEBUG,
                                      Poco::Message::PRIO_WARNING, "10 M", "2", logs.path().toStdString(), "");
    }
    void cleanup() { Logger::instance().shutdown(); }

    // Traces which accesses test for presence. The first read finds nothing and logs false. The
    // read with default "stick1|nas" gets a value equal to its default, so presence must decide
    // whether it was stored, and logs true. The read with default "x" gets a different value,
    // which settles it without a test.
    void accessesLeaveTheirLines() {
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        {
            IniSettings settings(file);
            QVERIFY(!settings.getProperty("view/selectedNames").isValid());
            settings.setProperty("view/selectedNames", "stick1|nas");
            QCOMPARE(settings.getProperty("view/selectedNames", "stick1|nas").toString(), QString("stick1|nas"));
            QCOMPARE(settings.getProperty("view/selectedNames", "x").toString(), QString("stick1|nas"));
        }
        // Must follow the last access, because reading the log ends logging.
        const QString log = debugLog();
        QVERIFY2(log.contains("IniSettings initialized for file:" + file), qPrintable(log));
        QVERIFY(log.contains("Checking if property 'view/selectedNames' exists:false"));
        QVERIFY(log.contains("Retrieved property 'view/selectedNames':(Defaulted:true)"));
        QVERIFY(log.contains("Set property:view/selectedNames=stick1|nas"));
        QVERIFY(log.contains("Checking if property 'view/selectedNames' exists:true"));
        QVERIFY(log.contains("Retrieved property 'view/selectedNames':stick1|nas(Defaulted:false)"));
        // A value other than the default needs no presence test: two presence lines in all.
        QCOMPARE(log.count("Checking if property"), 2);
    }

    void valuesAreOnDiskAtOnceAndGroupsGoWhole() {
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        IniSettings settings(file);
        QVERIFY(settings.isWritable());
        settings.setProperty("view/selectedNames", "stick1");
        settings.setProperty("view/selectedPaths", "/media/usb/stick1");
        settings.setProperty("other/key", 3);
        // The file is read while settings is still alive, so a store that wrote only on
        // destruction would fail here.
        QFile disk(file);
        QVERIFY(disk.open(QIODevice::ReadOnly));
        const QByteArray text = disk.readAll();
        QVERIFY(text.contains("[view]"));
        QVERIFY(text.contains("selectedNames=stick1"));
        {
            IniSettings second(file);
            // "view" names a group, not a key: both of its entries must go while other/key stays.
            second.removeProperty("view");
        }
        IniSettings third(file);
        QVERIFY(!third.hasProperty("view/selectedNames"));
        QVERIFY(!third.hasProperty("view/selectedPaths"));
        QCOMPARE(third.getProperty("other/key").toInt(), 3);
    }

private:
    // Shuts the logger down before opening its file, so that the lines are written out. An
    // unreadable file gives an empty string, which makes the caller's checks fail.
    QString debugLog() {
        Logger::instance().shutdown();
        QFile file(logs.filePath("korvane-initest-debug.log"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir logs;
};

QTEST_GUILESS_MAIN(IniSettingsTest)
#include "IniSettingsTest.moc"
