/*
 * Runs two gRPC services in the test process, each on its own loopback server, so that client code
 * makes real calls and the test decides the answers. A transfer request is first copied into a
 * record, then waits at the gate, and is finally answered from the reply fields. Clock, reset and
 * audit calls skip the gate and are answered at once. Handler threads and the test share the
 * fields, so direct reads of the public records need the service's mutex.
 */
#pragma once

// The backend's data-transfer and audit-trail services on loopback servers of their own: replies
// set by the test, every request kept, and a gate that holds transfers until the test opens it.
#include "HeldAnswer.h"
#include "LoopbackGrpcServer.h"
#include "korvane_audittrail_service.grpc.pb.h"
#include "korvane_datatransfer_service.grpc.pb.h"

#include <mutex>
#include <vector>

namespace datatransfertest {

namespace dt = proto::korvane::ds::datatransfer;
using proto::korvane::ds::status::RequestStatus;

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class FakeTransferService final : public grpc::korvane::datatransfer::DataTransferService::Service {
public:
    grpc::Status ImportData(grpc::ServerContext*, const dt::DataImportRequest* request,
                            dt::DataTransferResponse* reply) override {
        std::unique_lock<std::mutex> lock(mutex);
        // Recorded before answer() can block, so a held request is already on record.
        imports.push_back(*request);
        return answer(lock, reply);
    }
    grpc::Status ExportData(grpc::ServerContext*, const dt::DataExportRequest* request,
                            dt::DataTransferResponse* reply) override {
        std::unique_lock<std::mutex> lock(mutex);
        exports.push_back(*request);
        return answer(lock, reply);
    }
    grpc::Status SyncDateTimeChange(grpc::ServerContext*, const proto::korvane::ds::systemservice::DataTimeUTC* request,
                                    RequestStatus* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        clockTexts.push_back(request->timeutc());
        reply->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status ResetScheduledTaskTrackFile(grpc::ServerContext*, const google::protobuf::Empty*,
                                             RequestStatus* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++resets;
        reply->set_successfull(resetOk);
        return grpc::Status::OK;
    }

    void hold() { gate.hold(); }
    void release() { gate.release(); }
    // The four values change under one lock, so an answer never mixes two scripts. Omitted
    // arguments go back to their defaults: reply(true, 0) also ends an earlier "down" and clears
    // the error text.
    void reply(bool successful, int statusType, bool down = false, const std::string& errorText = {}) {
        std::lock_guard<std::mutex> lock(mutex);
        replySuccessful = successful;
        replyType = statusType;
        unavailable = down;
        replyText = errorText;
    }

    std::mutex mutex;
    std::vector<dt::DataImportRequest> imports;
    std::vector<dt::DataExportRequest> exports;
    std::vector<std::string> clockTexts;
    int resets = 0;
    bool resetOk = true;

private:
    grpc::Status answer(std::unique_lock<std::mutex>& lock, dt::DataTransferResponse* reply) {
        // The reply fields are read after the wait, so a held transfer gets the values in force
        // when it is let go, not those from its arrival.
        gate.waitWhileHeld(lock);
        if (unavailable) return grpc::Status(grpc::StatusCode::UNAVAILABLE, "down");
        reply->mutable_status()->set_successfull(replySuccessful);
        reply->set_statustype(static_cast<proto::korvane::ds::common::DataTransferStatusType>(replyType));
        // mutable_error() creates the sub-message, so without a text the reply carries no error at
        // all.
        if (!replyText.empty()) reply->mutable_status()->mutable_error()->set_text(replyText);
        return grpc::Status::OK;
    }

    // Takes the mutex declared above, which must be constructed first.
    korvane::testsupport::HeldAnswer gate{mutex};
    bool replySuccessful = true;
    int replyType = 0;
    std::string replyText;
    bool unavailable = false;

public:
    // Declared last: the fields its handlers use are constructed before the server and destroyed
    // after it.
    korvane::testsupport::LoopbackGrpcServer server{*this};
};

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class FakeAuditService final : public grpc::korvane::audittrail::AuditTrailManagement::Service {
public:
    grpc::Status LogAuditTrail(grpc::ServerContext*, const proto::korvane::ds::audittrail::AuditTrail* entry,
                               RequestStatus* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(*entry);
        reply->set_successfull(true);
        return grpc::Status::OK;
    }
    // Returns a copy made under the lock, so the caller can walk it while handlers go on
    // appending.
    std::vector<proto::korvane::ds::audittrail::AuditTrail> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }

    std::mutex mutex;
    std::vector<proto::korvane::ds::audittrail::AuditTrail> entries;
    korvane::testsupport::LoopbackGrpcServer server{*this};
};

}  // namespace datatransfertest
