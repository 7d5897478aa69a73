/*
 * Answers the gRPC calls of a results history from maps and lists that a test fills, so no
 * database is needed. Each service looks its reply up by the uuid in the request, under its own
 * mutex, and some also record what was asked for the test to check. A listing yields only uuids
 * and a calibration flag; the details come from a second call to the measurement or calibration
 * service, so both sides must be filled with matching ids. ResultsBackend owns the services and
 * the server, and its target() gives the address a client connects to.
 */
#pragma once
// In-memory stand-ins of the four backend services the results history calls, all on one
// loopback server.
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "korvane_measurementlog_service.grpc.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_sensorsettings_service.grpc.pb.h"

#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fakes {

namespace ds = proto::korvane::ds;

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class MeasurementResults final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    // Serves the listing in insertion order. Of the filter only the offset and limit take effect;
    // the rest is merely kept in lastFilter, so a test that expects filtered results must script
    // the listing itself.
    grpc::Status GetFilterMeasurementResult(grpc::ServerContext*, const ds::measurement::ResultFilters* request,
                                            ds::measurement::UniqueRsultsListResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Recorded before the refusal check, so a refused request can still be inspected, though
        // listCalls does not count it.
        lastFilter = *request;
        if (!listingRefusal.empty()) {
            reply->mutable_status()->set_successfull(false);
            reply->mutable_status()->mutable_error()->set_text(listingRefusal);
            return grpc::Status::OK;
        }
        // A page when a limit is given, as the backend answers.
        const std::size_t first = std::min<std::size_t>(request->page_offset(), listing.size());
        // A limit of 0 means everything from the offset on. With 5 entries, offset 3 and limit 10
        // give first 3 and end 5, so two entries; offset 9 is clamped to 5 and gives an empty page
        // instead of reading past the end.
        const std::size_t end =
            request->page_limit() ? std::min<std::size_t>(first + request->page_limit(), listing.size()) : listing.size();
        for (std::size_t i = first; i < end; ++i) *reply->add_uniqueresult() = listing[i];
        // The size of the whole listing, not of the page, so a client can tell that more pages
        // follow.
        reply->set_total_count(static_cast<std::uint32_t>(listing.size()));
        ++listCalls;
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status GetASpecificMeasurementResult(grpc::ServerContext*, const ds::common::UniqueID* request,
                                               ds::measurement::MeasurementResultsResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Counted before the lookup, so reads of unknown ids are included.
        ++reads;
        const auto found = records.find(request->uuid());
        // An unknown id fails the call itself with a gRPC status, unlike a refused listing, which
        // arrives as an OK call with successfull false.
        if (found == records.end()) return {grpc::StatusCode::NOT_FOUND, "no such result"};
        *reply->mutable_measurementresults() = found->second;
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }

    // A listed measurement result with that id, user and sample identifier.
    ds::measurement::MeasurementResults& add(const std::string& id, const std::string& createdAt = "2024-03-01T10:00:00") {
        // The lock covers only this function. The returned reference stays valid when further
        // records are added, since map nodes do not move, but changes made through it are not
        // guarded: finish them before a client can ask for the record, or hold the mutex.
        std::lock_guard<std::mutex> lock(mutex);
        ds::measurement::UniqueResult entry;
        entry.set_uuid(id);
        // Adding the same id twice lists it twice, while both entries share the one record.
        listing.push_back(entry);
        auto& record = records[id];
        record.mutable_header()->set_itemuuid(id);
        record.mutable_header()->set_createdatts(createdAt);
        record.set_username("user-" + id);
        record.set_sample_id("sample-" + id);
        record.set_methodname("method-" + id);
        return record;
    }
    // Adds a listing entry only. The details must be put into PhCalibration::records under the
    // same id; asking the measurement service for this id gives NOT_FOUND unless a record was
    // added there too.
    void listCalibration(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex);
        ds::measurement::UniqueResult entry;
        entry.set_uuid(id);
        entry.set_iscal(true);
        listing.push_back(entry);
    }

    std::mutex mutex;
    std::vector<ds::measurement::UniqueResult> listing;
    std::map<std::string, ds::measurement::MeasurementResults> records;
    ds::measurement::ResultFilters lastFilter;
    // The error text of a listing the backend refuses; none while it lists.
    std::string listingRefusal;
    // Atomic, so a test can poll the counters while handlers run without taking the mutex; the
    // other members need it.
    std::atomic<int> reads{0};
    std::atomic<int> listCalls{0};
};

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class PhCalibration final : public grpc::korvane::phcalibration::PhCalibrationService::Service {
public:
    grpc::Status GetASpecificCalibrationResult(grpc::ServerContext*, const ds::common::UniqueID* request,
                                               ds::common::GenericResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = records.find(request->uuid());
        if (found == records.end()) return {grpc::StatusCode::NOT_FOUND, "no such calibration"};
        // The result travels packed in a generic Any, so the client must unpack it as a
        // CalibrationResult.
        reply->mutable_data()->PackFrom(found->second);
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    std::mutex mutex;
    std::map<std::string, ds::calibration::CalibrationResult> records;
};

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class SensorSettings final : public grpc::korvane::sensorsettings::SensorSettingsService::Service {
public:
    grpc::Status GetASpecificKnownSensor(grpc::ServerContext*, const ds::common::UniqueID* request,
                                         ds::sensorsetting::SensorSettingResponse* reply) override {
        return answer(request->uuid(), reply);
    }
    grpc::Status GetSettingOfSpecificKnownSensor(grpc::ServerContext*, const ds::common::UniqueID* request,
                                                 ds::sensorsetting::SensorSettingResponse* reply) override {
        return answer(request->uuid(), reply);
    }

    // Takes whichever protobuf message describes the sensor and stores the complete reply, status
    // included. A second call for the same device id replaces the settings.
    template <typename Settings>
    void add(const std::string& deviceId, Settings settings) {
        std::lock_guard<std::mutex> lock(mutex);
        auto& reply = sensors[deviceId];
        reply.mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(settings);
        reply.mutable_status()->set_successfull(true);
    }

    std::mutex mutex;
    std::map<std::string, ds::sensorsetting::SensorSettingResponse> sensors;

private:
    // Both sensor calls end here and so give the same reply for an id. It takes the mutex itself,
    // so a caller must not already hold it: std::mutex is not recursive.
    grpc::Status answer(const std::string& id, ds::sensorsetting::SensorSettingResponse* reply) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = sensors.find(id);
        if (found == sensors.end()) return {grpc::StatusCode::NOT_FOUND, "unknown sensor"};
        *reply = found->second;
        return grpc::Status::OK;
    }
};

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class ApplicationSettings final : public grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service {
public:
    grpc::Status GetCSVExportSettings(grpc::ServerContext*, const google::protobuf::Empty*,
                                      ds::common::CSVExportSettingsResponse* reply) override {
        // Until something is stored, this answers successfully with a default message.
        std::lock_guard<std::mutex> lock(mutex);
        *reply->mutable_csvexportsettings() = stored;
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status UpdateCSVExportSettings(grpc::ServerContext*, const ds::common::CSVExportSettings* request,
                                         ds::status::RequestStatus* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Counts refused updates as well, so a test can see that the client tried.
        ++updates;
        // A refusal leaves the stored settings as they were, and a later read returns the old
        // values.
        if (refuse) {
            reply->set_successfull(false);
            return grpc::Status::OK;
        }
        stored = *request;
        reply->set_successfull(true);
        return grpc::Status::OK;
    }
    std::mutex mutex;
    ds::common::CSVExportSettings stored;
    bool refuse = false;
    int updates = 0;
};

// Log sessions by uuid, each with its status; an unknown one is refused.
class LogSessions final : public grpc::korvane::measurementlog::MeasurementLogManagement::Service {
public:
    grpc::Status GetLogSession(grpc::ServerContext*, const ds::common::UniqueID* request,
                               ds::measurementlog::MeasurementLogSessionResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = statuses.find(request->uuid());
        // An unknown session is an OK call with successfull false and no session set, not a
        // NOT_FOUND status.
        reply->mutable_status()->set_successfull(found != statuses.end());
        if (found != statuses.end()) {
            reply->mutable_session()->set_sessionuuid(request->uuid());
            reply->mutable_session()->set_status(found->second);
        }
        return grpc::Status::OK;
    }
    std::mutex mutex;
    std::map<std::string, std::string> statuses;
};

// The services on one free loopback port.
struct ResultsBackend {
    ResultsBackend() {
        grpc::ServerBuilder builder;
        // Port 0 lets the system pick a free one, so tests can run side by side. The number is
        // written to port during BuildAndStart, which is why target() is of use only afterwards.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&results);
        builder.RegisterService(&calibrations);
        builder.RegisterService(&sensors);
        builder.RegisterService(&settings);
        builder.RegisterService(&logs);
        server = builder.BuildAndStart();
    }
    // The deadline is now, so calls still pending are cancelled instead of holding up the end of
    // the test.
    ~ResultsBackend() { server->Shutdown(std::chrono::system_clock::now()); }
    std::string target() const { return "127.0.0.1:" + std::to_string(port); }

    MeasurementResults results;
    PhCalibration calibrations;
    SensorSettings sensors;
    ApplicationSettings settings;
    LogSessions logs;
    int port = 0;
    // Declared last and so destroyed first: the server keeps plain pointers to the services above,
    // which must outlive it.
    std::unique_ptr<grpc::Server> server;
};

}  // namespace fakes
