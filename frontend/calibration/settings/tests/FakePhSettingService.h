/*
 * Answers a gRPC client's pH calibration calls from maps that the test fills first through
 * addBuffer, addSet and setSetting. Each handler takes the mutex, reads or changes the maps and
 * ends in answer or answerTaken, which log the call and set the status inside the reply, while the
 * gRPC status itself stays OK. Writes draw their numbers from one shared counter and move the
 * current entry of the item they name. A set has to be added before a setting that points at it,
 * because the setting copies the set's version uuid at that moment.
 */
#pragma once

// A pH calibration service with buffers, buffer sets and the two settings records held in memory,
// on its own loopback server: it names every call in order, refuses the calls it is told to
// (status false) and keeps the last request of each write.
#include "LoopbackGrpcServer.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace fixtures {

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class FakePhSettingService final : public grpc::korvane::phcalibration::PhCalibrationService::Service {
public:
    using Buffer = proto::korvane::ds::phcal::PhBuffer;
    using Bufferset = proto::korvane::ds::phcal::PhBufferset;
    using Setting = proto::korvane::ds::phcal::PhCalibrationSetting;
    using Context = grpc::ServerContext;
    using Empty = google::protobuf::Empty;
    using Ids = proto::korvane::ds::common::UniqueIDListResponse;
    using Id = proto::korvane::ds::common::UniqueID;
    using Pair = proto::korvane::ds::common::ItemVersionUuidPair;
    using Written = proto::korvane::ds::common::CreateUpateResponse;
    using Status = proto::korvane::ds::status::RequestStatus;

    std::vector<std::string> buffers;  // item uuids in list order
    // Holds one version per buffer: an update replaces the entry, so an older buffer version can't
    // be read back. Reads by uuid come here, while the list above only supplies the ids and their
    // order.
    std::map<std::string, Buffer> bufferByUuid;
    std::vector<std::string> sets;
    std::map<std::string, Bufferset> setByUuid;
    // Keyed by version uuid and separate from setByUuid, so a setting that names an earlier
    // version of a set can still be resolved after the set has moved on to a new version uuid.
    std::map<std::string, Bufferset> setByVersion;
    std::map<std::string, std::string> settingVersion;  // item uuid -> current version uuid
    // Both writers of a setting fill this map together with settingVersion, so a version uuid
    // found there has its record here.
    std::map<std::string, Setting> settingByVersion;
    // Rpc names spelled exactly as the handlers pass them to answer, for example "UpdatePhBuffer".
    // A name stays in force until the test removes it, so each later call of that rpc is refused
    // too.
    std::set<std::string> refused;
    std::set<std::string> nameTaken;  // creates answered as for a name in force (kAlreadyExists)
    // Rpc names in the order the handlers ran. Refused calls and lookups that found nothing are
    // logged as well, so count tells how often a call arrived, not how often it succeeded.
    std::vector<std::string> calls;
    // The last-request fields are set before the refusal check, so a test can inspect what the
    // client sent even when the write was turned down. They hold the message as received, before
    // the handler puts in new ids or versions.
    Setting lastSettingUpdate;
    Buffer lastBuffer;
    Bufferset lastBufferset;
    proto::korvane::ds::phcal::DeleteUniqueID lastDelete;

    // A buffer of one reference point per (pH, temperature) given, the first the reference.
    void addBuffer(const std::string& uuid, const std::string& name, std::vector<std::pair<double, double>> points,
                   bool active = true, bool predefined = false) {
        Buffer buffer;
        buffer.mutable_header()->set_itemuuid(uuid);
        // The "-v1" suffix is a convention shared with addSet, which builds its member links as
        // member + "-v1" without looking the buffer up. Changing it here alone would leave those
        // links pointing at no buffer version.
        buffer.mutable_header()->set_itemversionuuid(uuid + "-v1");
        buffer.mutable_header()->set_version("1");
        buffer.mutable_header()->set_name(name);
        buffer.set_active(active);
        buffer.set_predefined(predefined);
        for (const auto& [ph, temperature] : points) {
            auto* point = buffer.add_bufferpoints();
            point->set_phvalue(ph);
            point->set_tempincelsius(temperature);
        }
        buffers.push_back(uuid);
        bufferByUuid[uuid] = buffer;
    }
    // Stores the set directly instead of through store, which would force it active; a test can
    // therefore seed an inactive set. The members are item uuids and are not checked against the
    // buffers.
    void addSet(const std::string& uuid, const std::string& name, const std::vector<std::string>& members,
                bool active = true, bool predefined = false) {
        Bufferset set;
        set.mutable_header()->set_itemuuid(uuid);
        set.mutable_header()->set_itemversionuuid(uuid + "-v1");
        set.mutable_header()->set_version("1");
        set.mutable_header()->set_name(name);
        set.set_active(active);
        set.set_predefined(predefined);
        for (const auto& member : members) {
            auto* pair = set.add_bufferuuids();
            pair->set_itemuuid(member);
            pair->set_versionuuid(member + "-v1");
        }
        sets.push_back(uuid);
        // The same copy goes under both keys, so the set is found by item and by version from the
        // start.
        setByUuid[uuid] = set;
        setByVersion[uuid + "-v1"] = set;
    }
    void setSetting(const std::string& item, const std::string& setUuid, bool autoCal, const std::string& type) {
        Setting setting;
        // The number comes from the shared counter: as the first numbered write, item "a" gets
        // "a-v1", and a following call for "b" gets "b-v2".
        const std::string version = item + "-v" + std::to_string(++versions);
        setting.mutable_header()->set_itemuuid(item);
        setting.mutable_header()->set_itemversionuuid(version);
        setting.mutable_buffersetuuid()->set_itemuuid(setUuid);
        // The link is fixed to the version the set has now, so a later update of the set doesn't
        // move this setting along. The set must already be in setByUuid for the link to carry its
        // version.
        setting.mutable_buffersetuuid()->set_versionuuid(setByUuid[setUuid].header().itemversionuuid());
        setting.set_autocal(autoCal);
        setting.set_calibrationtype(type);
        settingByVersion[version] = setting;
        settingVersion[item] = version;
    }
    // Expects an item that has been set before. The reference belongs to the version current at
    // the call; after an update, call again, since the new version is a separate record and the
    // old reference still shows the earlier values.
    const Setting& currentSetting(const std::string& item) { return settingByVersion[settingVersion[item]]; }
    int count(const std::string& rpc) const {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(calls.begin(), calls.end(), rpc));
    }
    void clearCalls() {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
    }

    grpc::Status GetAllPhBuffers(Context*, const Empty*, Ids* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& uuid : buffers) reply->add_uuids(uuid);
        return answer("GetAllPhBuffers", reply->mutable_status());
    }
    grpc::Status GetASpecificPhBuffer(Context*, const Id* request,
                                      proto::korvane::ds::phcal::PhBufferResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = bufferByUuid.find(request->uuid());
        // The buffer is copied even if this rpc is in refused, so such a reply has status false
        // and a filled buffer; a client has to go by the status.
        if (found != bufferByUuid.end()) *reply->mutable_buffer() = found->second;
        return answer("GetASpecificPhBuffer", reply->mutable_status(), found != bufferByUuid.end());
    }
    grpc::Status CreatePhBuffer(Context*, const Buffer* request, Written* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        lastBuffer = *request;
        // Refusal is tested before anything is stored, so a refused create leaves the list and the
        // map as they were. It also comes before the taken name: with the rpc in both sets, the
        // plain refusal is answered.
        if (refused.count("CreatePhBuffer")) return answer("CreatePhBuffer", reply->mutable_status());
        if (nameTaken.count("CreatePhBuffer")) return answerTaken("CreatePhBuffer", reply->mutable_status());
        Buffer stored = *request;
        // Here the counter goes into the item uuid and the version starts at "-v1": with the
        // counter at 2, the new buffer is "new-buffer-3" in version "new-buffer-3-v1". Ids in the
        // request are overwritten.
        const std::string uuid = "new-buffer-" + std::to_string(++versions);
        stored.mutable_header()->set_itemuuid(uuid);
        stored.mutable_header()->set_itemversionuuid(uuid + "-v1");
        stored.set_active(true);
        buffers.push_back(uuid);
        bufferByUuid[uuid] = stored;
        reply->mutable_itemversionuuidpair()->set_itemuuid(uuid);
        reply->mutable_itemversionuuidpair()->set_versionuuid(uuid + "-v1");
        return answer("CreatePhBuffer", reply->mutable_status());
    }
    grpc::Status UpdatePhBuffer(Context*, const Buffer* request, Written* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        lastBuffer = *request;
        if (refused.count("UpdatePhBuffer")) return answer("UpdatePhBuffer", reply->mutable_status());
        const std::string uuid = request->header().itemuuid();
        const std::string version = uuid + "-v" + std::to_string(++versions);
        // The request replaces the whole buffer, so a field the client leaves out is lost rather
        // than kept from the earlier version.
        bufferByUuid[uuid] = *request;
        bufferByUuid[uuid].mutable_header()->set_itemversionuuid(version);
        bufferByUuid[uuid].set_active(true);
        reply->mutable_itemversionuuidpair()->set_itemuuid(uuid);
        reply->mutable_itemversionuuidpair()->set_versionuuid(version);
        return answer("UpdatePhBuffer", reply->mutable_status());
    }
    grpc::Status DeletePhBuffer(Context*, const proto::korvane::ds::phcal::DeleteUniqueID* request,
                                Status* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        lastDelete = *request;
        // A delete only marks the buffer inactive. Its uuid stays in the list and
        // GetASpecificPhBuffer still finds it, so a client has to look at the active flag.
        if (!refused.count("DeletePhBuffer")) bufferByUuid[request->uuid()].set_active(false);
        return answer("DeletePhBuffer", reply);
    }
    grpc::Status GetAllPhBuffersets(Context*, const Empty*, Ids* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& uuid : sets) reply->add_uuids(uuid);
        return answer("GetAllPhBuffersets", reply->mutable_status());
    }
    grpc::Status GetAllUserDefinedPhBuffersets(Context*, const Empty*, Ids* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Only predefined sets are left out; an inactive set of the user's is still listed.
        for (const auto& uuid : sets)
            if (!setByUuid[uuid].predefined()) reply->add_uuids(uuid);
        return answer("GetAllUserDefinedPhBuffersets", reply->mutable_status());
    }
    grpc::Status GetASpecificPhBufferset(Context*, const Id* request,
                                         proto::korvane::ds::phcal::PhBufferSetResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = setByUuid.find(request->uuid());
        if (found != setByUuid.end()) *reply->mutable_bufferset() = found->second;
        return answer("GetASpecificPhBufferset", reply->mutable_status(), found != setByUuid.end());
    }
    grpc::Status GetASpecificVersionOfASpecificPhBufferset(
        Context*, const Pair* request, proto::korvane::ds::phcal::PhBufferSetResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = setByVersion.find(request->versionuuid());
        if (found != setByVersion.end()) *reply->mutable_bufferset() = found->second;
        return answer("GetASpecificVersionOfASpecificPhBufferset", reply->mutable_status(),
                      found != setByVersion.end());
    }
    grpc::Status CreatePhBufferset(Context*, const Bufferset* request, Written* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        lastBufferset = *request;
        if (refused.count("CreatePhBufferset")) return answer("CreatePhBufferset", reply->mutable_status());
        if (nameTaken.count("CreatePhBufferset")) return answerTaken("CreatePhBufferset", reply->mutable_status());
        const std::string uuid = "new-set-" + std::to_string(++versions);
        // Has to follow the refusal and name checks, since it changes both set maps; the uuid
        // joins the list below and so shows up in the list calls.
        store(uuid, uuid + "-v1", *request);
        reply->mutable_itemversionuuidpair()->set_itemuuid(uuid);
        reply->mutable_itemversionuuidpair()->set_versionuuid(uuid + "-v1");
        sets.push_back(uuid);
        return answer("CreatePhBufferset", reply->mutable_status());
    }
    grpc::Status UpdatePhBufferset(Context*, const Bufferset* request, Written* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        lastBufferset = *request;
        if (refused.count("UpdatePhBufferset")) return answer("UpdatePhBufferset", reply->mutable_status());
        const std::string uuid = request->header().itemuuid();
        const std::string version = uuid + "-v" + std::to_string(++versions);
        store(uuid, version, *request);
        reply->mutable_itemversionuuidpair()->set_itemuuid(uuid);
        reply->mutable_itemversionuuidpair()->set_versionuuid(version);
        return answer("UpdatePhBufferset", reply->mutable_status());
    }
    grpc::Status DeletePhBufferset(Context*, const proto::korvane::ds::phcal::DeleteUniqueID* request,
                                   Status* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        lastDelete = *request;
        // Only the current entry turns inactive. The copy in setByVersion keeps its flag, so a
        // read by version still answers the set as it was stored.
        if (!refused.count("DeletePhBufferset")) setByUuid[request->uuid()].set_active(false);
        return answer("DeletePhBufferset", reply);
    }
    grpc::Status GetPhCalibrationSetting(Context*, const Id* request,
                                         proto::korvane::ds::phcal::PhCalibrationSettingResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = settingVersion.find(request->uuid());
        // Goes in two steps, from the item to its current version and from there to the record, so
        // it follows each update without the record being stored twice.
        if (found != settingVersion.end()) *reply->mutable_phcalibrationsetting() = settingByVersion[found->second];
        return answer("GetPhCalibrationSetting", reply->mutable_status(), found != settingVersion.end());
    }
    grpc::Status GetASpecificVersionOfPhCalibrationSetting(
        Context*, const Id* request, proto::korvane::ds::phcal::PhCalibrationSettingResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        // The uuid in this request is a version uuid, not an item uuid, although both setting
        // reads take the same message type.
        const auto found = settingByVersion.find(request->uuid());
        if (found != settingByVersion.end()) *reply->mutable_phcalibrationsetting() = found->second;
        return answer("GetASpecificVersionOfPhCalibrationSetting", reply->mutable_status(),
                      found != settingByVersion.end());
    }
    grpc::Status UpdatePhCalibrationSetting(Context*, const Setting* request, Written* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        lastSettingUpdate = *request;
        if (refused.count("UpdatePhCalibrationSetting"))
            return answer("UpdatePhCalibrationSetting", reply->mutable_status());
        const std::string item = request->header().itemuuid();
        const std::string version = item + "-v" + std::to_string(++versions);
        Setting stored = *request;
        stored.mutable_header()->set_itemversionuuid(version);
        // Adds a record under the new version before moving the item's pointer to it; the earlier
        // version stays readable by its own uuid.
        settingByVersion[version] = stored;
        settingVersion[item] = version;
        reply->mutable_itemversionuuidpair()->set_itemuuid(item);
        reply->mutable_itemversionuuidpair()->set_versionuuid(version);
        return answer("UpdatePhCalibrationSetting", reply->mutable_status());
    }

    std::string target() const { return server.target(); }

