// The device settings on the running stack: the real korvane-panelui under a private X server
// beside korvane-ledgerd and korvane-sysgovd on its platform stand-ins (the stand-in clock at
// 2024-07-01 12:00:00 UTC). Taps through xdotool; what was set is read back from the services
// over gRPC and from the stand-ins' files.
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/ScreenSteps.h"
#include "frontend/app/tests/ServiceStack.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "frontend/core/features/settings/TimeZoneList.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

using korvane::frontend::test::changedPixels;
using korvane::frontend::test::flickToEnd;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::pixelsOf;
using korvane::frontend::test::scrollPageDown;
using korvane::frontend::test::awaitStill;
using korvane::frontend::test::tapAndSettle;
using korvane::frontend::test::tap;
using korvane::frontend::test::typeInto;
using korvane::frontend::test::wordsIn;

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kSystemTile(471, 114), kDeviceSettingsTile(150, 130);
const QPoint kLanguageTab(150, 83), kDateTimeTab(150, 163), kDisplayTab(150, 243), kKeyboardTab(150, 323);
const QPoint kManualSwitch(943, 105), kDstSwitch(943, 255), kTimeField(853, 330);
const QPoint kHourBelow(447, 373), kPopupApply(741, 551), kMessageOk(512, 474);
const QPoint kSelectionBoxFirst(803, 190), kSelectionBoxSecond(803, 270), kKeyboardBox(803, 105);
const QPoint kLanguageGerman(660, 115), kPageApply(753, 515);
const QRect kListArea(0, 90, 1024, 350);
// White page beside the popups, dimmed while one is open.
const QRect kPageBelowPopups(20, 520, 120, 25);
const QPoint kZoneBox(803, 179), kCommunicationTile(390, 130), kNtpField(660, 460), kPopupOk(422, 474);
const QPoint kEthernetEdit(984, 114), kDhcpSwitch(943, 105), kIpField(300, 200), kMaskField(300, 340);
// Rows of a selection list, the one shown first and the two below it; the text of the first.
const QPoint kListRowFirst(512, 135), kListRowSecond(512, 186), kListRowThird(512, 275);
const QRect kListRowFirstText(12, 100, 300, 70);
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

// A time server on 127.0.0.1:123 that answers every client request with a server reply.
class SntpResponder {
public:
    bool start(QString& why) {
        socketFd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(123);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        ::setsockopt(socketFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (socketFd < 0 || ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            why = QStringLiteral("cannot bind 127.0.0.1:123: %1").arg(qt_error_string(errno));
            return false;
        }
        timeval wait{0, 200000};
        ::setsockopt(socketFd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        worker = std::thread([this] { serve(); });
        return true;
    }
    ~SntpResponder() {
        stopping = true;
        if (worker.joinable()) worker.join();
        if (socketFd >= 0) ::close(socketFd);
    }
    int answered() const { return replies; }

private:
    void serve() {
        while (!stopping) {
            unsigned char packet[48] = {};
            sockaddr_in sender{};
            socklen_t length = sizeof sender;
            if (::recvfrom(socketFd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&sender), &length) != 48)
                continue;
            packet[0] = 0x1C;  // version 3, mode 4 (server)
            const std::uint32_t seconds = 2208988800u + 1719835200u;  // 2024-07-01 12:00:00 UTC
            for (int index = 0; index < 4; ++index) packet[40 + index] = (seconds >> (24 - 8 * index)) & 0xFF;
            ::sendto(socketFd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&sender), length);
            ++replies;
        }
    }
    int socketFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<int> replies{0};
    std::thread worker;
};

}  // namespace

