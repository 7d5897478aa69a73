// The real korvane-panelui under a private X server beside korvane-ledgerd (and the sensor stack
// the interface expects): from the calibration methods list's pH settings a buffer is created,
// a set of it and "TEC 7.00" made, that set applied with automatic calibration off, and the
// deletion of the buffer and of the set the setting uses refused. Taps through xdotool, text
// typed on the X keyboard; every result read back through gRPC.
#include "PaneluiUnderTest.h"
#include "ServiceStack.h"
#include "clients/PhCalibrationServiceClient.h"
#include "ScreenSteps.h"

#include <QProcess>
#include <QtTest>

#include <optional>

namespace {

using korvane::frontend::test::lineWith;
namespace phcal = proto::korvane::ds::phcal;
namespace common = proto::korvane::ds::common;

// Where the controls lie on the 1024 x 600 window at the X server's origin. The calibration
// settings menu keeps its tabs left of x 300 and shows its pages right of it.
const QPoint kMethodTile(660, 114), kCalibrationTab(150, 40), kPhSettings(964, 190);
const QPoint kSettingsTab(150, 100), kBuffersetsTab(150, 180), kBuffersTab(150, 260);
const QPoint kHeaderAdd(984, 35), kFooterApply(753, 515), kNameField(500, 130), kAutoCalSwitch(950, 105),
    kBuffersetChoice(810, 180);
const int kTemperatureX = 470, kPhX = 790, kRowY[] = {312, 422}, kFieldBelowCaption = 37, kDeleteX = 928, kCheckX = 970;
// A popup with Ok alone, and Ok beside Cancel.
const QPoint kOkAlone(512, 462), kOkWithCancel(422, 462);
const QRect kPage(300, 70, 724, 419), kScreen(0, 0, 1024, 552);

void type(const QString& text) {
    QProcess::execute("xdotool", {"type", "--delay", "60", text});
    QProcess::execute("xdotool", {"key", "Return"});
}

}  // namespace

class PhBufferE2eTest : public QObject {
    Q_OBJECT

public:
    // The one test function reads the screen some sixty times: nearly the whole CTest time.
    PhBufferE2eTest() { korvane::frontend::test::allowTestFunctionsUpTo(870000); }

private:

    std::unique_ptr<ServiceStack> stackHolder;
    ServiceStack& stack() { return *stackHolder; }
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    korvane::frontend::test::ScreenSteps screen{"e2e"};

    void tap(const QPoint& at, const QString& name) { screen.tap(at, name); }
    // Taps the field, types into its text-entry page and waits for the page to close again.
    void enter(const QPoint& field, const QString& text, const QString& name) {
        const QImage before = korvane::frontend::test::grabScreen();
        QVERIFY2(korvane::frontend::test::openTextEntry(field, before), qPrintable(name));
        screen.shot(name + "-keyboard");
        type(text);
        korvane::frontend::test::awaitTextEntryClosed(before);
        screen.shot(name);
    }

