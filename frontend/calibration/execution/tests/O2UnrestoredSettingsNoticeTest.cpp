// The start notice and the oxygen page's text of sensors whose settings a cut calibration left
// unrestored, against an oxygen service on loopback that tells them and takes confirmations.
#include "frontend/calibration/execution/O2UnrestoredSettingsNotice.h"

#include "clients/O2CalibrationServiceClient.h"
#include "korvane_o2calibration_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <mutex>
#include <vector>

using namespace korvane::frontend;
namespace o2grpc = grpc::korvane::o2calibration;
namespace kept = korvane::o2cal::kept;

namespace {

// Tells the marks it holds; a confirmation takes one away.
class MarkingO2Service final : public o2grpc::O2CalibrationService::Service {
public:
    // Runs on the test's thread while gRPC serves calls on its own, hence the lock. It appends
    // without looking for an earlier entry, so marking one id twice tells it twice.
    void mark(const std::string& sensorId, kept::Unrestored::Cause cause, double slope, double t90) {
        std::lock_guard<std::mutex> guard(mutex);
        auto& sensor = *marks.add_sensors();
        sensor.set_sensor_id(sensorId);
        sensor.mutable_reason()->set_cause(cause);
        // The expected texts do not contain this string, so a notice that showed it instead of its
        // own translated wording would fail the exact comparison.
        sensor.mutable_reason()->set_why("backend text");
        sensor.set_slope_adjust(slope);
        sensor.set_t90(t90);
    }
    // Returns a copy made under the lock, so the caller can compare it while a handler may still
    // be adding to the original.
    std::vector<std::string> confirmed() {
        std::lock_guard<std::mutex> guard(mutex);
        return taken;
    }
    grpc::Status GetUnrestoredO2SensorSettings(grpc::ServerContext*, const google::protobuf::Empty*,
                                               o2grpc::UnrestoredO2SensorSettingsResponse* reply) override {
        std::lock_guard<std::mutex> guard(mutex);
        *reply = marks;
        // Set after the copy, since assigning the marks replaces the whole reply and would drop a
        // status set earlier.
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status ConfirmO2SensorSettings(grpc::ServerContext*, const o2grpc::O2SensorSettingsConfirmation* request,
                                         proto::korvane::ds::status::RequestStatus* reply) override {
        std::lock_guard<std::mutex> guard(mutex);
        // Recorded before the marks are searched, so an id that has no mark is also kept here and
        // answered with success.
        taken.push_back(request->sensor_id());
        auto* sensors = marks.mutable_sensors();
        // Runs from the back because a deletion moves later entries down; going forwards would
        // skip the second of two neighbours with the same id. With S-1 and S-2 held and S-1
        // confirmed, index 1 stays and index 0 goes.
        for (int i = sensors->size() - 1; i >= 0; --i)
            if (sensors->Get(i).sensor_id() == request->sensor_id()) sensors->DeleteSubrange(i, 1);
        reply->set_successfull(true);
        return grpc::Status::OK;
    }

private:
    // Guards both members below, which the test and the gRPC handlers share.
    std::mutex mutex;
    o2grpc::UnrestoredO2SensorSettingsResponse marks;
    std::vector<std::string> taken;
};

}  // namespace

class O2UnrestoredSettingsNoticeTest : public QObject {
    Q_OBJECT

private slots:
    // The English catalogue stays installed for the whole run; the dismissal test relies on it for
    // its wording.
    void initTestCase() {
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }
    // Qt Test calls this before each test and each data row, so no row sees marks or confirmations
    // left by another.
    void init() {
        service = std::make_unique<MarkingO2Service>();
        grpc::ServerBuilder builder;
        int port = 0;
        // Port 0 lets the system pick a free one. The number is written to port only by
        // BuildAndStart(), so it is read after that.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(service.get());
        server = builder.BuildAndStart();
        QVERIFY(server && port > 0);
        client = std::make_shared<korvane::clients::O2CalibrationServiceClient>("127.0.0.1:" + std::to_string(port));
    }
    // The deadline of now cancels calls still running instead of waiting for them. The server goes
    // here, before init() replaces the service it points to.
    void cleanup() {
        server->Shutdown(std::chrono::system_clock::now());
        server.reset();
    }

