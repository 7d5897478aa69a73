// The pH manager's buffers, buffer sets and calibration setting: reads go straight to the
// pH calibration store; writes pass the acting-user check first and get their new UUIDs here.
#include "PhCalibrationManager.h"

#include "dblayer/DbPhCalibrationManagement.h"

#include "constants/NameLimits.h"
#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"
#include "usermanagement/ManagerStatus.h"

#include <QUuid>

#include <algorithm>

namespace korvane::phcal {

namespace {

// A create under the name of a deleted record revives that record as its next version.
template <class Record>
Record revived(const Record& request, const proto::korvane::ds::common::VersionHeader& found) {
    // Content, name and creator stay those of the request; only the active flag, item UUID and
    // version are replaced. The record thus continues the deleted item's history instead of
    // starting a second item under the same name.
    Record copy = request;
    copy.set_active(true);
    copy.mutable_header()->set_itemuuid(found.itemuuid());
    copy.mutable_header()->set_version(found.version());
    return copy;
}

// Refuses a name longer than the backend stores, with kInvalidInput and the text naming the field;
// the stored name kept passes.
bool nameStorable(const std::string& name, proto::korvane::ds::common::CreateUpateResponse& response,
                  const std::string& stored = {}) {
    // An empty text means the name may be stored. For a new record, stored keeps its empty
    // default, so an over-long name has no earlier name to match and is refused.
    const std::string refusal = constants::nameTooLong("header.name", name, stored);
    if (refusal.empty()) return true;
    usermanagement::setRefusedInput(response.mutable_status(), {refusal});
    return false;
}

// Refuses a new record under the name of one in force, with kAlreadyExists.
void refuseTakenName(const std::string& text, proto::korvane::ds::common::CreateUpateResponse& response) {
    usermanagement::setRefusedInput(response.mutable_status(), {text, proto::korvane::ds::usermanagement::kAlreadyExists});
}

proto::korvane::ds::common::UniqueID idOf(const std::string& uuid) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}

}  // namespace

// The reads here and below hold the manager's mutex and let the store fill the response. They make
// no acting-user check, unlike the writes.
void PhCalibrationManager::GetAllPhBuffers(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetAllPhBuffers(&response);
}

void PhCalibrationManager::GetASpecificPhBuffer(const UniqueID& request, PhBufferResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetASpecificPhBuffer(request, &response);
}

void PhCalibrationManager::GetAllVersionsOfASpecificPhBuffer(const UniqueID& request, UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetAllVersionsOfASpecificPhBuffer(request, &response);
}

void PhCalibrationManager::GetASpecificVersionOfASpecificPhBuffer(const ItemVersionUuidPair& request,
                                                                  PhBufferResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetASpecificVersionOfASpecificPhBuffer(request, &response);
}

void PhCalibrationManager::CheckIfPhBufferNameExist(const CheckName& request, CheckNameResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->CheckIfPhBufferNameExist(request, &response);
}

void PhCalibrationManager::CreatePhBuffer(const PhBuffer& request, CreateUpateResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // The user checked is the one the request's header names as creator. This has to come before
    // storeNewBuffer, which makes no such check.
    if (!calib::actingUserMayAnswer(*actingUser, request.header().createdbyuseruuid(),
                                    constants::PERMISSION_BUFFER_NAME, response)) {
        return;
    }
    storeNewBuffer(request, response);
}

// The caller must already hold the mutex: it is a plain std::mutex, so locking it again here would
// be undefined behaviour. Holding it across look-up and write also keeps another call through this
// manager from taking the name in between.
void PhCalibrationManager::storeNewBuffer(const PhBuffer& request, CreateUpateResponse& response) {
    if (!nameStorable(request.header().name(), response)) return;
    CheckName name;
    name.set_name(request.header().name());
    CheckNameResponse found;
    phCalibrationDb->CheckIfPhBufferNameExist(name, &found);
    // Three cases: an unknown name creates an item, a deleted record's name revives that item, and
    // the name of an active record is refused without a write.
    if (!found.nameexist()) {
        // A new item needs two fresh UUIDs, for itself and its first version. The revival below
        // passes one, since the item keeps its own.
        phCalibrationDb->CreatePhBuffer(request, &response, QUuid::createUuid(), QUuid::createUuid());
    } else if (!found.active()) {
        phCalibrationDb->UpdatePhBuffer(revived(request, found.header()), &response, QUuid::createUuid());
    } else {
        refuseTakenName("Buffer name already exists", response);
    }
}

void PhCalibrationManager::UpdatePhBuffer(const PhBuffer& request, CreateUpateResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMayAnswer(*actingUser, request.header().createdbyuseruuid(),
                                    constants::PERMISSION_BUFFER_NAME, response)) {
        return;
    }
    storeBufferVersion(request, response);
}