class DeviceSettingsE2eTest : public QObject {
    Q_OBJECT

private:
    ServiceStack stack{true, {{}, false, {"A1=ph"}, "TimeUSec=Mon 2024-07-01 12:00:00 UTC\n"}};
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};

    bool startPanelui() {
        return panelui.start(stack.paneluiEnvironment()) && korvane::frontend::test::awaitHomeScreen();
    }
    // The device settings menu on its first page, from the home screen or from the open grid.
    void openDeviceSettings(bool fromHome) {
        if (fromHome) step(kSystemTile);
        step(kDeviceSettingsTile);
    }
    // A tap, then until the screen has changed (at most changeMs) and stands still again, so that
    // a loaded machine's slow transitions are over.
    void step(const QPoint& at, int changeMs = 10000) { tapAndSettle(at, changeMs); }
    proto::korvane::ds::appsettings::DateTimeSettings storedDateTime() {
        korvane::clients::ApplicationSettingsServiceClient settings(stack.ledgerdTarget().toStdString());
        proto::korvane::ds::appsettings::DateTimeSettingsResponse reply;
        settings.GetDateTimeSettings(&reply);
        return reply.datetimesettings();
    }
    // Each case begins on the home screen of a fresh interface; the services keep what was stored.
    void freshScreen() {
        if (used) {
            panelui.stop();
            QVERIFY2(startPanelui(), qPrintable(panelui.output()));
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
        QVERIFY2(startPanelui(), qPrintable(panelui.output()));
    }

    void cleanupTestCase() { panelui.stop(); }

    // Manual time switches the time server off; the time pop-up applied unchanged keeps the
    // clock with daylight saving off and on; hour 15 in summer with it on is 13:00 UTC.
    void manualTimeAndTheClock() {
        freshScreen();
        openDeviceSettings(true);
        step(kDateTimeTab);
        grabScreen("e2e-datetime");
        step(kManualSwitch);
        QTRY_VERIFY_WITH_TIMEOUT(stateFile(stack, "timedate").contains("NTP=no"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!storedDateTime().ntpenabled(), 20000);
        QVERIFY(!storedDateTime().daylightsavingtime());

        step(kTimeField);
        grabScreen("e2e-time-popup");
        step(kPopupApply);
        QCOMPARE(clockTime(), QStringLiteral("12:00:00"));
        // OK leaves the page as it was.
        step(kMessageOk);
        step(kDstSwitch);
        QTRY_VERIFY_WITH_TIMEOUT(storedDateTime().daylightsavingtime(), 20000);
        step(kTimeField);
        step(kPopupApply);
        QCOMPARE(clockTime(), QStringLiteral("12:00:00"));
        step(kMessageOk);
        step(kTimeField);
        step(kHourBelow);
        grabScreen("e2e-time-popup-15");
        step(kPopupApply);
        QCOMPARE(clockTime(), QStringLiteral("13:00:00"));
        step(kMessageOk);
    }

    // The first entry of the zone list stores the first zone of its group; the zone is the
    // screen's, so the system's stays UTC.
    void firstZoneEntry() {
        using namespace korvane::frontend::settings;
        const QByteArray firstZone = groupAndLabelZones(platformZones()).zones.front();
        freshScreen();
        openDeviceSettings(true);
        step(kDateTimeTab);
        step(kZoneBox);
        grabScreen("e2e-zone-list");
        flickToEnd({512, 120}, {512, 440}, kListArea);
        grabScreen("e2e-zone-list-top");
        step(kListRowFirst);
        grabScreen("e2e-zone-first");
        QTRY_COMPARE_WITH_TIMEOUT(QByteArray::fromStdString(storedDateTime().timezone()), firstZone, 20000);
        QVERIFY(stateFile(stack, "timedate").contains("Timezone=UTC\n"));
    }

    // A time server that answers reaches timesyncd.conf and the record; one that does not shows
    // the popup, and Apply anyway stores it in the record only.
    void timeServerReachableOrAppliedAnyway() {
        SntpResponder responder;
        QString why;
        QVERIFY2(responder.start(why), qPrintable(why));
        freshScreen();
        openDeviceSettings(true);
        step(kDateTimeTab);
        scrollPageDown();
        grabScreen("e2e-ntp-field");
        QVERIFY(typeInto(kNtpField, "127.0.0.1"));
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen(), kPageBelowPopups, Qt::white, 10) == 0, 30000);
        awaitStill();
        grabScreen("e2e-ntp-reached");
        QTRY_VERIFY_WITH_TIMEOUT(fileOf(stack, "etc/systemd/timesyncd.conf").contains("NTP=127.0.0.1"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(storedDateTime().ntpserveraddress(), std::string("127.0.0.1"), 20000);
        QVERIFY(responder.answered() >= 1);
        step(kMessageOk);
        QVERIFY(typeInto(kNtpField, "192.0.2.1"));
        // The probe of an address that does not answer takes its time; then the popup dims the page.
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen(), kPageBelowPopups, Qt::white, 10) == 0, 30000);
        awaitStill();
        grabScreen("e2e-ntp-not-reachable");
        step(kPopupOk);
        grabScreen("e2e-ntp-applied-anyway");
        QTRY_COMPARE_WITH_TIMEOUT(storedDateTime().ntpserveraddress(), std::string("192.0.2.1"), 20000);
        QVERIFY(fileOf(stack, "etc/systemd/timesyncd.conf").contains("NTP=127.0.0.1"));
        QVERIFY(!fileOf(stack, "etc/systemd/timesyncd.conf").contains("192.0.2.1"));
    }

    // A fixed address for eth0 reaches the adapter's network file.
    void fixedEthernetAddress() {
        freshScreen();
        step(kSystemTile);
        step(kCommunicationTile);
        grabScreen("e2e-communication");
        step(kEthernetEdit);
        grabScreen("e2e-ethernet");
        step(kDhcpSwitch);
        QVERIFY(typeInto(kIpField, "192.168.10.20"));
        QVERIFY(typeInto(kMaskField, "255.255.255.0"));
        grabScreen("e2e-ethernet-fixed");
        step(kPageApply);
        grabScreen("e2e-ethernet-applied");
        QTRY_VERIFY_WITH_TIMEOUT(fileOf(stack, "lib/systemd/network/10-eth0.network").contains("Address=192.168.10.20/24"),
                                 20000);
        QVERIFY(fileOf(stack, "lib/systemd/network/10-eth0.network").contains("DHCP=no"));
    }

    // The dim list opens with 1 minute shown above the 2 minutes in use; dim after 5 minutes is
    // stored as its name.
    void dimDelayIsStored() {
        freshScreen();
        openDeviceSettings(true);
        step(kDisplayTab);
        step(kSelectionBoxFirst);
        const QString first = wordsIn(grabScreen("e2e-dim-list"), kListRowFirstText, "7");
        QVERIFY2(first == "1 min", qPrintable(first));
        step(kListRowThird);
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
        step(kListRowSecond);
        step(kPageApply);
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
        // The menu opens on this tab: the tap changes nothing.
        step(kLanguageTab, 2000);
        const QImage english = grabScreen("e2e-language-english");
        step(kLanguageGerman);
        step(kPageApply);
        korvane::clients::ApplicationSettingsServiceClient settings(stack.ledgerdTarget().toStdString());
        proto::korvane::ds::appsettings::LanguageSettingsResponse reply;
        QTRY_VERIFY_WITH_TIMEOUT((settings.GetLanguageSettings(&reply), reply.languagesettings().active_language() == "de_DE"),
                                 20000);
        openDeviceSettings(false);
        const QImage german = grabScreen("e2e-language-german");
        QVERIFY2(changedPixels(english, german, kMenuTitle) > 200, "the menu's title did not change");
        panelui.stop();
        QVERIFY2(startPanelui(), qPrintable(panelui.output()));
        openDeviceSettings(true);
        const QImage restarted = grabScreen("e2e-language-restarted");
        QVERIFY2(changedPixels(english, restarted, kMenuTitle) > 200, "the title is English again after the restart");
        QVERIFY(changedPixels(german, restarted, kMenuTitle) < 50);
    }
};

QTEST_MAIN(DeviceSettingsE2eTest)
#include "DeviceSettingsE2eTest.moc"