    // Each cause is said in its own words, with the values the sensor has, in English and German.
    void saysTheCauseAndTheSensorsValues_data() {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("expected");
        // %1 takes the cause. The values match the mark set in the test: slope 1.0 reads 1.0000
        // and t90 180.0 reads 180, with a decimal point in the German text too.
        const QString en = QStringLiteral(
            "The settings of oxygen sensor S-1 could not be restored after a cut calibration: %1. The sensor now has "
            "relative slope 1.0000 and t90 180 s. Set them on the sensor's settings screen or confirm them before "
            "calibrating it again.");
        const QString de = QStringLiteral(
            "Die Einstellungen des Sauerstoffsensors S-1 konnten nach einer abgebrochenen Kalibrierung nicht "
            "wiederhergestellt werden: %1. Der Sensor hat jetzt die relative Steilheit 1.0000 und t90 180 s. Bitte in "
            "den Einstellungen des Sensors setzen oder bestätigen, bevor er wieder kalibriert wird.");
        const struct {
            kept::Unrestored::Cause cause;
            const char* en;
            const char* de;
        } causes[] = {
            {kept::Unrestored::UNREADABLE, "the record kept of them could not be read",
             "die über sie aufbewahrte Aufzeichnung war nicht lesbar"},
            {kept::Unrestored::OTHER_CAP, "another cap is fitted than the one they were kept for",
             "es ist eine andere Kappe aufgesetzt als die, für die sie aufbewahrt wurden"},
            {kept::Unrestored::OUT_OF_RANGE, "the kept values lie outside what the sensor works with",
             "die aufbewahrten Werte liegen außerhalb dessen, womit der Sensor arbeitet"},
            {kept::Unrestored::CALIBRATED_SINCE, "the sensor was calibrated since", "der Sensor wurde seither kalibriert"},
        };
        // Four causes in two languages give eight rows. The cause travels as an int and is cast
        // back when the sensor is marked.
        for (const auto& row : causes) {
            QTest::newRow(qPrintable(QString("en %1").arg(row.cause)))
                << QString(KORVANE_ENGLISH_CATALOGUE) << int(row.cause) << en.arg(QString::fromUtf8(row.en));
            QTest::newRow(qPrintable(QString("de %1").arg(row.cause)))
                << QString(KORVANE_GERMAN_CATALOGUE) << int(row.cause) << de.arg(QString::fromUtf8(row.de));
        }
    }
    void saysTheCauseAndTheSensorsValues() {
        QFETCH(QString, catalogue);
        QFETCH(int, cause);
        QFETCH(QString, expected);
        QTranslator translator;
        QVERIFY(translator.load(catalogue));
        // Installed after the English one, so it is searched first. Should a check below return
        // early, the translator's destructor takes it out of the application again.
        QCoreApplication::installTranslator(&translator);
        service->mark("S-1", kept::Unrestored::Cause(cause), 1.0, 180.0);
        O2UnrestoredSettingsNotice notice(client);
        notice.check();
        // Waits with the event loop running, since the answer need not be there when check()
        // returns.
        QTRY_COMPARE(notice.sensorIds(), QStringList{"S-1"});
        QCOMPARE(notice.textFor("S-1"), expected);
        // With a single sensor marked, the whole notice equals that sensor's own text.
        QCOMPARE(notice.text(), expected);
        QVERIFY(notice.textFor("S-2").isEmpty());
        // A switch of the language is told at once: the text is read anew in the language now in force.
        QSignalSpy reworded(&notice, &O2UnrestoredSettingsNotice::changed);
        QCoreApplication::removeTranslator(&translator);
        // Compared without waiting: the signal must come from within removeTranslator(), and
        // exactly once.
        QCOMPARE(reworded.count(), 1);
    }

    // Unread until dismissed, unread again for a sensor told since; a confirmation takes the
    // sensor off the notice, another stays.
    void isReadDismissedAndConfirmed() {
        service->mark("S-1", kept::Unrestored::OUT_OF_RANGE, 1.0, 180.0);
        O2UnrestoredSettingsNotice notice(client, nullptr, 50);
        QVERIFY(!notice.unread());
        notice.check();
        QTRY_VERIFY(notice.unread());
        notice.dismiss();
        QVERIFY(!notice.unread());
        service->mark("S-2", kept::Unrestored::OTHER_CAP, 0.98, 60.0);
        // Nothing calls check() again after S-2 is marked, so the notice has to ask the service by
        // itself. S-1 is still listed, as dismissing does not confirm. The extra parentheses keep
        // the comma in the braces from splitting the macro's arguments.
        QTRY_COMPARE(notice.sensorIds(), (QStringList{"S-1", "S-2"}));
        QVERIFY(notice.unread());
        notice.confirm("S-1");
        QTRY_COMPARE(notice.sensorIds(), QStringList{"S-2"});
        QCOMPARE(service->confirmed(), std::vector<std::string>{"S-1"});
        // Slope 0.98 is padded to 0.9800 and t90 60.0 loses its decimals.
        QVERIFY(notice.textFor("S-2").contains("relative slope 0.9800 and t90 60 s"));
    }

private:
    QTranslator english;
    // Declared before the server so that it is destroyed after it; RegisterService() takes a bare
    // pointer and the service must outlive the server.
    std::unique_ptr<MarkingO2Service> service;
    std::unique_ptr<grpc::Server> server;
    std::shared_ptr<korvane::clients::O2CalibrationServiceClient> client;
};

QTEST_GUILESS_MAIN(O2UnrestoredSettingsNoticeTest)
#include "O2UnrestoredSettingsNoticeTest.moc"
