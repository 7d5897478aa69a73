// The device settings on the running stack: the real korvane-panelui under a private X server
// beside korvane-ledgerd and korvane-sysgovd on its platform stand-ins (the stand-in clock at
// 2024-07-01 12:00:00 UTC). Taps through xdotool; what was set is read back from the services
// over gRPC and from the stand-ins' files.
#include "frontend/app/tests/ScreenProbe.h"
#include "frontend/app/tests/ServiceStack.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace {

using korvane::frontend::test::changedPixels;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::pixelsOf;
using korvane::frontend::test::tap;

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kSystemTile(471, 114), kDeviceSettingsTile(150, 130);
const QPoint kLanguageTab(150, 83), kDateTimeTab(150, 163), kDisplayTab(150, 243), kKeyboardTab(150, 323);
const QPoint kManualSwitch(943, 105), kDstSwitch(943, 255), kTimeField(853, 330);
const QPoint kHourBelow(447, 373), kPopupApply(741, 551), kMessageOk(512, 474);
const QPoint kSelectionBoxFirst(803, 190), kSelectionBoxSecond(803, 270), kKeyboardBox(803, 105);
const QPoint kLanguageGerman(660, 115), kPageApply(753, 515);
// Rows of a selection list, the one shown first and the one below it.
const QPoint kListRowSecond(512, 186);
const QRect kMenuTitle(0, 0, 300, 45);
const QColor kBlue(0x00, 0x85, 0xAD);

