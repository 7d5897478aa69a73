// The free measurement end to end: the real korvane-panelui under Xvfb beside korvane-ledgerd and
// korvane-probelinkd on korvane-sim with a constant pH sensor and a conductivity sensor. Taps go
// through xdotool, the screen is read from the X server's frame buffer, and the stored results are
// read back from korvane-ledgerd.
#include "ServiceStack.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <csignal>
#include <functional>

namespace {

namespace ms = proto::korvane::ds::measurement;

QImage grabScreen(const QString& name) {
    const QString dir = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(dir + "/" + name + ".png");
    return image;
}

// Pixels within a tolerance of a colour inside a rectangle.
int pixelsOf(const QImage& screen, QColor colour, const QRect& area, int tolerance = 12) {
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            if (qAbs(qRed(line[x]) - colour.red()) <= tolerance && qAbs(qGreen(line[x]) - colour.green()) <= tolerance &&
                qAbs(qBlue(line[x]) - colour.blue()) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

// Polls the condition every 500 ms until it holds or the time is up.
bool eventually(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(500);
    }
    return true;
}

void tap(int x, int y) { QProcess::execute("xdotool", {"mousemove", QString::number(x), QString::number(y), "click", "1"}); }

// The card colours of the two sensor types and the places the screen puts things at 1024 x 600.
const QColor PH_CARD("#F7EFC9");
const QColor CONDUCTIVITY_CARD("#EBFDD9");
const QColor ACTIVE_BLUE("#0085AD");
const QRect SCREEN(0, 0, 1024, 552);
const QRect FINISH_BUTTONS(150, 478, 730, 64);
const QPoint START_TILE(192, 419);
const QPoint PH_AUTOREAD(150, 44);
const QPoint FINISH_REPEAT(184, 510);
const QPoint FINISH_OK(840, 510);

}  // namespace

class FreeMeasurementE2eTest : public QObject {
    Q_OBJECT

    QString output;
    QProcess* panelui = nullptr;

    bool waitForOutput(const QString& text, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            panelui->waitForReadyRead(50);
            output += QString::fromUtf8(panelui->readAll());
            if (output.contains(text)) return true;
            if (panelui->state() == QProcess::NotRunning) return false;
        }
        return false;
    }
    bool finishBarShown() { return pixelsOf(grabScreen("free-measurement-finish"), ACTIVE_BLUE, FINISH_BUTTONS, 30) > 8000; }
    // The interface's output so far, kept beside the pictures; the failure message names the file.
    QString recentOutput() {
        output += QString::fromUtf8(panelui->readAll());
        const QString path = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath()) + "/free-measurement-panelui.log";
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(output.toUtf8());
        return "korvane-panelui's output is in " + path;
    }
    std::vector<ms::MeasurementResults> storedResults(VexMeasurementResultsServiceClient& client) {
        ms::ResultFilters filters;
        filters.set_datato("2999-12-31T23:59:59");
        ms::UniqueRsultsListResponse list;
        std::vector<ms::MeasurementResults> results;
        if (!client.GetFilterMeasurementResult(filters, &list)) return results;
        for (const auto& entry : list.uniqueresult()) {
            if (entry.iscal()) continue;
            proto::korvane::ds::common::UniqueID id;
            id.set_uuid(entry.uuid());
            ms::MeasurementResultsResponse reply;
            if (client.GetASpecificMeasurementResult(id, &reply)) results.push_back(reply.measurementresults());
        }
        return results;
    }
    // Taps AutoRead on the pH card and waits for the finish bar.
    void readUntilFinished(const QString& name) {
        tap(PH_AUTOREAD.x(), PH_AUTOREAD.y());
        QVERIFY2(eventually([&] { return finishBarShown(); }, 120000), qPrintable(recentOutput()));
        grabScreen(name);
    }

