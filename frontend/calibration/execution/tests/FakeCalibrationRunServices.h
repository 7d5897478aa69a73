/*
 * Runs in-process gRPC services whose answers a test scripts and whose calls it can count, hold,
 * drop or refuse. A request arrives on a server thread, its handler notes what was sent, passes
 * through a call book under a short name such as "Start", and returns the scripted reply with its
 * success flag set by the book. The run logic common to the four calibration kinds sits in one
 * template, and macros map each kind's differently named calls onto it. Script data shared with
 * the handlers is mostly guarded by the mutex of the book concerned, which is not recursive, so
 * code holding it must not call the book's own methods. The backend object registers all services
 * on a free port and publishes that port in the environment for as long as it exists.
 */
#pragma once

// The backend's calibration services as the execution controllers' tests script them, on one
// loopback server that the interface's backend port variable names while the object lives:
// each calibration service answers its status call with the scripted state, status and sensor
// error, records every call by name and refuses or drops the calls it is told to. The sensor
// settings and measurement results services answer the few reads the controllers make.
#include "korvane_condcalibration_service.grpc.pb.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_o2calibration_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_sensorsettings_service.grpc.pb.h"
#include "korvane_turbcalibration_service.grpc.pb.h"
#include "utils/grpc/MessageLimits.h"

#include <grpcpp/grpcpp.h>

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace fixtures {

namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace calibration = proto::korvane::ds::calibration;

// The calls of one service by name, with the ones to drop (transport failure), refuse or hold
// unanswered until released.
//
// Threads: the services' handler threads record and wait; the test scripts and releases.
// Locks: mutex guards the book; releasedHold wakes the held calls.
struct CallBook {
    // Also guards the script fields of the object that owns the book. Tests lock it directly when
    // they change down or refused.
    std::mutex mutex;
    std::condition_variable releasedHold;
    std::vector<std::string> calls;
    // A name here makes the call fail in transport; a name in refused lets it arrive and answers
    // without success. When both hold the name, the drop wins, because it is checked first.
    std::set<std::string> down;
    std::set<std::string> refused;
    std::set<std::string> held;

    // Records the call, waiting while it is held; false when it is to be dropped.
    bool take(const std::string& name) {
        // The call is recorded before the wait, so a test can see by count() that a held call has
        // arrived and only then release it. The drop is checked after the wait, so a name added to
        // down during the hold still drops that call.
        std::unique_lock<std::mutex> lock(mutex);
        calls.push_back(name);
        releasedHold.wait(lock, [&] { return held.count(name) == 0; });
        return down.count(name) == 0;
    }
    // Affects calls that arrive from now on. One that has already passed its wait runs on.
    void hold(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        held.insert(name);
    }
    void release(const std::string& name) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            held.erase(name);
        }
        // Calls of different names wait on one condition variable, so all are woken and each
        // checks its own name again. Waking just one could pick a call that is still held and
        // leave the released one asleep.
        releasedHold.notify_all();
    }
    // Locks the mutex itself, so it must not be called with the mutex held. Handlers that already
    // hold it look into refused directly.
    bool refuses(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        return refused.count(name) != 0;
    }
    // Counts the calls that arrived since the last clear, including held, dropped and refused
    // ones.
    int count(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    // Only the record is emptied; what is down, refused or held stays so.
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
    }
    // A drop and a refusal look different to the client: with "Start" in down it gets UNAVAILABLE
    // and no usable reply, with "Start" in refused it gets an OK call whose status says
    // unsuccessful.
    grpc::Status command(const std::string& name, status::RequestStatus* reply) {
        if (!take(name)) return {grpc::StatusCode::UNAVAILABLE, "down"};
        reply->set_successfull(!refuses(name));
        return grpc::Status::OK;
    }
    // The success flag in the scripted reply has no effect, as the book overwrites it on every
    // answer. To make such a call fail, add its name to refused. The scripted reply is taken by
    // reference and copied only after a hold ends, so a caller that wants the values from the time
    // of arrival passes a copy, as status() does.
    template <class Reply>
    grpc::Status reply(const std::string& name, const Reply& scripted, Reply* out) {
        if (!take(name)) return {grpc::StatusCode::UNAVAILABLE, "down"};
        *out = scripted;
        // Comes after the copy, which would otherwise replace the flag with the scripted one. A
        // refused reply therefore still carries the scripted data.
        out->mutable_status()->set_successfull(!refuses(name));
        return grpc::Status::OK;
    }
};