QString stateFile(ServiceStack& stack, const QString& name) {
    QFile file(stack.root() + "/state/" + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString fileOf(ServiceStack& stack, const QString& path) {
    QFile file(stack.root() + "/" + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class DeviceSettingsE2eTest : public QObject {
    Q_OBJECT

private:
    ServiceStack stack{true, {{}, false, {"A1=ph"}, "TimeUSec=Mon 2024-07-01 12:00:00 UTC\n"}};
    QProcess panelui;
    QString paneluiOutput;

    QString paneluiText() {
        paneluiOutput += QString::fromUtf8(panelui.readAll());
        return paneluiOutput;
    }
    bool waitForPanelui(const QString& text, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && panelui.state() != QProcess::NotRunning) {
            panelui.waitForReadyRead(50);
            if (paneluiText().contains(text)) return true;
        }
        return false;
    }
    bool startPanelui() {
        const QString program = QStringLiteral(KORVANE_PANELUI);
        QProcessEnvironment environment = stack.paneluiEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_QUICK_BACKEND", "software");
        panelui.setProcessEnvironment(environment);
        panelui.setWorkingDirectory(QFileInfo(program).absolutePath());
        panelui.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer waiting;
        waiting.start();
        do {
            paneluiOutput.clear();
            panelui.start(program, {"--config", "/nonexistent/panelui.json"});
            if (waitForPanelui("Orvel Trellium Tessaro Frontend is ready", 30000)) break;
            panelui.waitForFinished(5000);
            paneluiText();
            if (!paneluiOutput.contains("Another instance of korvane-panelui is already running")) break;
            QTest::qWait(1000);
        } while (waiting.elapsed() < 120000);
        if (!paneluiOutput.contains("Orvel Trellium Tessaro Frontend is ready")) return false;
        QTest::qWait(1500);
        return true;
    }
    void stopPanelui() {
        if (panelui.state() == QProcess::NotRunning) return;
        ::kill(static_cast<pid_t>(panelui.processId()), SIGTERM);
        panelui.waitForFinished(20000);
    }
    // The device settings menu on its first page, from the home screen or from the open grid.
    void openDeviceSettings(bool fromHome) {
        if (fromHome) {
            tap(kSystemTile);
            QTest::qWait(1200);
        }
        tap(kDeviceSettingsTile);
        QTest::qWait(1200);
    }
    void step(const QPoint& at, int waitMs = 900) {
        tap(at);
        QTest::qWait(waitMs);
    }
    proto::korvane::ds::appsettings::DateTimeSettings storedDateTime() {
        korvane::clients::ApplicationSettingsServiceClient settings(stack.ledgerdTarget().toStdString());
        proto::korvane::ds::appsettings::DateTimeSettingsResponse reply;
        settings.GetDateTimeSettings(&reply);
        return reply.datetimesettings();
    }
    // Each case begins on the home screen of a fresh interface; the services keep what was stored.
    void freshScreen() {
        if (used) {
            stopPanelui();
            QVERIFY2(startPanelui(), qPrintable(paneluiOutput));
        }
        used = true;
    }
    bool used = false;
    QString clockTime() {
        static const QRegularExpression time("TimeUSec=\\S+ \\S+ (\\d\\d:\\d\\d:\\d\\d)");
        return time.match(stateFile(stack, "timedate")).captured(1);
    }

private slots:
    void initTestCase() {
        QString why;
        QVERIFY2(stack.start(why), qPrintable(why));
        QVERIFY2(startPanelui(), qPrintable(paneluiOutput));
    }

    void cleanupTestCase() { stopPanelui(); }

    // Manual time switches the time server off; the time pop-up applied unchanged keeps the
    // clock with daylight saving off and on; hour 15 in summer with it on is 13:00 UTC.
    void manualTimeAndTheClock() {
        freshScreen();
        openDeviceSettings(true);
        step(kDateTimeTab);
        grabScreen("e2e-datetime");
        step(kManualSwitch, 2500);
        QTRY_VERIFY_WITH_TIMEOUT(stateFile(stack, "timedate").contains("NTP=no"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!storedDateTime().ntpenabled(), 20000);
        QVERIFY(!storedDateTime().daylightsavingtime());

        step(kTimeField);
        grabScreen("e2e-time-popup");
        step(kPopupApply, 1500);
        QCOMPARE(clockTime(), QStringLiteral("12:00:00"));
        step(kMessageOk);

        openDeviceSettings(false);
        step(kDateTimeTab);
        step(kDstSwitch, 1500);
        QTRY_VERIFY_WITH_TIMEOUT(storedDateTime().daylightsavingtime(), 20000);
        step(kTimeField);
        step(kPopupApply, 1500);
        QCOMPARE(clockTime(), QStringLiteral("12:00:00"));
        step(kMessageOk);

        openDeviceSettings(false);
        step(kDateTimeTab);
        step(kTimeField);
        step(kHourBelow);
        grabScreen("e2e-time-popup-15");
        step(kPopupApply, 1500);
        QCOMPARE(clockTime(), QStringLiteral("13:00:00"));
        step(kMessageOk);
    }

    // Dim after 5 minutes is stored as its name.
    void dimDelayIsStored() {
        freshScreen();
        openDeviceSettings(true);
        step(kDisplayTab);
        step(kSelectionBoxFirst);
        grabScreen("e2e-dim-list");
        step(kListRowSecond, 1500);
        korvane::clients::ApplicationSettingsServiceClient settings(stack.ledgerdTarget().toStdString());
        proto::korvane::ds::appsettings::DisplaySettingsResponse reply;
        QTRY_VERIFY_WITH_TIMEOUT((settings.GetDisplaySettings(&reply), reply.displaysettings().dimscreentime() == "FIVE_MIN"),
                                 20000);
    }

    // German keyboard: stored and handed to the display server's configuration.
    void keyboardGerman() {
        freshScreen();
        openDeviceSettings(true);
        step(kKeyboardTab);
        step(kKeyboardBox);
        step(kListRowSecond, 1200);
        step(kPageApply, 2000);
        grabScreen("e2e-keyboard");
        QTRY_VERIFY_WITH_TIMEOUT(fileOf(stack, "etc/xdg/weston/weston.ini").contains("keymap_layout=de"), 20000);
        korvane::clients::ApplicationSettingsServiceClient settings(stack.ledgerdTarget().toStdString());
        proto::korvane::ds::appsettings::KeyboardLayoutSettingsResponse reply;
        QTRY_VERIFY_WITH_TIMEOUT((settings.GetKeyboardLayoutSettings(&reply), reply.keyboardlayoutsettings().keyboard_layout() == "de"),
                                 20000);
        step(kMessageOk);
    }

    // German is stored, changes the menu's words and is the language after a restart.
    void germanSurvivesARestart() {
        freshScreen();
        openDeviceSettings(true);
        step(kLanguageTab);
        const QImage english = grabScreen("e2e-language-english");
        step(kLanguageGerman);
        step(kPageApply, 2500);
        korvane::clients::ApplicationSettingsServiceClient settings(stack.ledgerdTarget().toStdString());
        proto::korvane::ds::appsettings::LanguageSettingsResponse reply;
        QTRY_VERIFY_WITH_TIMEOUT((settings.GetLanguageSettings(&reply), reply.languagesettings().active_language() == "de_DE"),
                                 20000);
        openDeviceSettings(false);
        const QImage german = grabScreen("e2e-language-german");
        QVERIFY2(changedPixels(english, german, kMenuTitle) > 200, "the menu's title did not change");
        stopPanelui();
        QVERIFY2(startPanelui(), qPrintable(paneluiOutput));
        openDeviceSettings(true);
        const QImage restarted = grabScreen("e2e-language-restarted");
        QVERIFY2(changedPixels(english, restarted, kMenuTitle) > 200, "the title is English again after the restart");
        QVERIFY(changedPixels(german, restarted, kMenuTitle) < 50);
    }
};

QTEST_MAIN(DeviceSettingsE2eTest)
#include "DeviceSettingsE2eTest.moc"
