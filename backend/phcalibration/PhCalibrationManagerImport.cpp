// The pH manager's import of a buffer file: every write of one import in one transaction on
// the pH calibration store, so that an import cut short at any moment leaves nothing of it.
#include "PhCalibrationManager.h"

#include "dblayer/DbPhCalibrationManagement.h"
#include "dblayer/DbStatus.h"

#include "constants/NameLimits.h"
#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"
#include "orm/Transaction.h"

#include <optional>

namespace korvane::phcal {

namespace {

namespace common = proto::korvane::ds::common;
namespace phpb = proto::korvane::ds::phcal;

// The file's record as the next version of the same-named record in force, active.
template <class Record>
Record replacement(Record record, const common::VersionHeader& inForce) {
    record.mutable_header()->set_itemuuid(inForce.itemuuid());
    record.mutable_header()->set_version(inForce.version());
    record.set_active(true);
    return record;
}

common::UniqueID uniqueId(const std::string& uuid) {
    common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}

phpb::CheckName nameQuery(const std::string& name) {
    phpb::CheckName query;
    query.set_name(name);
    return query;
}

// A record refused for a name over the cap: the refusal is the import's answer.
bool refusedName(const common::CreateUpateResponse& stored) {
    return constants::isNameTooLongRefusal(stored.status().error().text());
}

void fail(PhCalibrationManager::RequestStatus& response, const std::string& text) {
    dblayer::setStatusError(&response, text, 500, "");
}

}  // namespace

void PhCalibrationManager::ImportPhBuffers(const PhBufferImport& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMay(*actingUser, request.useruuid(), constants::PERMISSION_BUFFER_NAME, response)) return;
    std::lock_guard<std::recursive_mutex> store(phCalibrationDb->getMutex());
    QSqlDatabase* db = phCalibrationDb->getDatabase();
    if (!db) return fail(response, "Buffer import: no database connection");
    orm::WriteScope transaction(*db);
    if (transaction.openError().isValid()) {
        dblayer::setStatusFromSqlError(transaction.openError(), &response, "(Buffer import: no transaction.)");
        return;
    }
    // Every write joins the transaction; one that would run outside it (a lost session) stops the import.
    const auto inTransaction = [&] { return orm::inTransaction(*db); };
    IdentifierMap ids;
    std::string failure;
    for (const auto& buffer : request.bufferlist().buffers()) {
        if (!inTransaction() || !importBuffer(buffer, request.useruuid(), ids, failure))
            return fail(response, failure.empty() ? "Buffer import: transaction lost" : failure);
    }
    for (const auto& set : request.buffersetlist().buffersets()) {
        if (!inTransaction() || !importBufferset(set, request.useruuid(), ids, failure))
            return fail(response, failure.empty() ? "Buffer import: transaction lost" : failure);
    }
    if (const QSqlError committed = transaction.commit(); committed.isValid()) {
        dblayer::setStatusFromSqlError(committed, &response, "(Buffer import: commit failed.)");
        return;
    }
    response.set_successfull(true);
}

// A predefined buffer keeps the file's identifiers; any other replaces a same-named one.
bool PhCalibrationManager::importBuffer(PhBuffer buffer, const std::string& user, IdentifierMap& ids,
                                        std::string& failure) {
    const std::string fileItem = buffer.header().itemuuid();
    const std::string fileVersion = buffer.header().itemversionuuid();
    if (buffer.predefined()) {
        ids.emplace(fileItem, fileItem);
        ids.emplace(fileVersion, fileVersion);
        return true;
    }
    buffer.mutable_header()->set_createdbyuseruuid(user);
    CheckNameResponse found;
    phCalibrationDb->CheckIfPhBufferNameExist(nameQuery(buffer.header().name()), &found);
    CreateUpateResponse stored;
    if (found.nameexist() && found.active()) {
        // The file's content becomes the next version of the record in force.
        PhBufferResponse former;
        phCalibrationDb->GetASpecificPhBuffer(uniqueId(found.header().itemuuid()), &former);
        if (!former.status().successfull() || !former.has_buffer()) {
            failure = "Buffer import: buffer to replace not readable: " + buffer.header().name();
            return false;
        }
        storeBufferVersion(replacement(buffer, former.buffer().header()), stored);
    } else {
        storeNewBuffer(buffer, stored);
    }
    if (!stored.status().successfull()) {
        failure = refusedName(stored) ? stored.status().error().text()
                                      : "Buffer import: buffer not stored: " + buffer.header().name();
        return false;
    }
    ids.emplace(fileItem, stored.itemversionuuidpair().itemuuid());
    ids.emplace(fileVersion, stored.itemversionuuidpair().versionuuid());
    return true;
}

// A set that is not predefined replaces a same-named one; a predefined one is never replaced,
// only created, which the name rule refuses while a set of its name is in force. Its references
// move to the buffers stored by this import.
bool PhCalibrationManager::importBufferset(PhBufferset set, const std::string& user, const IdentifierMap& ids,
                                           std::string& failure) {
    for (auto& reference : *set.mutable_bufferuuids()) {
        if (const auto item = ids.find(reference.itemuuid()); item != ids.end()) reference.set_itemuuid(item->second);
        if (const auto version = ids.find(reference.versionuuid()); version != ids.end())
            reference.set_versionuuid(version->second);
    }
    set.mutable_header()->set_createdbyuseruuid(user);
    CheckNameResponse found;
    if (!set.predefined()) phCalibrationDb->CheckIfPhBuffersetNameExist(nameQuery(set.header().name()), &found);
    CreateUpateResponse stored;
    if (found.nameexist() && found.active()) {
        PhBufferSetResponse former;
        phCalibrationDb->GetASpecificPhBufferset(uniqueId(found.header().itemuuid()), &former);
        if (!former.status().successfull() || !former.has_bufferset()) {
            failure = "Buffer import: buffer set to replace not readable: " + set.header().name();
            return false;
        }
        storeBuffersetVersion(replacement(set, former.bufferset().header()), stored);
    } else {
        storeNewBufferset(set, stored);
    }
    if (!stored.status().successfull()) {
        failure = refusedName(stored) ? stored.status().error().text()
                                      : "Buffer import: buffer set not stored: " + set.header().name();
        return false;
    }
    return true;
}

}  // namespace korvane::phcal