// One kind's run: the scripted status, the last requests and the result replies.
template <class StatusReply, class InitRequest, class InitReply, class UpdateReply>
struct RunScript {
    // Its mutex guards the status, the last requests and the switches of this script as well as
    // the calls.
    CallBook book;
    StatusReply statusReply;
    // The latest request to arrive, noted even when the call is then dropped or refused. It should
    // be read under the book's mutex while calls may be running.
    InitRequest lastInit;
    // What the initialisation answers besides its success.
    InitReply initReply;
    common::GenericResponse resultReply;
    calibration::CalibrationResult lastUpdate;
    UpdateReply updateReply;

    // Each kind has its own enum types, so the plain numbers are cast to whatever the reply's
    // getters return. All three values are set together: setStatus(3) also puts the status and the
    // sensor error back to 0. It locks the mutex, so callers must have let go of it.
    void setStatus(int state, int statusCode = 0, int commCode = 0) {
        std::lock_guard<std::mutex> lock(book.mutex);
        statusReply.set_current_state(static_cast<decltype(statusReply.current_state())>(state));
        statusReply.set_current_status(static_cast<decltype(statusReply.current_status())>(statusCode));
        statusReply.set_last_sensor_comm_error_code(
            static_cast<decltype(statusReply.last_sensor_comm_error_code())>(commCode));
    }
    grpc::Status status(StatusReply* reply) {
        // Copied under the lock and answered without it, since book.reply locks the mutex again. A
        // status call that is held answers with the state it found on arrival, even if setStatus
        // runs during the hold.
        StatusReply copy;
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            copy = statusReply;
        }
        return book.reply("Status", copy, reply);
    }
    // The state an accepted initialisation puts the run in, when set (>= 0).
    int stateAfterInit = -1;
    // Notes the request first, then copies the reply and the follow-up state, and only then goes
    // through the book. Changes made to initReply or stateAfterInit while the call is held thus
    // apply to the next initialisation.
    grpc::Status init(const InitRequest& request, InitReply* reply) {
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            lastInit = request;
        }
        InitReply scripted;
        int after = -1;
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            scripted = initReply;
            after = stateAfterInit;
        }
        const grpc::Status answer = book.reply("Initialize", scripted, reply);
        // The state moves only for an accepted call and before the handler returns. A client that
        // has its answer and asks for the status next therefore sees the new state. With -1 the
        // scripted state is left alone.
        if (answer.ok() && reply->status().successfull() && after >= 0) setStatus(after);
        return answer;
    }
    // Passes resultReply by reference, so a result scripted while the call is held is the one
    // answered.
    grpc::Status result(common::GenericResponse* reply) { return book.reply("Result", resultReply, reply); }
    // A cancel taken ends the run as the backend does (state 12) when cancelEnds is set.
    bool cancelEnds = false;
    // The switch is read after the command has gone through the book, unlike in init. A test can
    // therefore hold a cancel, set cancelEnds and release it, and the run still ends.
    grpc::Status cancel(status::RequestStatus* reply) {
        const grpc::Status answer = book.command("Cancel", reply);
        bool ends = false;
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            ends = cancelEnds;
        }
        // Setting the state also clears the status and the sensor error to 0. A dropped or refused
        // cancel leaves the run as it was.
        if (answer.ok() && reply->successfull() && ends) setStatus(12);
        return answer;
    }
    // What the kind's kept results became, as scripted: every one to any question but the
    // question for records set aside unacknowledged.
    calibration::KeptResultFatesResponse fatesReply;
    // Answers with a filtered copy and leaves the script unchanged. With one unacknowledged
    // set-aside fate and one fate of another kind scripted, a plain request gets both, and a
    // request limited to unacknowledged set-aside records gets just the first. After acknowledge()
    // has marked that record, the limited request gets none.
    grpc::Status fates(const calibration::KeptResultFatesRequest& request, calibration::KeptResultFatesResponse* reply) {
        calibration::KeptResultFatesResponse scripted;
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            for (const auto& fate : fatesReply.fates()) {
                const bool unread = fate.fate() == calibration::KeptResultFate::SET_ASIDE && !fate.acknowledged();
                if (!request.unacknowledged_set_aside_only() || unread) *scripted.add_fates() = fate;
            }
        }
        return book.reply("Fates", scripted, reply);
    }
    // Marks every scripted fate with the requested record; a record that matches none changes
    // nothing. The mark is made before the book decides on the answer, so it remains when the
    // answer is dropped or refused.
    grpc::Status acknowledge(const calibration::KeptResultFateAcknowledgement& request, status::RequestStatus* reply) {
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            for (auto& fate : *fatesReply.mutable_fates())
                if (fate.record() == request.record()) fate.set_acknowledged(true);
        }
        return book.command("Acknowledge", reply);
    }
    // Notes the sent result before a hold or drop takes effect, so a test can inspect what was
    // sent even if the call fails.
    grpc::Status update(const calibration::CalibrationResult& request, UpdateReply* reply) {
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            lastUpdate = request;
        }
        return book.reply("Update", updateReply, reply);
    }
};