private:
    // Records the call; a refused one, or one that found nothing, answers status false.
    grpc::Status answer(const std::string& rpc, Status* status, bool found = true) {
        // Takes no lock itself: the handlers call it with the mutex already held, and std::mutex
        // can't be locked twice by the same thread. The name is logged before the outcome is
        // worked out, so failures count too.
        calls.push_back(rpc);
        const bool ok = found && !refused.count(rpc);
        status->set_successfull(ok);
        if (!ok) status->mutable_error()->set_text(rpc + " refused");
        return grpc::Status::OK;
    }
    // Differs from a plain refusal by the packed status code, which lets a client tell a taken
    // name from other failures without reading the text. Like answer, it relies on the caller
    // holding the mutex.
    grpc::Status answerTaken(const std::string& rpc, Status* status) {
        calls.push_back(rpc);
        status->set_successfull(false);
        status->mutable_error()->set_text("Buffer name already exists");
        proto::korvane::ds::usermanagement::ExtendedStatus code;
        code.set_status(proto::korvane::ds::usermanagement::kAlreadyExists);
        status->mutable_extended_status()->PackFrom(code);
        return grpc::Status::OK;
    }
    // Takes the set by value, because the ids, the active flag and the member links are changed
    // before it is stored and the caller's request must stay as sent.
    void store(const std::string& uuid, const std::string& version, Bufferset set) {
        set.mutable_header()->set_itemuuid(uuid);
        set.mutable_header()->set_itemversionuuid(version);
        set.set_active(true);
        // The backend links members by their version and answers the item ids.
        for (auto& pair : *set.mutable_bufferuuids()) {
            // Compares with the current version of each buffer. A pair with version "b1-v1" gets
            // item uuid "b1" while buffer "b1" is at that version; a pair that matches none keeps
            // the item uuid it came with.
            for (const auto& [item, buffer] : bufferByUuid)
                if (buffer.header().itemversionuuid() == pair.versionuuid()) pair.set_itemuuid(item);
        }
        setByUuid[uuid] = set;
        setByVersion[version] = set;
    }

    // One counter for buffers, sets and settings alike, raised before use. Numbers therefore skip
    // within an item: after two settings have drawn 1 and 2, the first buffer update gets "-v3".
    int versions = 0;
    // Mutable so that count, which is const, can lock it.
    mutable std::mutex mutex;
    // Declared last, so it is built after the maps, the counter and the mutex the handlers use,
    // and destroyed before them. Moving it up would change that order.
    korvane::testsupport::LoopbackGrpcServer server{*this};
};

}  // namespace fixtures