// Runs under the caller's lock and after the caller's user check, like storeNewBuffer.
void PhCalibrationManager::storeBufferVersion(const PhBuffer& request, CreateUpateResponse& response) {
    const std::string& name = request.header().name();
    // The stored record is read just for names over the cap, so an ordinary update costs no extra
    // look-up.
    if (!constants::fitsNameCap(name)) {
        PhBufferResponse stored;
        phCalibrationDb->GetASpecificPhBuffer(idOf(request.header().itemuuid()), &stored);
        // An over-long name passes if it is the one already stored, so such a record can still
        // have its other fields changed, but not be renamed to another over-long name. When the
        // stored record cannot be read, the empty string stands in and the name is refused.
        if (!nameStorable(name, response, stored.status().successfull() ? stored.buffer().header().name() : ""))
            return;
    }
    phCalibrationDb->UpdatePhBuffer(request, &response, QUuid::createUuid());
}

void PhCalibrationManager::DeletePhBuffer(const DeleteUniqueID& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMay(*actingUser, request.deletebyuseruuid(), constants::PERMISSION_BUFFER_NAME, response))
        return;
    UniqueID id;
    id.set_uuid(request.uuid());
    PhBufferResponse fetched;
    phCalibrationDb->GetASpecificPhBuffer(id, &fetched);
    // mutable_buffer creates an empty buffer if the fetch set none, so the reference is valid even
    // before the status is tested below.
    PhBuffer& buffer = *fetched.mutable_buffer();
    // The record handed to the delete names the deleting user in place of whoever created the
    // fetched version. This changes the local copy only.
    buffer.mutable_header()->set_createdbyuseruuid(request.deletebyuseruuid());
    // A buffer that could not be fetched or is already inactive is not deleted again, so no
    // further version UUID is spent on it.
    if (fetched.status().successfull() && buffer.active()) {
        phCalibrationDb->DeletePhBuffer(buffer, &response, QUuid::createUuid());
    }
}

void PhCalibrationManager::GetAllPhBuffersets(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetAllPhBuffersets(&response);
}

void PhCalibrationManager::GetAllUserDefinedPhBuffersets(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetAllUserDefinedPhBuffersets(&response);
}

void PhCalibrationManager::GetASpecificPhBufferset(const UniqueID& request, PhBufferSetResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetASpecificPhBufferset(request, &response);
}

void PhCalibrationManager::GetAllVersionsOfASpecificPhBufferset(const UniqueID& request,
                                                                UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetAllVersionsOfASpecificPhBufferset(request, &response);
}

void PhCalibrationManager::GetASpecificVersionOfASpecificPhBufferset(const ItemVersionUuidPair& request,
                                                                     PhBufferSetResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetASpecificVersionOfASpecificPhBufferset(request, &response);
}

void PhCalibrationManager::CheckIfPhBuffersetNameExist(const CheckName& request, CheckNameResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->CheckIfPhBuffersetNameExist(request, &response);
}

// Expects the caller to hold the mutex. lookupFailed is only ever set to true here, so the caller
// must start it at false.
std::optional<PhCalibrationManager::PhBufferset> PhCalibrationManager::resolveBufferVersions(const PhBufferset& set,
                                                                                             bool& lookupFailed) const {
    const auto& refs = set.bufferuuids();
    // all_of is true for an empty list, so a set without buffers also returns nothing and the
    // caller uses its request unchanged.
    if (std::all_of(refs.begin(), refs.end(), [](const ItemVersionUuidPair& p) { return !p.versionuuid().empty(); })) {
        return std::nullopt;
    }
    PhBufferset copy = set;
    for (auto& ref : *copy.mutable_bufferuuids()) {
        // A version the client chose is kept, even if it is not the current one. With references
        // pinned, unpinned, pinned, just the second is looked up and filled in.
        if (!ref.versionuuid().empty()) continue;
        // Declared inside the loop so that one reference's failure does not carry over to the
        // next.
        RequestStatus status;
        const std::string current = phCalibrationDb->GetCurrentVersionUuidOfPhBuffer(ref.itemuuid(), &status);
        if (!status.has_error()) {  // the look-up marks only its failures
            ref.set_versionuuid(current);
        } else {
            // The reference stays without a version and the loop goes on, so the others still get
            // theirs. The caller gets the copy along with the flag.
            lookupFailed = true;
        }
    }
    return copy;
}

void PhCalibrationManager::CreatePhBufferset(const PhBufferset& request, CreateUpateResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // Sets are guarded by the same permission as single buffers.
    if (!calib::actingUserMayAnswer(*actingUser, request.header().createdbyuseruuid(),
                                    constants::PERMISSION_BUFFER_NAME, response)) {
        return;
    }
    storeNewBufferset(request, response);
}