// Expands to the two kept-result handlers, whose names and types are the same for all four
// services. The class using it needs a RunScript member called run.
#define KORVANE_FAKE_KEPT_FATES                                                                              \
    grpc::Status GetKeptCalibrationResultFates(grpc::ServerContext*, const calibration::KeptResultFatesRequest* request, \
                                               calibration::KeptResultFatesResponse* reply) override {                 \
        return run.fates(*request, reply);                                                                           \
    }                                                                                                                \
    grpc::Status AcknowledgeKeptCalibrationResultFate(grpc::ServerContext*,                                          \
                                                      const calibration::KeptResultFateAcknowledgement* request,      \
                                                      status::RequestStatus* reply) override {                        \
        return run.acknowledge(*request, reply);                                                                     \
    }

// Separate from the plain commands because an accepted cancel may also change the scripted state.
#define KORVANE_FAKE_CANCEL(Rpc)                                                                         \
    grpc::Status Rpc(grpc::ServerContext*, const google::protobuf::Empty*, status::RequestStatus* reply) \
        override {                                                                                       \
        return run.cancel(reply);                                                                        \
    }

// Name is the key in the call book. The kinds share these keys, so a test can count or refuse
// "Start" without knowing whether StartPhCalibration or StartO2Calibration was called.
#define KORVANE_FAKE_COMMAND(Rpc, Name)                                                                  \
    grpc::Status Rpc(grpc::ServerContext*, const google::protobuf::Empty*, status::RequestStatus* reply) \
        override {                                                                                       \
        return run.book.command(Name, reply);                                                            \
    }

// Locks: its calls go through its CallBook; mutex guards only the stored settings.
class FakePhRun final : public grpc::korvane::phcalibration::PhCalibrationService::Service {
public:
    RunScript<proto::korvane::ds::phcal::PhCalibrationStatusResponse, proto::korvane::ds::phcal::PhCalibrationInitRequest,
              proto::korvane::ds::phcal::PhCalibrationInitResponse, proto::korvane::ds::phcal::PhCalibrationResultResponse>
        run;
    // The setting reads, apart from the run's calls.
    CallBook settingBook;
    // Buffers by item uuid; a missing one is refused.
    std::map<std::string, proto::korvane::ds::phcal::PhBuffer> buffers;
    // The pH and HMK settings by item and by version uuid, the buffer sets by version uuid.
    std::map<std::string, proto::korvane::ds::phcal::PhCalibrationSetting> settings;
    // Keyed by version uuid only, so a set requested with an unknown version is answered as
    // unsuccessful even if its item uuid exists.
    std::map<std::string, proto::korvane::ds::phcal::PhBufferset> buffersets;