private slots:
    void cleanup() {
        if (panelui && panelui->state() != QProcess::NotRunning) {
            panelui->kill();
            panelui->waitForFinished(10000);
        }
    }

    void aStabilityReadIsStoredInTheBackend() {
        // -59.16 mV is pH 8 at the ideal slope.
        ServiceStack stack(true, {QString(), false, {"A1=ph:-59.16:25", "A2=cond:1413:25"}});
        QString why;
        QVERIFY2(stack.start(why), qPrintable(why));
        QProcessEnvironment environment = stack.paneluiEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_QUICK_BACKEND", "software");
        panelui = new QProcess(this);
        panelui->setProcessEnvironment(environment);
        panelui->setWorkingDirectory(QFileInfo(QStringLiteral(KORVANE_PANELUI)).absolutePath());
        panelui->setProcessChannelMode(QProcess::MergedChannels);
        panelui->start(KORVANE_PANELUI, {"--config", "/nonexistent/panelui.json"});
        QVERIFY2(waitForOutput("Orvel Trellium Tessaro Frontend is ready", 60000), qPrintable(output));

        // The start tile opens the measuring screen with both sensors' cards.
        QTest::qWait(2000);
        tap(START_TILE.x(), START_TILE.y());
        QVERIFY2(eventually(
                     [&] {
                         const QImage screen = grabScreen("free-measurement-grid");
                         return pixelsOf(screen, PH_CARD, SCREEN) > 20000 && pixelsOf(screen, CONDUCTIVITY_CARD, SCREEN) > 20000;
                     },
                     90000),
                 qPrintable(recentOutput()));

        // A read until the finish bar, then OK: one result in the backend.
        const int port = environment.value("KORVANE_LEDGERD_GRPC_PORT").toInt();
        VexMeasurementResultsServiceClient results("localhost:" + std::to_string(port));
        readUntilFinished("free-measurement-first-read");
        tap(FINISH_OK.x(), FINISH_OK.y());
        QVERIFY(eventually([&] { return !finishBarShown(); }, 20000));
        std::vector<ms::MeasurementResults> stored;
        QVERIFY(eventually([&] { return (stored = storedResults(results)).size() == 1; }, 20000));
        QCOMPARE(stored[0].methodname(), std::string("general measurement"));
        QCOMPARE(stored[0].result_size(), 1);
        const ms::Result& reading = stored[0].result(0);
        QCOMPARE(reading.sensortype(), std::string("pH"));
        QVERIFY(!reading.sensoruuid().empty());
        QCOMPARE(reading.measuredvalue(), std::string("8.00"));
        QCOMPARE(reading.measuredtemperature(), std::string("25.00"));
        const std::string phSensor = reading.sensoruuid();

        // A second read, Repeat (which stores the repeated read), then OK: two more.
        QTest::qWait(1500);
        readUntilFinished("free-measurement-second-read");
        tap(FINISH_REPEAT.x(), FINISH_REPEAT.y());
        QVERIFY(eventually([&] { return !finishBarShown(); }, 20000));
        QVERIFY2(eventually([&] { return finishBarShown(); }, 120000), qPrintable(recentOutput()));
        tap(FINISH_OK.x(), FINISH_OK.y());
        QVERIFY(eventually([&] { return (stored = storedResults(results)).size() == 3; }, 20000));
        for (const auto& record : stored) {
            QCOMPARE(record.result_size(), 1);
            QCOMPARE(record.result(0).sensoruuid(), phSensor);
            QVERIFY(QRegularExpression("^\\d+\\.\\d\\d$").match(QString::fromStdString(record.result(0).measuredvalue())).hasMatch());
        }

        ::kill(static_cast<pid_t>(panelui->processId()), SIGTERM);
        QVERIFY(panelui->waitForFinished(20000));
        output += QString::fromUtf8(panelui->readAll());
        QCOMPARE(panelui->exitCode(), 0);
        // No QML warning on the way: every QML diagnostic names its document.
        QVERIFY2(!output.contains("qrc:/"), qPrintable(output.right(4000)));
    }
};

QTEST_MAIN(FreeMeasurementE2eTest)
#include "FreeMeasurementE2eTest.moc"