void PhCalibrationManager::storeNewBufferset(const PhBufferset& request, CreateUpateResponse& response) {
    // Checked before the references are resolved, so a refused name costs no look-ups.
    if (!nameStorable(request.header().name(), response)) return;
    bool lookupFailed = false;
    // Pinning ties the set to the buffer versions current at this moment; a later update of a
    // buffer does not change which version the stored set names.
    const std::optional<PhBufferset> copy = resolveBufferVersions(request, lookupFailed);
    // A failed look-up is logged and does not stop the store.
    if (lookupFailed) logging::logWarning() << "Create Bufferset: Error while fetching current version of a buffer.";
    // Both branches are const lvalues, so this binds without copying the message. copy must
    // outlive set.
    const PhBufferset& set = copy ? *copy : request;
    CheckName name;
    name.set_name(set.header().name());
    CheckNameResponse found;
    phCalibrationDb->CheckIfPhBuffersetNameExist(name, &found);
    if (!found.nameexist()) {
        phCalibrationDb->CreatePhBufferset(set, &response, QUuid::createUuid(), QUuid::createUuid());
    } else if (!found.active()) {
        // Revives the resolved set rather than the raw request, so the pinned versions are kept in
        // the revived record.
        phCalibrationDb->UpdatePhBufferset(revived(set, found.header()), &response, QUuid::createUuid());
    } else {
        refuseTakenName("Buffer set name already exists", response);
    }
}

void PhCalibrationManager::UpdatePhBufferset(const PhBufferset& request, CreateUpateResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMayAnswer(*actingUser, request.header().createdbyuseruuid(),
                                    constants::PERMISSION_BUFFER_NAME, response)) {
        return;
    }
    storeBuffersetVersion(request, response);
}

void PhCalibrationManager::storeBuffersetVersion(const PhBufferset& request, CreateUpateResponse& response) {
    const std::string& name = request.header().name();
    // Same rule as for buffers: an over-long name passes only if it is the stored one.
    if (!constants::fitsNameCap(name)) {
        PhBufferSetResponse stored;
        phCalibrationDb->GetASpecificPhBufferset(idOf(request.header().itemuuid()), &stored);
        if (!nameStorable(name, response, stored.status().successfull() ? stored.bufferset().header().name() : ""))
            return;
    }
    bool lookupFailed = false;
    const std::optional<PhBufferset> copy = resolveBufferVersions(request, lookupFailed);
    if (lookupFailed) {
        logging::logWarning() << "Update Bufferset: " << request.header().itemuuid()
                              << ", Error while fetching current version of a buffer.";
    }
    // The request goes in as it came when its references were all pinned, otherwise the resolved
    // copy does.
    phCalibrationDb->UpdatePhBufferset(copy ? *copy : request, &response, QUuid::createUuid());
}

void PhCalibrationManager::DeletePhBufferset(const DeleteUniqueID& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMay(*actingUser, request.deletebyuseruuid(), constants::PERMISSION_BUFFER_NAME, response))
        return;
    UniqueID id;
    id.set_uuid(request.uuid());
    PhBufferSetResponse fetched;
    phCalibrationDb->GetASpecificPhBufferset(id, &fetched);
    PhBufferset& set = *fetched.mutable_bufferset();
    // As for a buffer, the deleting user is stamped on the fetched copy before it goes to the
    // store.
    set.mutable_header()->set_createdbyuseruuid(request.deletebyuseruuid());
    if (fetched.status().successfull() && set.active()) {
        phCalibrationDb->DeletePhBufferset(set, &response, QUuid::createUuid());
    }
}

void PhCalibrationManager::GetPhCalibrationSetting(const UniqueID& request, PhCalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetPhCalibrationSetting(request, &response);
}

void PhCalibrationManager::GetASpecificVersionOfPhCalibrationSetting(const UniqueID& request,
                                                                     PhCalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->GetASpecificVersionOfPhCalibrationSetting(request, &response);
}

void PhCalibrationManager::UpdatePhCalibrationSetting(const PhCalibrationSetting& request,
                                                      CreateUpateResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // The setting has a permission of its own, apart from the one for buffers and sets.
    if (!calib::actingUserMayAnswer(*actingUser, request.header().createdbyuseruuid(),
                                    constants::PERMISSION_CAL_SETTINGS_NAME, response)) {
        return;
    }
    // A setting that already names a buffer set version is stored as it is, without a copy or
    // look-up.
    if (!request.buffersetuuid().versionuuid().empty()) {
        phCalibrationDb->UpdatePhCalibrationSetting(request, &response, QUuid::createUuid());
        return;
    }
    // The request is const, so the version is filled into a copy: a reference with just an item
    // UUID gets the version current now.
    PhCalibrationSetting copy = request;
    RequestStatus status;
    const std::string current =
        phCalibrationDb->GetCurrentVersionUuidOfPhBufferset(request.buffersetuuid().itemuuid(), &status);
    // Success is judged by the absence of an error, as in resolveBufferVersions.
    if (!status.has_error()) {
        copy.mutable_buffersetuuid()->set_versionuuid(current);
    } else {
        logging::logWarning() << "Update PhCalibrationSetting: " << request.header().itemuuid()
                              << ", Error while fetching current version of a bufferset.";
    }
    // Reached after a failed look-up too; the setting is then stored with its buffer set version
    // still empty.
    phCalibrationDb->UpdatePhCalibrationSetting(copy, &response, QUuid::createUuid());
}

}  // namespace korvane::phcal
