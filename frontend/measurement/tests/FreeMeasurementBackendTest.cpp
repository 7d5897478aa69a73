// The gRPC free-measurement backend against fake backend services on one loopback server: the
// calibration snapshot per sensor type, refused and failed replies, the calibration comment
// updates with their device-setting relink, and the forwarding operations.
#include "frontend/measurement/IFreeMeasurementBackend.h"
#include "korvane_condcalibration_service.grpc.pb.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "korvane_measurement_service.grpc.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_sensorsettings_service.grpc.pb.h"
#include "korvane_turbcalibration_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QtTest>

#include <mutex>

using namespace korvane::sensor;
namespace common = proto::korvane::ds::common;
namespace cal = proto::korvane::ds::calibration;
namespace ms = proto::korvane::ds::measurement;
namespace vex = proto::korvane::ds::measurement::vex;
namespace sset = proto::korvane::ds::sensorsetting;
using grpc::ServerContext;
using grpc::Status;

namespace {

// Every call lands in one log, "<rpc>" or "<rpc>:<detail>".
struct CallLog {
    // Handlers of gRPC's synchronous server run on its own threads while the test thread reads the
    // log, so both sides take the mutex.
    void add(const QString& call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls << call;
    }
    // Swapping hands over the calls made since the last take and leaves the log empty. A
    // comparison with take() therefore also resets the log for the next step of the same test, and
    // a stray extra call makes it fail.
    QStringList take() {
        std::lock_guard<std::mutex> lock(mutex);
        QStringList result;
        result.swap(calls);
        return result;
    }
    std::mutex mutex;
    QStringList calls;
};

// Ok sends data with a success flag. Refused is a completed call whose status flag is false.
// Broken fails the call itself with UNAVAILABLE, so the client gets no usable reply. The two
// failures reach the backend by different routes.
enum class DataReply { Ok, Refused, Broken };

// Stands in for the service that hands out calibration data, lists stored calibrations and takes
// oxygen updates. The public fields carry no lock: a test sets them before a backend call and
// reads them after it has returned, so they must not be changed while a call is running.
class Results final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    explicit Results(CallLog& log) : log(log) {}
    Status GetSensorCalibrationData(ServerContext*, const sset::SensorSettingsPayload* request,
                                    common::GenericResponse* reply) override {
        // Logged before the outcome is chosen, so refused and broken requests show up too. The
        // number after the colon is the raw sensor type enum value that the backend sent.
        log.add(QString("GetSensorCalibrationData:%1").arg(int(request->sensor_type())));
        if (data == DataReply::Broken) return Status(grpc::StatusCode::UNAVAILABLE, "down");
        reply->mutable_status()->set_successfull(data == DataReply::Ok);
        if (data == DataReply::Ok) *reply->mutable_data() = calibration;
        return Status::OK;
    }
    Status FetchpHCalibrationList(ServerContext*, const common::UniqueID* id, common::UniqueIDListResponse* r) override {
        return list("FetchpHCalibrationList", id, r);
    }
    Status FetchO2CalibrationList(ServerContext*, const common::UniqueID* id, common::UniqueIDListResponse* r) override {
        return list("FetchO2CalibrationList", id, r);
    }
    Status FetchBODCalibrationList(ServerContext*, const common::UniqueID* id, common::UniqueIDListResponse* r) override {
        return list("FetchBODCalibrationList", id, r);
    }
    Status FetchCondCalibrationList(ServerContext*, const common::UniqueID* id, common::UniqueIDListResponse* r) override {
        return list("FetchCondCalibrationList", id, r);
    }
    Status FetchTurbCalibrationList(ServerContext*, const common::UniqueID* id, common::UniqueIDListResponse* r) override {
        return list("FetchTurbCalibrationList", id, r);
    }
    Status GetCalibrationUUIDFromSensorInternalId(ServerContext*, const common::UniqueID* id,
                                                  common::UniqueIDResponse* reply) override {
        // The reply carries success but no uuid, so a calibration counts as present here on the
        // strength of the status flag alone.
        log.add("GetCalibrationUUIDFromSensorInternalId:" + QString::fromStdString(id->uuid()));
        reply->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    Status UpdateO2CalibrationResult(ServerContext*, const cal::CalibrationResult* request,
                                     proto::korvane::ds::o2cal::O2CalibrationResultResponse* reply) override {
        // Logging the header time lets a test see which time stamp the backend moved into the
        // header before sending, without unpacking the request.
        log.add("UpdateO2CalibrationResult:" + QString::fromStdString(request->header().createdatts()));
        // Copied because gRPC owns the request and frees it once the handler is done, while the
        // test inspects it afterwards.
        received = *request;
        reply->mutable_status()->set_successfull(true);
        // These ids occur nowhere in the requests. When they turn up in a Relink entry, they must
        // have been taken from this reply.
        reply->mutable_result()->set_sensor_id("o2-sensor");
        reply->mutable_result()->mutable_header()->set_itemversionuuid("o2-version");
        return Status::OK;
    }
    Status AddNewMeasurementResult(ServerContext*, const ms::AddMeasurementResults* request,
                                   ms::MeasurementResultsResponse* reply) override {
        log.add("AddNewMeasurementResult:" + QString::fromStdString(request->measurementresults().methodname()));
        reply->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    // The message stays empty, without even a status, so a caller sees just a call that completed.
    Status GetASpecificMeasurementResult(ServerContext*, const common::UniqueID* id,
                                         ms::MeasurementResultsResponse*) override {
        log.add("GetASpecificMeasurementResult:" + QString::fromStdString(id->uuid()));
        return Status::OK;
    }

    DataReply data = DataReply::Ok;
    // Sent as it stands in an Ok reply. Left cleared, it holds no packed message, and the backend
    // then works from empty data.
    google::protobuf::Any calibration;
    // Ids returned by each of the five list calls. One id leads the backend on to the uuid lookup;
    // an empty list makes it store the calibration as not found.
    std::vector<std::string> calibrationIds{"cal-1"};
    cal::CalibrationResult received;

private:
    // An empty list is still reported as successful, which keeps "nothing stored" apart from a
    // failed request. The rpc name and the requested id go into the log, so a test can tell which
    // of the five lists was asked for and for which sensor.
    Status list(const char* rpc, const common::UniqueID* id, common::UniqueIDListResponse* reply) {
        log.add(QString("%1:%2").arg(rpc, QString::fromStdString(id->uuid())));
        for (const auto& uuid : calibrationIds) reply->add_uuids(uuid);
        reply->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    // A reference, so the log has to outlive the service.
    CallLog& log;
};

class Measurement final : public grpc::korvane::measurement::MeasurementService::Service {
public:
    explicit Measurement(CallLog& log) : log(log) {}
    Status GetCurrentAirPressure(ServerContext*, const google::protobuf::Empty*, vex::AirPressureResponse* reply) override {
        log.add("GetCurrentAirPressure");
        reply->mutable_air_pressure()->set_pressure_in_mbar(1013.2);
        reply->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    Status AutoReadCommand(ServerContext*, const proto::korvane::ds::autoread::AutoReadCmdRequest* request,
                           proto::korvane::ds::autoread::AutoReadCmdReply* reply) override {
        log.add("AutoReadCommand:" + QString::fromStdString(request->uuid()));
        // Echoing the uuid gives the test proof that the request went out and the reply came back
        // through the caller's pointer.
        reply->set_uuid(request->uuid());
        return Status::OK;
    }
    Status AutoReadCheckState(ServerContext*, const google::protobuf::Empty*,
                              proto::korvane::ds::autoread::AutoReadStateResp* reply) override {
        log.add("AutoReadCheckState");
        reply->set_allfinished(true);
        return Status::OK;
    }

private:
    CallLog& log;
};

class Ph final : public grpc::korvane::phcalibration::PhCalibrationService::Service {
public:
    explicit Ph(CallLog& log) : log(log) {}
    Status UpdatePhCalibrationResult(ServerContext*, const cal::CalibrationResult* request,
                                     proto::korvane::ds::phcal::PhCalibrationResultResponse* reply) override {
        log.add("UpdatePhCalibrationResult:" + QString::fromStdString(request->header().createdatts()));
        received = *request;
        // The flag follows the test's choice, but the ids below are filled in either way. When a
        // refused update causes no relink, the reason is the flag and not missing ids.
        reply->mutable_status()->set_successfull(succeeds);
        reply->mutable_calibrationresult()->set_device_id("ph-sensor");
        reply->mutable_calibrationresult()->mutable_header()->set_itemversionuuid("ph-version");
        return Status::OK;
    }
    bool succeeds = true;
    cal::CalibrationResult received;

private:
    CallLog& log;
};

// Accepts each update but names no sensor or version in its reply. The test that uses it checks
// the update entry alone and leaves open what follows.
class Cond final : public grpc::korvane::condcalibration::CondCalibrationService::Service {
public:
    explicit Cond(CallLog& log) : log(log) {}
    Status UpdateCondCalibrationResult(ServerContext*, const cal::CalibrationResult* request,
                                       proto::korvane::ds::condcal::CondCalibrationResultResponse* reply) override {
        log.add("UpdateCondCalibrationResult:" + QString::fromStdString(request->header().createdatts()));
        reply->mutable_status()->set_successfull(true);
        return Status::OK;
    }

private:
    CallLog& log;
};

class Turb final : public grpc::korvane::turbcalibration::TurbCalibrationService::Service {
public:
    explicit Turb(CallLog& log) : log(log) {}
    Status UpdateTurbCalibrationResult(ServerContext*, const cal::CalibrationResult* request,
                                       proto::korvane::ds::turbcal::TurbCalibrationResultResponse* reply) override {
        log.add("UpdateTurbCalibrationResult:" + QString::fromStdString(request->header().createdatts()));
        received = *request;
        // Always refuses, so the false that the test expects can be traced to this reply. The
        // request is still kept for checking the comment.
        reply->mutable_status()->set_successfull(false);
        return Status::OK;
    }
    cal::CalibrationResult received;

private:
    CallLog& log;
};

class Settings final : public grpc::korvane::sensorsettings::SensorSettingsService::Service {
public:
    explicit Settings(CallLog& log) : log(log) {}
    Status UpdateCalibrationVersionUuidInDeviceSettingVersion(ServerContext*, const cal::CalibrationResult* request,
                                                              proto::korvane::ds::status::RequestStatus* reply) override {
        // Writes device id and version as "Relink:<device>/<version>", for example
        // "Relink:ph-sensor/ph-version" after a pH update, which shows both that the relink
        // happened and which ids it used.
        log.add(QString("Relink:%1/%2").arg(QString::fromStdString(request->device_id()),
                                            QString::fromStdString(request->header().itemversionuuid())));
        reply->set_successfull(true);
        return Status::OK;
    }
    // Makes no log entry, so the expected call lists do not mention it. The setting travels inside
    // an Any and has to be unpacked as the pH type before the 3 can be read.
    Status GetSettingOfSpecificKnownSensor(ServerContext*, const common::UniqueID*,
                                           sset::SensorSettingResponse* reply) override {
        sset::SensorSettingsPh ph;
        ph.set_decimal_point(3);
        reply->mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(ph);
        reply->mutable_status()->set_successfull(true);
        return Status::OK;
    }

private:
    CallLog& log;
};

}  // namespace

class FreeMeasurementBackendTest : public QObject {
    Q_OBJECT

    CallLog log;
    // The log is declared ahead of the fakes because members are built in declaration order and
    // each fake binds a reference to it. The server comes after the services it holds as raw
    // pointers, so it is destroyed before them.
    Results results{log};
    Measurement measurement{log};
    Ph ph{log};
    Cond cond{log};
    Turb turb{log};
    Settings settings{log};
    std::unique_ptr<grpc::Server> server;
    std::shared_ptr<IFreeMeasurementBackend> backend;

    // UnpackTo leaves the message at its defaults when the stored type differs from Message.
    // Checks on a value that is not a default, such as true or 3, therefore confirm the type as
    // well.
    template <class Message>
    static Message unpackSnapshot(const ms::Result& result) {
        Message message;
        result.calibrationresult().calibrationdata().calib_data().UnpackTo(&message);
        return message;
    }

private slots:
    // Runs once before all tests. The server has to be listening and the port published in the
    // environment before the backend is made, since the factory takes no address.
    void initTestCase() {
        grpc::ServerBuilder builder;
        int port = 0;
        // Port 0 lets the system pick a free one, which avoids clashes with other processes.
        // BuildAndStart writes the chosen number into port; it stays 0 if binding fails, which the
        // check below catches.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        // The builder stores plain pointers and takes no ownership, so the fakes must stay alive
        // as long as the server. The list type is spelled out because the elements point to
        // different classes.
        for (grpc::Service* service : std::initializer_list<grpc::Service*>{&results, &measurement, &ph, &cond, &turb, &settings})
            builder.RegisterService(service);
        server = builder.BuildAndStart();
        QVERIFY(port > 0);
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
        backend = makeGrpcFreeMeasurementBackend();
    }
    // Qt Test calls this before each test function and again before each data row, so rows cannot
    // affect one another through these fields. The success flag of the pH fake is not reset here;
    // the test that changes it puts it back.
    void init() {
        log.take();
        results.data = DataReply::Ok;
        results.calibrationIds = {"cal-1"};
        results.calibration.Clear();
    }
    // The client goes first, so no call of its own is open when the server stops. A deadline of
    // now makes Shutdown cancel whatever is still pending instead of waiting for it.
    void cleanupTestCase() {
        backend.reset();
        server->Shutdown(std::chrono::system_clock::now());
    }

    // "ph" differs from the accepted "pH" in case alone, so type names must match exactly. The
    // null case uses a valid type, leaving the missing result as the sole reason for false. The
    // empty log shows that both checks come before any request.
    void unknownTypesAndNullResultSendNothing() {
        ms::Result result;
        for (const char* type : {"ph", "Oxygen", ""}) QVERIFY(!backend->fetchCalibrationSnapshot("s", type, &result));
        QVERIFY(!backend->fetchCalibrationSnapshot("s", "pH", nullptr));
        QCOMPARE(log.take(), QStringList{});
        QVERIFY(!result.has_calibrationresult());
    }

    void phWithEmptyListIsStoredAsNotInTheDatabase() {
        proto::korvane::ds::phcal::PhCalibrationResultInfo info;
        info.mutable_payload()->set_nquality(3);
        // Starts as true, so the false found later must have been written by the backend after the
        // empty list came back. The quality of 3 shows that the rest of the payload survives that
        // change.
        info.mutable_payload()->set_foundindb(true);
        results.calibration.PackFrom(info);
        results.calibrationIds.clear();
        ms::Result result;
        QVERIFY(backend->fetchCalibrationSnapshot("s1", "pH", &result));
        QCOMPARE(log.take(), (QStringList{"GetSensorCalibrationData:1", "FetchpHCalibrationList:s1"}));
        const auto stored = unpackSnapshot<proto::korvane::ds::phcal::PhCalibrationResultInfo>(result);
        QVERIFY(!stored.payload().foundindb());
        QCOMPARE(stored.payload().nquality(), 3);
        const QString json = QString::fromStdString(result.calibrationresult().jsoncalibresult());
        // The text must be made after the flag is corrected, or it would disagree with the packed
        // data. The pattern relies on the space that the JSON printer puts after a colon when
        // whitespace is enabled.
        QVERIFY2(json.contains("\"foundInDB\": false") && json.contains("\"nQuality\": 3"), qPrintable(json));
    }

    // Each row gives a type name and the exact calls in order: data first, then the list for that
    // type, then the lookup of the listed id. The BOD probe asks for the air pressure before all
    // of these.
    void listedCalibrationIsCheckedInTheDatabase_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("conductivity") << "Conductivity"
                                      << QStringList{"GetSensorCalibrationData:3", "FetchCondCalibrationList:s",
                                                     "GetCalibrationUUIDFromSensorInternalId:cal-1"};
        QTest::newRow("BOD probe") << "Ralvix_Oxygen"
                                   << QStringList{"GetCurrentAirPressure", "GetSensorCalibrationData:9",
                                                  "FetchBODCalibrationList:s",
                                                  "GetCalibrationUUIDFromSensorInternalId:cal-1"};
        QTest::newRow("turbidity") << "Turbidity"
                                   << QStringList{"GetSensorCalibrationData:4", "FetchTurbCalibrationList:s",
                                                  "GetCalibrationUUIDFromSensorInternalId:cal-1"};
    }
    // init() has cleared the calibration, so the server sends no packed data. The type of the
    // snapshot and a found flag of true must then come from the backend itself, the flag after the
    // lookup of "cal-1" succeeded.
    void listedCalibrationIsCheckedInTheDatabase() {
        QFETCH(QString, type);
        QFETCH(QStringList, calls);
        ms::Result result;
        QVERIFY(backend->fetchCalibrationSnapshot("s", type, &result));
        QCOMPARE(log.take(), calls);
        QVERIFY(!result.calibrationresult().jsoncalibresult().empty());
        // Air pressure belongs to the BOD probe alone; for the other types the field must stay
        // unset and not merely zero.
        QCOMPARE(result.has_airpressurembar(), type == "Ralvix_Oxygen");
        if (type == "Ralvix_Oxygen") {
            QCOMPARE(result.airpressurembar(), 1013.2);
            QVERIFY(unpackSnapshot<proto::korvane::ds::bodcal::BodCalibrationResultInfo>(result).payload().foundindb());
        }
        if (type == "Turbidity") QVERIFY(unpackSnapshot<vex::TurbidityCalibrationResultInfo>(result).payload().found_in_db());
    }

    // A refused or failed calibration-data reply gives no snapshot and false, for every type.
    void refusedOrFailedDataGivesNoSnapshot_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("reply");
        // Five types with two failures each give ten rows. The enum travels through the table as
        // an int and is cast back in the test.
        for (const char* type : {"pH", "LYR_Oxygen", "Ralvix_Oxygen", "Conductivity", "Turbidity"}) {
            QTest::addRow("%s refused", type) << type << int(DataReply::Refused);
            QTest::addRow("%s transport failure", type) << type << int(DataReply::Broken);
        }
    }
    void refusedOrFailedDataGivesNoSnapshot() {
        QFETCH(QString, type);
        QFETCH(int, reply);
        results.data = DataReply(reply);
        ms::Result result;
        QVERIFY(!backend->fetchCalibrationSnapshot("s", type, &result));
        QVERIFY(!result.has_calibrationresult());
        QCOMPARE(result.has_airpressurembar(), type == "Ralvix_Oxygen");  // asked before the data
        // The backend must stop after the failed data request. Matching the shared ending of the
        // list calls covers all five names at once.
        QVERIFY(!log.take().join(',').contains("CalibrationList"));
    }

    // The rows pin the edges of the quality steps. 0.95 and 1.06 give 3; 0.94 and 1.07 give 2;
    // 0.905 and 1.08 give 1; 0.90 and below or 1.10 give 0. The default row has slope 1.0, which
    // lies between two slopes rated 3, yet expects 0, so the default flag overrides the slope.
    void oxygenQualityFollowsTheSlope_data() {
        QTest::addColumn<double>("slope");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<double>("quality");
        QTest::newRow("1.07") << 1.07 << false << 2.0;
        QTest::newRow("0.95") << 0.95 << false << 3.0;
        QTest::newRow("0.94") << 0.94 << false << 2.0;
        QTest::newRow("1.06") << 1.06 << false << 3.0;
        QTest::newRow("1.08") << 1.08 << false << 1.0;
        QTest::newRow("0.90") << 0.90 << false << 0.0;
        QTest::newRow("1.10") << 1.10 << false << 0.0;
        QTest::newRow("0.905") << 0.905 << false << 1.0;
        QTest::newRow("0.85") << 0.85 << false << 0.0;
        QTest::newRow("default") << 1.0 << true << 0.0;
    }
    void oxygenQualityFollowsTheSlope() {
        QFETCH(double, slope);
        QFETCH(bool, isDefault);
        QFETCH(double, quality);
        vex::LyrCalibrationDetails details;
        details.set_slope(slope);
        details.set_is_default(isDefault);
        // 7 is not a result in any row, so a backend that passed the received quality through
        // unchanged would fail every one.
        details.set_quality(7);
        results.calibration.PackFrom(details);
        ms::Result result;
        QVERIFY(backend->fetchCalibrationSnapshot("s", "LYR_Oxygen", &result));
        const auto stored = unpackSnapshot<vex::LyrCalibrationDetails>(result);
        QCOMPARE(stored.quality(), quality);
        QVERIFY(stored.found_in_db());
    }

    // One test walks through all calibration types, and each take() empties the log for the next.
    // The updates go to different services, so the log shows both the route chosen and the time
    // placed in the header.
    void calibrationCommentsByType() {
        // pH: comment into the payload, header time from its completion, relinked.
        cal::CalibrationResult phResult;
        phResult.set_calib_type(cal::kPh);
        proto::korvane::ds::phcal::PhCalibrationResultInfo phInfo;
        phInfo.mutable_payload()->set_completedat("2026-01-02T03:04:05");
        phResult.mutable_calib_data()->PackFrom(phInfo);
        QVERIFY(backend->updateCalibrationComment(phResult, "ph comment"));
        // The request held neither a device id nor a version. Both relink ids come from the reply
        // to the update, so the relink can only follow it.
        QCOMPARE(log.take(), (QStringList{"UpdatePhCalibrationResult:2026-01-02T03:04:05", "Relink:ph-sensor/ph-version"}));
        proto::korvane::ds::phcal::PhCalibrationResultInfo sent;
        ph.received.calib_data().UnpackTo(&sent);
        QCOMPARE(sent.payload().comment(), std::string("ph comment"));
        // A refused pH update answers false and links nothing.
        ph.succeeds = false;
        QVERIFY(!backend->updateCalibrationComment(phResult, "again"));
        QCOMPARE(log.take(), QStringList{"UpdatePhCalibrationResult:2026-01-02T03:04:05"});
        // Restored by hand because init() leaves this flag alone.
        ph.succeeds = true;

        // BOD probe: the oxygen update and the optical-oxygen relink.
        cal::CalibrationResult bod;
        bod.set_calib_type(cal::kBod);
        proto::korvane::ds::bodcal::BodCalibrationResultInfo bodInfo;
        bodInfo.mutable_payload()->set_completedat("2026-02-02T00:00:00");
        bod.mutable_calib_data()->PackFrom(bodInfo);
        QVERIFY(backend->updateCalibrationComment(bod, "bod"));
        // The request carries a BOD payload but goes to the oxygen update call, and the relink
        // uses the ids from that reply.
        QCOMPARE(log.take(), (QStringList{"UpdateO2CalibrationResult:2026-02-02T00:00:00", "Relink:o2-sensor/o2-version"}));

        // Optical oxygen: the time comes from the details' time stamp.
        cal::CalibrationResult lyr;
        lyr.set_calib_type(cal::kLyr);
        proto::korvane::ds::o2cal::LyrCalibrationResult lyrInfo;
        lyrInfo.mutable_lyr_calibration_details()->set_ts("2026-03-03T00:00:00");
        lyr.mutable_calib_data()->PackFrom(lyrInfo);
        QVERIFY(backend->updateCalibrationComment(lyr, "lyr"));
        // Looks at the first entry alone, so this step says nothing about a relink; the BOD step
        // above covers that for the same call.
        QCOMPARE(log.take().first(), QString("UpdateO2CalibrationResult:2026-03-03T00:00:00"));
        // Unpacking replaces the old contents of lyrInfo, which never had a comment, so the text
        // compared next comes from the request that the server received.
        results.received.calib_data().UnpackTo(&lyrInfo);
        QCOMPARE(lyrInfo.lyr_calibration_details().comment(), std::string("lyr"));

        // Conductivity.
        cal::CalibrationResult condResult;
        condResult.set_calib_type(cal::kCond);
        QVERIFY(backend->updateCalibrationComment(condResult, "cond"));
        // No calibration data was packed, so there is no completion time to copy and nothing
        // follows the colon.
        QCOMPARE(log.take().first(), QString("UpdateCondCalibrationResult:"));

        // Turbidity: header untouched, no relink, the reply's verdict.
        cal::CalibrationResult turbResult;
        turbResult.set_calib_type(cal::kTurbidity);
        turbResult.mutable_header()->set_createdatts("kept");
        QVERIFY(!backend->updateCalibrationComment(turbResult, "turb"));
        // "kept" reaches the server unchanged, and the list has one entry, so no relink followed.
        QCOMPARE(log.take(), QStringList{"UpdateTurbCalibrationResult:kept"});
        vex::TurbidityCalibrationResultInfo turbInfo;
        // The request started without packed data, so the backend has to create the turbidity
        // payload to hold the comment.
        turb.received.calib_data().UnpackTo(&turbInfo);
        QCOMPARE(turbInfo.payload().comment(), std::string("turb"));

        // Unknown: nothing sent.
        QVERIFY(backend->updateCalibrationComment(cal::CalibrationResult(), "x"));
        QCOMPARE(log.take(), QStringList{});
    }

    // Checks that requests and replies pass through unchanged and in order, using values that each
    // fake echoes or fixes.
    void forwardingOperations() {
        proto::korvane::ds::autoread::AutoReadCmdRequest command;
        command.set_uuid("s9");
        proto::korvane::ds::autoread::AutoReadCmdReply commandReply;
        QVERIFY(backend->sendAutoReadCommand(command, &commandReply));
        QCOMPARE(commandReply.uuid(), std::string("s9"));
        proto::korvane::ds::autoread::AutoReadStateResp state;
        QVERIFY(backend->checkAutoReadState(&state));
        QVERIFY(state.allfinished());
        ms::AddMeasurementResults add;
        add.mutable_measurementresults()->set_methodname("general measurement");
        ms::MeasurementResultsResponse reply;
        QVERIFY(backend->addMeasurementResult(add, &reply));
        QVERIFY(reply.status().successfull());
        // The server fills in no status here, so the true cannot rest on a success flag in the
        // reply, unlike the refused updates tested above.
        QVERIFY(backend->getMeasurementResult("r-1", &reply));
        // The 3 comes from the settings fake, which keeps no record of this request, so the list
        // below ends with the result lookup.
        QCOMPARE(backend->getCurrentSensorPhDecimalPlaces("s9"), 3);
        QCOMPARE(log.take(), (QStringList{"AutoReadCommand:s9", "AutoReadCheckState",
                                          "AddNewMeasurementResult:general measurement",
                                          "GetASpecificMeasurementResult:r-1"}));
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(FreeMeasurementBackendTest)
#include "FreeMeasurementBackendTest.moc"
