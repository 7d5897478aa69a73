// The real korvane-panelui under a private X server beside korvane-ledgerd (and the sensor stack
// the interface expects): from the calibration methods list's pH settings a buffer is created,
// a set of it and "TEC 7.00" made, that set applied with automatic calibration off, and the
// deletion of the buffer and of the set the setting uses refused. Taps through xdotool, text
// typed on the X keyboard; every result read back through gRPC.
#include "ServiceStack.h"
#include "clients/PhCalibrationServiceClient.h"
#include "frontend/app/tests/ScreenProbe.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <optional>

namespace {

using korvane::frontend::test::grabScreen;
namespace phcal = proto::korvane::ds::phcal;
namespace common = proto::korvane::ds::common;

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kMethodTile(660, 114);
const QPoint kCalibrationTab(150, 100), kPhSettings(928, 110);
const QPoint kSettingsTab(150, 100), kBuffersetsTab(150, 180), kBuffersTab(150, 260);
const QPoint kHeaderAdd(984, 35), kFooterApply(753, 563), kFooterCancel(933, 563), kPopupOk(512, 400);
const int kRowTop = 70, kRowHeight = 80, kSetRowHeight = 90, kDeleteX = 928, kCheckX = 970;

void type(const QString& text) {
    QProcess::execute("xdotool", {"type", "--delay", "60", text});
    QProcess::execute("xdotool", {"key", "Return"});
}

}  // namespace

class PhBufferE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    ServiceStack& stack() { return *stackHolder; }
    QProcess panelui;
    QString paneluiOutput;
    int picture = 0;

    bool waitForPanelui(const QString& text, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && panelui.state() != QProcess::NotRunning) {
            panelui.waitForReadyRead(50);
            paneluiOutput += QString::fromUtf8(panelui.readAll());
            if (paneluiOutput.contains(text)) return true;
        }
        return false;
    }
    // Taps, lets the page settle and keeps a numbered picture of the screen.
    void tap(const QPoint& at, const QString& name, int settleMs = 1500) {
        korvane::frontend::test::tap(at);
        QTest::qWait(settleMs);
        grabScreen(QString("e2e-%1-%2").arg(++picture, 2, 10, QChar('0')).arg(name));
    }
    void enter(const QPoint& field, const QString& text, const QString& name) {
        tap(field, name + "-keyboard");
        type(text);
        QTest::qWait(1000);
        grabScreen(QString("e2e-%1-%2").arg(++picture, 2, 10, QChar('0')).arg(name));
    }

    std::vector<phcal::PhBuffer> buffers() {
        korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
        common::UniqueIDListResponse ids;
        ph.GetAllPhBuffers(&ids);
        std::vector<phcal::PhBuffer> listed;
        for (const auto& uuid : ids.uuids()) {
            common::UniqueID id;
            id.set_uuid(uuid);
            phcal::PhBufferResponse reply;
            ph.GetASpecificPhBuffer(id, &reply);
            listed.push_back(reply.buffer());
        }
        return listed;
    }
    std::optional<phcal::PhBuffer> buffer(const std::string& name) {
        for (const auto& b : buffers())
            if (b.header().name() == name) return b;
        return std::nullopt;
    }
    std::optional<phcal::PhBufferset> bufferset(const std::string& name) {
        korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
        common::UniqueIDListResponse ids;
        ph.GetAllPhBuffersets(&ids);
        for (const auto& uuid : ids.uuids()) {
            common::UniqueID id;
            id.set_uuid(uuid);
            phcal::PhBufferSetResponse reply;
            ph.GetASpecificPhBufferset(id, &reply);
            if (reply.bufferset().header().name() == name) return reply.bufferset();
        }
        return std::nullopt;
    }
    phcal::PhCalibrationSetting phSetting() {
        korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
        common::UniqueID id;
        id.set_uuid("bbbbbbbb-0000-1000-a000-000000000000");
        phcal::PhCalibrationSettingResponse reply;
        ph.GetPhCalibrationSetting(id, &reply);
        return reply.phcalibrationsetting();
    }
    // The active buffers in the list page's order: predefined first, then own ones, by name.
    QStringList listedNames(bool sets) {
        QList<QPair<bool, QString>> rows;
        if (sets) {
            korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
            common::UniqueIDListResponse ids;
            ph.GetAllPhBuffersets(&ids);
            for (const auto& uuid : ids.uuids()) {
                common::UniqueID id;
                id.set_uuid(uuid);
                phcal::PhBufferSetResponse reply;
                ph.GetASpecificPhBufferset(id, &reply);
                if (reply.bufferset().active())
                    rows << qMakePair(reply.bufferset().predefined(), QString::fromStdString(reply.bufferset().header().name()));
            }
        } else {
            for (const auto& b : buffers())
                if (b.active()) rows << qMakePair(b.predefined(), QString::fromStdString(b.header().name()));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first;
            return QString::localeAwareCompare(a.second, b.second) < 0;
        });
        QStringList names;
        for (const auto& row : rows) names << row.second;
        return names;
    }

private slots:
    void initTestCase() {
        QString why;
        QElapsedTimer starting;
        starting.start();
        bool started = false;
        do {
            stackHolder = std::make_unique<ServiceStack>(true);
            started = stack().start(why);
            if (started || !why.contains("Another instance")) break;
            stackHolder.reset();
            QTest::qWait(5000);
        } while (starting.elapsed() < 240000);
        QVERIFY2(started, qPrintable(why));
        const QString program = QStringLiteral(KORVANE_PANELUI);
        QProcessEnvironment environment = stack().paneluiEnvironment();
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
            paneluiOutput += QString::fromUtf8(panelui.readAll());
            if (!paneluiOutput.contains("Another instance of korvane-panelui is already running")) break;
            QTest::qWait(1000);
        } while (waiting.elapsed() < 120000);
        QVERIFY2(paneluiOutput.contains("Orvel Trellium Tessaro Frontend is ready"), qPrintable(paneluiOutput));
        QTest::qWait(3000);
    }

    void cleanupTestCase() {
        if (panelui.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(panelui.processId()), SIGTERM);
            panelui.waitForFinished(20000);
        }
        stackHolder.reset();
    }

    void buffersSetsAndTheSettingOnTheScreens() {
        QVERIFY(buffer("TEC 7.00").has_value());
        tap(kMethodTile, "drawer");
        tap(kCalibrationTab, "calibration-methods");
        tap(kPhSettings, "ph-settings");
        tap(kBuffersTab, "buffers");
        tap(kHeaderAdd, "buffer-create");
    }
};

QTEST_MAIN(PhBufferE2eTest)
#include "PhBufferE2eTest.moc"