    // The current setting and a specific version go through the same lookup. This works because
    // the map holds each setting under both its item and its version uuid.
    grpc::Status GetPhCalibrationSetting(grpc::ServerContext*, const common::UniqueID* request,
                                         proto::korvane::ds::phcal::PhCalibrationSettingResponse* reply) override {
        return setting(request->uuid(), reply);
    }
    grpc::Status GetASpecificVersionOfPhCalibrationSetting(grpc::ServerContext*, const common::UniqueID* request,
                                                           proto::korvane::ds::phcal::PhCalibrationSettingResponse* reply) override {
        return setting(request->uuid(), reply);
    }
    // Does not pass through a call book, so this read is neither counted nor can it be held or
    // dropped.
    grpc::Status GetASpecificVersionOfASpecificPhBufferset(grpc::ServerContext*, const common::ItemVersionUuidPair* request,
                                                           proto::korvane::ds::phcal::PhBufferSetResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = buffersets.find(request->versionuuid());
        // An unknown set is an unsuccessful answer over a working connection, not a transport
        // error.
        reply->mutable_status()->set_successfull(it != buffersets.end());
        if (it != buffersets.end()) *reply->mutable_bufferset() = it->second;
        return grpc::Status::OK;
    }
    grpc::Status GetCurrentPhCalibrationStatus(grpc::ServerContext*, const google::protobuf::Empty*,
                                               proto::korvane::ds::phcal::PhCalibrationStatusResponse* reply) override {
        return run.status(reply);
    }
    grpc::Status InitializePhCalibration(grpc::ServerContext*, const proto::korvane::ds::phcal::PhCalibrationInitRequest* request,
                                         proto::korvane::ds::phcal::PhCalibrationInitResponse* reply) override {
        return run.init(*request, reply);
    }
    grpc::Status GetCurrentPhCalibrationResult(grpc::ServerContext*, const google::protobuf::Empty*,
                                               common::GenericResponse* reply) override {
        return run.result(reply);
    }
    grpc::Status UpdatePhCalibrationResult(grpc::ServerContext*, const calibration::CalibrationResult* request,
                                           proto::korvane::ds::phcal::PhCalibrationResultResponse* reply) override {
        return run.update(*request, reply);
    }
    // The buffer reads, apart from the run's calls.
    CallBook bufferBook;
    grpc::Status GetASpecificVersionOfASpecificPhBuffer(grpc::ServerContext*, const common::ItemVersionUuidPair* request,
                                                        proto::korvane::ds::phcal::PhBufferResponse* reply) override {
        // Taken before the service's mutex is locked: a held buffer read must not keep the mutex
        // and block the setting reads.
        if (!bufferBook.take("Buffer")) return {grpc::StatusCode::UNAVAILABLE, "down"};
        std::lock_guard<std::mutex> lock(mutex);
        // Looked up by item uuid; the requested version is not compared. Asking for "b4" with any
        // version gives the one stored buffer "b4".
        const auto it = buffers.find(request->itemuuid());
        reply->mutable_status()->set_successfull(it != buffers.end());
        if (it != buffers.end()) *reply->mutable_buffer() = it->second;
        return grpc::Status::OK;
    }
    // Reads the same map as the versioned call, but outside bufferBook, so holding or dropping
    // "Buffer" does not affect it.
    grpc::Status GetASpecificPhBuffer(grpc::ServerContext*, const common::UniqueID* request,
                                      proto::korvane::ds::phcal::PhBufferResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = buffers.find(request->uuid());
        reply->mutable_status()->set_successfull(it != buffers.end());
        if (it != buffers.end()) *reply->mutable_buffer() = it->second;
        return grpc::Status::OK;
    }
    KORVANE_FAKE_COMMAND(StartPhCalibration, "Start")
    KORVANE_FAKE_COMMAND(ContinueToNextPhCalibrationStep, "Continue")
    KORVANE_FAKE_COMMAND(RepeatPhCalibrationStep, "Repeat")
    KORVANE_FAKE_COMMAND(RetryTransferPhCalibrationResult, "RetryTransfer")
    KORVANE_FAKE_COMMAND(GeneratePhCalibrationResult, "Generate")
    KORVANE_FAKE_COMMAND(TransferPhCalibrationResult, "Transfer")
    KORVANE_FAKE_CANCEL(CancelPhCalibration)
    KORVANE_FAKE_KEPT_FATES

private:
    // Recorded in settingBook under one name for both setting reads, so count("Setting") there
    // gives their sum. The hold is waited out before the mutex is locked, and an unknown uuid is
    // refused.
    grpc::Status setting(const std::string& uuid, proto::korvane::ds::phcal::PhCalibrationSettingResponse* reply) {
        if (!settingBook.take("Setting")) return {grpc::StatusCode::UNAVAILABLE, "down"};
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = settings.find(uuid);
        reply->mutable_status()->set_successfull(it != settings.end());
        if (it != settings.end()) *reply->mutable_phcalibrationsetting() = it->second;
        return grpc::Status::OK;
    }
    // Never held together with a book's mutex: each handler is done with its book before it locks
    // this one, so no lock order has to be kept.
    std::mutex mutex;
};