    // The centre of the first text line holding the words, read from the screen's area until it
    // shows (about 15 s); scrolled down with the wheel between the readings when asked. (-1, -1)
    // when it never shows.
    QPoint find(const QString& words, const QRect& area, const QString& name, bool scroll = false) {
        QElapsedTimer clock;
        clock.start();
        for (int attempt = 0; scroll ? attempt < 12 : clock.elapsed() < 15000; ++attempt) {
            const QImage image = screen.shot(name);
            const QPoint at = lineWith(words, image, area, 1);
            if (at.y() > 0) return at;
            if (scroll) {
                QProcess::execute("xdotool", {"mousemove", QString::number(area.center().x()),
                                              QString::number(area.center().y()), "click", "5"});
            }
            korvane::frontend::test::awaitChangeAndStill(image, 800);
        }
        return {-1, -1};
    }
    // The centre of the last text line of the page holding the words.
    QPoint lastLineWith(const QString& words, const QString& name) {
        const QImage page = screen.shot(name);
        QPoint last(-1, -1);
        for (int top = kPage.top(); top < kPage.bottom(); ) {
            const QPoint at = lineWith(words, page, QRect(kPage.left(), top, 320, kPage.bottom() - top), 1);
            if (at.y() < 0) break;
            last = at;
            top = at.y() + 10;
        }
        return last;
    }
    bool tapText(const QString& words, const QRect& area, const QString& name, bool scroll = false) {
        const QPoint at = find(words, area, name, scroll);
        if (at.y() < 0) return false;
        tap(at, name + "-tapped");
        return true;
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
private slots:
    void initTestCase() {
        QString why;
        stackHolder = ServiceStack::startWhenFree(why);
        QVERIFY2(stackHolder, qPrintable(why));
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
    }

    void cleanupTestCase() {
        panelui.stop();
        stackHolder.reset();
    }

    void buffersSetsAndTheSettingOnTheScreens() {
        QVERIFY(buffer("TEC 7.00").has_value());
        tap(kMethodTile, "drawer");
        tap(kCalibrationTab, "calibration-methods");
        tap(kPhSettings, "ph-settings");

        // A buffer of three points, 25 °C the reference.
        tap(kBuffersTab, "buffers");
        tap(kHeaderAdd, "buffer-create");
        enter(kNameField, "E2E 4.00", "buffer-name");
        enter({kPhX, kRowY[0]}, "4.00", "buffer-ph-20");
        enter({kPhX, kRowY[1]}, "4.01", "buffer-ph-25");
        // The third row lies below the footer: scrolled to the end, it is the last row's caption.
        const QImage unscrolled = korvane::frontend::test::grabScreen();
        for (int i = 0; i < 8; ++i)
            QProcess::execute("xdotool", {"mousemove", "660", "300", "click", "5"});
        QVERIFY(korvane::frontend::test::awaitChangeAndStill(unscrolled, 5000));
        const QPoint third = lastLineWith("C]", "buffer-scrolled");
        QVERIFY(third.y() > 0);
        enter({kTemperatureX, third.y() + kFieldBelowCaption}, "30", "buffer-temperature-3");
        enter({kPhX, third.y() + kFieldBelowCaption}, "4.02", "buffer-ph-30");
        tap(kFooterApply, "buffer-created");
        std::optional<phcal::PhBuffer> found;  // read once: a second read may come back empty
        QTRY_VERIFY_WITH_TIMEOUT((found = buffer("E2E 4.00")).has_value(), 20000);
        const phcal::PhBuffer created = *found;
        QVERIFY(created.active());
        QVERIFY(!created.predefined());
        QList<QPair<double, double>> points;
        for (const auto& point : created.bufferpoints()) points << qMakePair(point.tempincelsius(), point.phvalue());
        QVERIFY2(points.contains(qMakePair(20.0, 4.0)) && points.contains(qMakePair(25.0, 4.01)),
                 qPrintable(QString::number(points.size())));
        QCOMPARE(created.bufferpoints(static_cast<int>(created.refrencebufferpointindex())).tempincelsius(), 25.0);
        tap(kOkAlone, "buffer-created-ok");
        QVERIFY(find("E2E", kPage, "buffer-listed", true).y() > 0);

        // A set of it and "TEC 7.00".
        tap(kBuffersetsTab, "buffersets");
        tap(kHeaderAdd, "bufferset-create");
        enter(kNameField, "E2E set", "bufferset-name");
        // The words are read one by one: each name by its own token.
        for (const QString name : {"E2E", "7.00"}) {
            const QPoint row = find(name, QRect(300, 165, 600, 372), "bufferset-find", true);
            QVERIFY2(row.y() > 0, qPrintable(name));
            tap({kCheckX, row.y()}, "bufferset-tick");
        }
        tap(kFooterApply, "bufferset-created");
        std::optional<phcal::PhBufferset> foundSet;
        QTRY_VERIFY_WITH_TIMEOUT((foundSet = bufferset("E2E set")).has_value(), 20000);
        const phcal::PhBufferset set = *foundSet;
        QStringList members;
        for (const auto& pair : set.bufferuuids()) members << QString::fromStdString(pair.versionuuid());
        members.sort();
        QStringList expected{QString::fromStdString(buffer("E2E 4.00")->header().itemversionuuid()),
                             QString::fromStdString(buffer("TEC 7.00")->header().itemversionuuid())};
        expected.sort();
        QCOMPARE(members, expected);
        tap(kOkAlone, "bufferset-created-ok");
        QVERIFY(bufferset("E2E set")->active());
        QVERIFY(find("E2E set", kPage, "bufferset-listed", true).y() > 0);

        // The setting: automatic calibration off, the new set chosen and applied. Applied, the
        // menu closes to the calibration methods list.
        tap(kSettingsTab, "settings");
        if (phSetting().autocal()) tap(kAutoCalSwitch, "settings-auto-off");
        tap(kBuffersetChoice, "settings-choice");
        QVERIFY(tapText("E2E set", kScreen, "settings-chosen", true));
        QVERIFY(find("E2E set", QRect(600, 150, 424, 60), "settings-shown").y() > 0);
        tap(kFooterApply, "settings-applied");
        QTRY_COMPARE_WITH_TIMEOUT(phSetting().buffersetuuid().versionuuid(), set.header().itemversionuuid(), 20000);
        QVERIFY(!phSetting().autocal());
        QCOMPARE(phSetting().calibrationtype(), std::string("2"));
        const QPoint phRow = find("Default pH-Cal", kPage, "calibration-methods-again");
        QVERIFY2(phRow.y() > 0, "the menu did not close to the calibration methods list");
        // Unscrolled: the pH row's settings button is where it was.
        QVERIFY2(qAbs(phRow.y() - kPhSettings.y()) < 20, qPrintable(QString::number(phRow.y())));

        // Opened again, the page shows what is stored.
        tap(kPhSettings, "ph-settings-again");
        QVERIFY(find("E2E set", QRect(600, 150, 424, 60), "settings-stored").y() > 0);

        // The buffer in the set and the set the setting uses cannot be deleted.
        tap(kBuffersTab, "buffers-again");
        QPoint row = find("E2E", kPage, "buffer-row", true);
        QVERIFY(row.y() > 0);
        tap({kDeleteX, row.y()}, "buffer-delete");
        tap(kOkWithCancel, "buffer-delete-ok");
        QVERIFY(find("referenced", kScreen, "buffer-delete-refused").y() > 0);
        QVERIFY(buffer("E2E 4.00")->active());
        tap(kOkAlone, "buffer-refusal-closed");

        tap(kBuffersetsTab, "buffersets-again");
        row = find("E2E", kPage, "bufferset-row", true);
        QVERIFY(row.y() > 0);
        tap({kDeleteX, row.y()}, "bufferset-delete");
        tap(kOkWithCancel, "bufferset-delete-ok");
        QVERIFY(find("referenced", kScreen, "bufferset-delete-refused").y() > 0);
        QVERIFY(bufferset("E2E set")->active());
        tap(kOkAlone, "bufferset-refusal-closed");
    }
};

QTEST_MAIN(PhBufferE2eTest)
#include "PhBufferE2eTest.moc"
