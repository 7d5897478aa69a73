/*
 * Plays the backend for tests: it keeps settings in a vector, answers the service's calls from it
 * and notes each call by name. Tests fill it with put, switch failures on through the public
 * flags, and inspect it through writes and stored. Failures are reported inside the reply while
 * the gRPC status stays OK, so the client sees a refusal and not a broken connection.
 * LoopbackServer puts such a service behind a real port, so a client goes through the full gRPC
 * path.
 */
#pragma once

// An in-memory method-setting service on a loopback port, as the backend answers it.
#include "korvane_methodsetting_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QStringList>
#include <QUuid>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace methodeditor_test {

namespace ms = proto::korvane::ds::methodsetting;
namespace common = proto::korvane::ds::common;
namespace st = proto::korvane::ds::status;
using grpc::ServerContext;
using grpc::Status;

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class FakeMethodSettings final : public grpc::korvane::methodsetting::MethodSettingManagement::Service {
public:
    Status GetAllMethodSettings(ServerContext*, const google::protobuf::Empty*, ms::MethodSettingListResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        calls << "GetAllMethodSettings";
        if (failListing) return Status::OK;  // status left unsuccessful
        // Inactive settings are listed too; leaving them out is the client's task.
        for (const auto& s : settings) *r->add_methodsettings() = s;
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    Status GetASpecificMethodSetting(ServerContext*, const common::UniqueID* id, common::GenericResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        calls << "GetASpecificMethodSetting";
        for (const auto& s : settings)
            if (s.header().itemuuid() == id->uuid()) {
                // Packed as an Any, which the adapter unpacks as a MethodSetting. An inactive
                // setting is found here as well.
                r->mutable_data()->PackFrom(s);
                r->mutable_status()->set_successfull(true);
                return Status::OK;
            }
        r->mutable_status()->mutable_error()->set_text("no such setting");
        return Status::OK;
    }
    Status CreateMethodSettings(ServerContext*, const ms::MethodSetting* m, st::RequestStatus* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Noted before the refusal check, so a refused write also shows up in writes().
        calls << "CreateMethodSettings:" + QString::fromStdString(m->header().name());
        if (refuse) {
            // The success flag keeps its default of false. With refuseText empty, the reply has no
            // error text, which makes the adapter use its fallback.
            r->mutable_error()->set_text(refuseText);
            return Status::OK;
        }
        ms::MethodSetting stored = *m;
        const std::string item = QUuid::createUuid().toString().toStdString();
        const std::string version = QUuid::createUuid().toString().toStdString();
        stored.mutable_header()->set_itemuuid(item);
        stored.mutable_header()->set_itemversionuuid(version);
        stored.mutable_header()->set_createdatts("2026-01-02T03:04:05Z");
        settings.push_back(stored);
        common::ItemVersionUuidPair pair;
        pair.set_itemuuid(item);
        pair.set_versionuuid(version);
        // The adapter reads the new ids from this field, so the packed type must be
        // ItemVersionUuidPair.
        r->mutable_extended_status()->PackFrom(pair);
        r->set_successfull(true);
        return Status::OK;
    }
    Status UpdateMethodSetting(ServerContext*, const ms::MethodSetting* m, st::RequestStatus* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        calls << "UpdateMethodSetting:" + QString::fromStdString(m->header().itemuuid());
        if (refuse) {
            r->mutable_error()->set_text(refuseText);
            return Status::OK;
        }
        for (auto& s : settings)
            if (s.header().itemuuid() == m->header().itemuuid()) {
                // Saved first because the assignment below overwrites the whole record. Only the
                // creation time is carried over; the creator comes from the request.
                const std::string created = s.header().createdatts();
                // An empty version counts as 0, so it becomes "1", and "1" becomes "2". The text
                // must start with a number, otherwise std::stoi throws.
                const int version = std::stoi(s.header().version().empty() ? "0" : s.header().version());
                s = *m;
                s.mutable_header()->set_version(std::to_string(version + 1));
                // Each update gets a new version id, so a test can tell it from the one before.
                s.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
                s.mutable_header()->set_createdatts(created);
                r->set_successfull(true);
                return Status::OK;
            }
        r->mutable_error()->set_text("no such setting");
        return Status::OK;
    }
    Status DeleteMethodSetting(ServerContext*, const common::UniqueID* id, st::RequestStatus* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        calls << "DeleteMethodSetting:" + QString::fromStdString(id->uuid());
        for (auto it = settings.begin(); it != settings.end(); ++it)
            if (it->header().itemuuid() == id->uuid()) {
                // The erase invalidates the iterator, so the loop must end here. The record is
                // gone afterwards; a setting that is stored but inactive has to be added with put.
                settings.erase(it);
                r->set_successfull(true);
                return Status::OK;
            }
        r->mutable_error()->set_text("no such setting");
        return Status::OK;
    }

    // Stores a setting as the backend lists it.
    void put(const std::string& item, const std::string& name, const std::string& payload, bool active = true,
             bool predefined = false, const std::string& version = "1") {
        ms::MethodSetting s;
        s.mutable_header()->set_itemuuid(item);
        // For the item "m1" and version "1" this gives "m1-v1", an id a test can predict.
        s.mutable_header()->set_itemversionuuid(item + "-v" + version);
        s.mutable_header()->set_name(name);
        s.mutable_header()->set_version(version);
        s.mutable_header()->set_createdbyuseruuid("creator");
        s.mutable_header()->set_createdatts("2025-05-06T07:08:09Z");
        s.mutable_header()->set_editedbyuseruuid("editor");
        s.mutable_header()->set_editedatts("2025-06-07T08:09:10Z");
        s.set_methodsetting(payload);
        s.set_active(active);
        s.set_predefined(predefined);
        // Locked only now, since the setting is local until it is appended.
        std::lock_guard<std::mutex> lock(mutex);
        settings.push_back(s);
    }
    // Clears the records and the failure switches together, so one test's script does not reach
    // into the next.
    void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        settings.clear();
        calls.clear();
        failListing = false;
        refuse = false;
        refuseText.clear();
    }
    QStringList writes() {
        std::lock_guard<std::mutex> lock(mutex);
        QStringList out;
        // Reads are told apart by their "Get" prefix: after a listing and the creation of "A",
        // only "CreateMethodSettings:A" is returned.
        for (const QString& c : calls)
            if (!c.startsWith("Get")) out << c;
        return out;
    }
    std::vector<ms::MethodSetting> stored() {
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy made under the lock, so the test can read it while handlers go on
        // changing the vector.
        return settings;
    }

    // Not recursive: a test that holds it must not call put, reset, writes or stored.
    std::mutex mutex;
    std::vector<ms::MethodSetting> settings;
    QStringList calls;
    // Affects the full listing only.
    bool failListing = false;
    // Affects create and update, but not delete.
    bool refuse = false;
    std::string refuseText;
};

// Serves a service on a free loopback port.
struct LoopbackServer {
    // The service is registered by raw pointer and not owned, so it must outlive this server.
    explicit LoopbackServer(grpc::Service* service) {
        grpc::ServerBuilder builder;
        // Port 0 lets the system choose a free one. The chosen number is written to port during
        // BuildAndStart, so address() is of use only after that.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(service);
        server = builder.BuildAndStart();
    }
    ~LoopbackServer() {
        // BuildAndStart returns null if the server could not start, hence the check. Shutdown
        // waits for running handlers, which still use the service.
        if (server) server->Shutdown();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
    int port = 0;
    std::unique_ptr<grpc::Server> server;
};

}  // namespace methodeditor_test