// Oxygen run on the shared script. It has no handler for result updates, which arrive at the
// measurement results fake instead.
class FakeO2Run final : public grpc::korvane::o2calibration::O2CalibrationService::Service {
public:
    RunScript<proto::korvane::ds::o2cal::O2CalibrationStatusResponse, proto::korvane::ds::o2cal::O2CalibrationInitRequest,
              proto::korvane::ds::o2cal::O2CalibrationInitResponse, proto::korvane::ds::o2cal::O2CalibrationResultResponse>
        run;
    // Answered through the run's own book, so clearing that book also forgets the setting reads.
    proto::korvane::ds::o2cal::O2CalibrationSettingResponse settingReply;

    grpc::Status GetO2CalibrationSetting(grpc::ServerContext*, const google::protobuf::Empty*,
                                         proto::korvane::ds::o2cal::O2CalibrationSettingResponse* reply) override {
        return run.book.reply("Setting", settingReply, reply);
    }
    grpc::Status GetCurrentO2CalibrationStatus(grpc::ServerContext*, const google::protobuf::Empty*,
                                               proto::korvane::ds::o2cal::O2CalibrationStatusResponse* reply) override {
        return run.status(reply);
    }
    grpc::Status InitializeO2Calibration(grpc::ServerContext*, const proto::korvane::ds::o2cal::O2CalibrationInitRequest* request,
                                         proto::korvane::ds::o2cal::O2CalibrationInitResponse* reply) override {
        return run.init(*request, reply);
    }
    grpc::Status GetCurrentO2CalibrationResult(grpc::ServerContext*, const google::protobuf::Empty*,
                                               common::GenericResponse* reply) override {
        return run.result(reply);
    }
    KORVANE_FAKE_COMMAND(StartO2Calibration, "Start")
    KORVANE_FAKE_COMMAND(ContinueToNextO2CalibrationStep, "Continue")
    KORVANE_FAKE_COMMAND(RepeatO2CalibrationStep, "Repeat")
    KORVANE_FAKE_COMMAND(RetryTransferO2CalibrationResult, "RetryTransfer")
    KORVANE_FAKE_COMMAND(GenerateO2CalibrationResult, "Generate")
    KORVANE_FAKE_COMMAND(TransferO2CalibrationResult, "Transfer")
    KORVANE_FAKE_CANCEL(CancelO2Calibration)
    KORVANE_FAKE_KEPT_FATES
};

// Conductivity run on the shared script, with one call more than the others: a result entered by
// hand, which does not go through the run's steps.
class FakeCondRun final : public grpc::korvane::condcalibration::CondCalibrationService::Service {
public:
    RunScript<proto::korvane::ds::condcal::CondCalibrationStatusResponse,
              proto::korvane::ds::condcal::CondCalibrationInitRequest,
              proto::korvane::ds::condcal::CondCalibrationInitResponse,
              proto::korvane::ds::condcal::CondCalibrationResultResponse>
        run;
    proto::korvane::ds::condcal::CondCalibrationSettingResponse settingReply;
    // The latest manual request, guarded by the run book's mutex.
    proto::korvane::ds::condcal::CondCalibrationManualResultRequest lastManual;

    grpc::Status GetCondCalibrationSetting(grpc::ServerContext*, const google::protobuf::Empty*,
                                           proto::korvane::ds::condcal::CondCalibrationSettingResponse* reply) override {
        return run.book.reply("Setting", settingReply, reply);
    }
    grpc::Status GetCurrentCondCalibrationStatus(grpc::ServerContext*, const google::protobuf::Empty*,
                                                 proto::korvane::ds::condcal::CondCalibrationStatusResponse* reply) override {
        return run.status(reply);
    }
    grpc::Status InitializeCondCalibration(grpc::ServerContext*,
                                           const proto::korvane::ds::condcal::CondCalibrationInitRequest* request,
                                           proto::korvane::ds::condcal::CondCalibrationInitResponse* reply) override {
        return run.init(*request, reply);
    }
    grpc::Status GetCurrentCondCalibrationResult(grpc::ServerContext*, const google::protobuf::Empty*,
                                                 common::GenericResponse* reply) override {
        return run.result(reply);
    }
    grpc::Status UpdateCondCalibrationResult(grpc::ServerContext*, const calibration::CalibrationResult* request,
                                             proto::korvane::ds::condcal::CondCalibrationResultResponse* reply) override {
        return run.update(*request, reply);
    }
    // Notes the request before the book decides, so it can be inspected even when "Manual" is
    // dropped or refused. The block ends the lock, because command() takes the same mutex again.
    grpc::Status SetManualCondCalibrationResult(grpc::ServerContext*,
                                                const proto::korvane::ds::condcal::CondCalibrationManualResultRequest* request,
                                                status::RequestStatus* reply) override {
        {
            std::lock_guard<std::mutex> lock(run.book.mutex);
            lastManual = *request;
        }
        return run.book.command("Manual", reply);
    }
    KORVANE_FAKE_COMMAND(StartCondCalibration, "Start")
    KORVANE_FAKE_COMMAND(ContinueToNextCondCalibrationStep, "Continue")
    KORVANE_FAKE_COMMAND(RepeatCondCalibrationStep, "Repeat")
    KORVANE_FAKE_COMMAND(RetryTransferCondCalibrationResult, "RetryTransfer")
    KORVANE_FAKE_COMMAND(GenerateCondCalibrationResult, "Generate")
    KORVANE_FAKE_COMMAND(TransferCondCalibrationResult, "Transfer")
    KORVANE_FAKE_CANCEL(CancelCondCalibration)
    KORVANE_FAKE_KEPT_FATES
};

// Turbidity run on the shared script. Unlike oxygen, its result updates come to this service and
// end up in run.lastUpdate.
class FakeTurbRun final : public grpc::korvane::turbcalibration::TurbCalibrationService::Service {
public:
    RunScript<proto::korvane::ds::turbcal::TurbCalibrationStatusResponse,
              proto::korvane::ds::turbcal::TurbCalibrationInitRequest,
              proto::korvane::ds::turbcal::TurbCalibrationInitResponse,
              proto::korvane::ds::turbcal::TurbCalibrationResultResponse>
        run;
    proto::korvane::ds::turbcal::TurbCalibrationSettingResponse settingReply;

    grpc::Status GetTurbCalibrationSetting(grpc::ServerContext*, const google::protobuf::Empty*,
                                           proto::korvane::ds::turbcal::TurbCalibrationSettingResponse* reply) override {
        // Passed by reference and copied after any hold, so a setting scripted during the hold is
        // the one delivered.
        return run.book.reply("Setting", settingReply, reply);
    }
    grpc::Status GetCurrentTurbCalibrationStatus(grpc::ServerContext*, const google::protobuf::Empty*,
                                                 proto::korvane::ds::turbcal::TurbCalibrationStatusResponse* reply) override {
        return run.status(reply);
    }
    grpc::Status InitializeTurbCalibration(grpc::ServerContext*,
                                           const proto::korvane::ds::turbcal::TurbCalibrationInitRequest* request,
                                           proto::korvane::ds::turbcal::TurbCalibrationInitResponse* reply) override {
        return run.init(*request, reply);
    }
    grpc::Status GetCurrentTurbCalibrationResult(grpc::ServerContext*, const google::protobuf::Empty*,
                                                 common::GenericResponse* reply) override {
        return run.result(reply);
    }
    grpc::Status UpdateTurbCalibrationResult(grpc::ServerContext*, const calibration::CalibrationResult* request,
                                             proto::korvane::ds::turbcal::TurbCalibrationResultResponse* reply) override {
        return run.update(*request, reply);
    }
    KORVANE_FAKE_COMMAND(StartTurbCalibration, "Start")
    KORVANE_FAKE_COMMAND(ContinueToNextTurbCalibrationStep, "Continue")
    KORVANE_FAKE_COMMAND(RepeatTurbCalibrationStep, "Repeat")
    KORVANE_FAKE_COMMAND(RetryTransferTurbCalibrationResult, "RetryTransfer")
    KORVANE_FAKE_COMMAND(GenerateTurbCalibrationResult, "Generate")
    KORVANE_FAKE_COMMAND(TransferTurbCalibrationResult, "Transfer")
    KORVANE_FAKE_CANCEL(CancelTurbCalibration)
    KORVANE_FAKE_KEPT_FATES
};

#undef KORVANE_FAKE_COMMAND

// The sensor's stored settings: conductivity by the persisted-setting read, pH decimals by the
// known-sensor read.
class FakeSensorSettings final : public grpc::korvane::sensorsettings::SensorSettingsService::Service {
public:
    // A book of its own, so these reads do not appear in the counts of a calibration run and are
    // not forgotten when the run's book is cleared.
    CallBook book;
    proto::korvane::ds::sensorsetting::SensorSettingsConductivity conductivity;
    // The decimals sent for any known sensor. They are read under the book's mutex.
    int phDecimals = 3;
    std::string lastKnownSensor;

    // The requested sensor is ignored: the same conductivity settings are answered for each one.
    // The settings travel packed in an Any, and a refused answer still contains them.
    grpc::Status GetSensorCurrentPersistedSetting(grpc::ServerContext*,
                                                  const proto::korvane::ds::sensorsetting::SensorSettingsPayload*,
                                                  proto::korvane::ds::sensorsetting::SensorSettingResponse* reply) override {
        // take() locks and unlocks the mutex itself, so it has to finish before the lock below is
        // made.
        if (!book.take("Persisted")) return {grpc::StatusCode::UNAVAILABLE, "down"};
        std::lock_guard<std::mutex> lock(book.mutex);
        // Looks into the set directly because refuses() would lock the mutex that is already held
        // here.
        reply->mutable_status()->set_successfull(book.refused.count("Persisted") == 0);
        reply->mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(conductivity);
        return grpc::Status::OK;
    }
    // The stored calibration results by item id.
    std::map<std::string, calibration::CalibrationResult> calibrations;
    // Success depends only on whether the uuid is stored. Adding "Calibration" to refused has no
    // effect; adding it to down drops the call.
    grpc::Status GetASpecificCalibrationResult(grpc::ServerContext*, const common::UniqueID* request,
                                               common::GenericResponse* reply) override {
        if (!book.take("Calibration")) return {grpc::StatusCode::UNAVAILABLE, "down"};
        std::lock_guard<std::mutex> lock(book.mutex);
        const auto found = calibrations.find(request->uuid());
        reply->mutable_status()->set_successfull(found != calibrations.end());
        if (found != calibrations.end()) reply->mutable_data()->PackFrom(found->second);
        return grpc::Status::OK;
    }
    grpc::Status GetSettingOfSpecificKnownSensor(grpc::ServerContext*, const common::UniqueID* request,
                                                 proto::korvane::ds::sensorsetting::SensorSettingResponse* reply) override {
        if (!book.take("Known")) return {grpc::StatusCode::UNAVAILABLE, "down"};
        std::lock_guard<std::mutex> lock(book.mutex);
        // Keeps the uuid of the latest request, so a test can check which sensor was asked about.
        // A dropped call does not reach this line and leaves the former value.
        lastKnownSensor = request->uuid();
        proto::korvane::ds::sensorsetting::SensorSettingsPh ph;
        ph.set_decimal_point(phDecimals);
        // Known sensors are accepted whatever their uuid, so this read fails only by being
        // dropped.
        reply->mutable_status()->set_successfull(true);
        reply->mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(ph);
        return grpc::Status::OK;
    }
};

// The conductivity calibration list, the oxygen result update and the history's calibration rows.
class FakeMeasurementResults final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    // One book for the three calls of this service, under the names "Filter", "CondList" and
    // "UpdateO2".
    CallBook book;
    // (item id, creation time as the filter writes its bounds) of each stored calibration.
    std::vector<std::pair<std::string, std::string>> calibrationRows;

    // Lists the stored calibrations whose creation time lies within the requested bounds, both
    // ends included. A calibration stored as 60 seconds old is left out when the lower bound is 30
    // seconds ago.
    grpc::Status GetFilterMeasurementResult(grpc::ServerContext*, const proto::korvane::ds::measurement::ResultFilters* request,
                                            proto::korvane::ds::measurement::UniqueRsultsListResponse* reply) override {
        if (!book.take("Filter")) return {grpc::StatusCode::UNAVAILABLE, "down"};
        std::lock_guard<std::mutex> lock(book.mutex);
        reply->mutable_status()->set_successfull(true);
        // A request with data type 0 is answered as successful but without rows, so only other
        // types see the stored calibrations.
        if (request->datatype() == 0) return grpc::Status::OK;
        for (const auto& [uuid, createdAt] : calibrationRows) {
            // Compares text, which orders correctly only because both sides use the same
            // fixed-width format from year to second with the same UTC offset. A bound written in
            // another format would select the wrong rows.
            if (createdAt < request->datafrom() || createdAt > request->datato()) continue;
            auto* row = reply->add_uniqueresult();
            row->set_uuid(uuid);
            row->set_iscal(true);
        }
        return grpc::Status::OK;
    }
    // The entries are sent in this order for any filter, each packed in its own Any.
    std::vector<proto::korvane::ds::condcal::CondCalibrationResultInfo> condList;
    // Oxygen updates are noted here and not in the oxygen run's lastUpdate.
    calibration::CalibrationResult lastO2Update;
    proto::korvane::ds::o2cal::O2CalibrationResultResponse o2UpdateReply;

    // The filter in the request is not looked at, and the answer is successful even for an empty
    // list.
    grpc::Status GetCondSensorCalibrationFilterData(grpc::ServerContext*,
                                                    const proto::korvane::ds::measurement::CalibrationResultFilters*,
                                                    common::GenericResponses* reply) override {
        if (!book.take("CondList")) return {grpc::StatusCode::UNAVAILABLE, "down"};
        std::lock_guard<std::mutex> lock(book.mutex);
        reply->mutable_status()->set_successfull(true);
        for (const auto& entry : condList) reply->add_data()->PackFrom(entry);
        return grpc::Status::OK;
    }
    // Follows the pattern of RunScript::update: note the request under the lock, let go of it,
    // then answer through the book.
    grpc::Status UpdateO2CalibrationResult(grpc::ServerContext*, const calibration::CalibrationResult* request,
                                           proto::korvane::ds::o2cal::O2CalibrationResultResponse* reply) override {
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            lastO2Update = *request;
        }
        return book.reply("UpdateO2", o2UpdateReply, reply);
    }
};

// Every fake on one loopback port, named by the backend port variable.
class FakeCalibrationRunBackend {
public:
    // Port 0 lets the system choose a free port, so test programs can run side by side. The chosen
    // number is known only after BuildAndStart, which is why the variable is set last. The
    // variable belongs to the whole process, so only one backend should exist at a time, and
    // clients that read it must be created afterwards.
    FakeCalibrationRunBackend() {
        grpc::ServerBuilder builder;
        // Applied to the builder before the server is built, since the limits are part of its
        // configuration.
        korvane::utils::grpc::applyMessageLimits(builder);
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        // The builder keeps plain pointers to the services, so they have to live as long as the
        // server does.
        builder.RegisterService(&ph);
        builder.RegisterService(&o2);
        builder.RegisterService(&cond);
        builder.RegisterService(&turb);
        builder.RegisterService(&sensorSettings);
        builder.RegisterService(&results);
        server = builder.BuildAndStart();
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
    }
    ~FakeCalibrationRunBackend() {
        // The deadline of now cancels open calls instead of giving them time to finish. It does
        // not wake a handler waiting in a call book, and the server needs its handlers to return,
        // so a test releases its holds before the backend goes.
        server->Shutdown(std::chrono::system_clock::now());
        qunsetenv("KORVANE_LEDGERD_GRPC_PORT");
    }
    // The server points at the service members, so a copy would not have services of its own
    // registered.
    FakeCalibrationRunBackend(const FakeCalibrationRunBackend&) = delete;
    FakeCalibrationRunBackend& operator=(const FakeCalibrationRunBackend&) = delete;

    FakePhRun ph;
    FakeO2Run o2;
    FakeCondRun cond;
    FakeTurbRun turb;
    FakeSensorSettings sensorSettings;
    FakeMeasurementResults results;

    // A calibration of the sensor stored in the history, made secondsAgo before now.
    void storeCalibration(const std::string& uuid, const std::string& sensorId, int secondsAgo = 0) {
        // Puts the result with the sensor settings and a row with the measurement results, joined
        // by the uuid, because the history is listed by one service and read in detail from the
        // other. Storing a uuid twice replaces the result but adds a second row.
        calibration::CalibrationResult result;
        result.mutable_header()->set_itemuuid(uuid);
        result.set_device_id(sensorId);
        {
            // The two books are locked one after the other, never together. The result goes in
            // first, so a row that can be listed already has its result.
            std::lock_guard<std::mutex> lock(sensorSettings.book.mutex);
            sensorSettings.calibrations[uuid] = result;
        }
        // The time is taken in UTC, which makes the literal "+0000" in the format correct. It has
        // to match the filter's format character for character, because the rows are compared as
        // text.
        const std::string createdAt = QDateTime::currentDateTimeUtc()
                                          .addSecs(-secondsAgo)
                                          .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000"))
                                          .toStdString();
        std::lock_guard<std::mutex> lock(results.book.mutex);
        results.calibrationRows.emplace_back(uuid, createdAt);
    }

private:
    int port = 0;
    // Declared after the services, so it is destroyed before them and no handler can run on a
    // service that is gone.
    std::unique_ptr<grpc::Server> server;
};

}  // namespace fixtures
