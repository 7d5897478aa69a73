#include "datatransfer/BufferImporter.h"

#include "helpers/TransferFiles.h"
#include "logging/Logger.h"
#include "utils/FileReading.h"

#include <optional>
#include <stdexcept>

namespace korvane::datatransfer {

namespace {
namespace phcal = proto::korvane::ds::phcal;

phcal::CheckName nameQuery(const std::string& name) {
    phcal::CheckName query;
    query.set_name(name);
    return query;
}

// The item in force under this name; none when the name is free, inactive or the call failed.
std::optional<std::string> activeItem(const phcal::CheckNameResponse& reply) {
    if (reply.nameexist() && reply.active()) return reply.header().itemuuid();
    return std::nullopt;
}

std::optional<std::string> findBuffer(clients::PhCalibrationServiceClient& client, const std::string& name) {
    phcal::CheckNameResponse reply;
    client.CheckIfPhBufferNameExist(nameQuery(name), &reply);
    return activeItem(reply);
}

std::optional<std::string> findBufferset(clients::PhCalibrationServiceClient& client, const std::string& name) {
    phcal::CheckNameResponse reply;
    client.CheckIfPhBuffersetNameExist(nameQuery(name), &reply);
    return activeItem(reply);
}

// The file's record as the next version of the same-named record in force, active.
template <class Record>
Record replacement(Record record, const proto::korvane::ds::common::VersionHeader& inForce) {
    record.mutable_header()->set_itemuuid(inForce.itemuuid());
    record.mutable_header()->set_version(inForce.version());
    record.set_active(true);
    return record;
}

proto::korvane::ds::common::UniqueID uniqueId(const std::string& uuid) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}
}  // namespace

BufferImportSteps::BufferImportSteps(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                                     const std::string& phCalibrationTarget)
    : BaseImporter(request, std::move(productInfo)), phCalibration(phCalibrationTarget) {}

bool BufferImportSteps::overriding() const {
    return getRequest().has_overrideduplicates() && getRequest().overrideduplicates();
}

StatusType BufferImportSteps::readFile() {
    if (utils::readFileToString(getRequest().datalocation(), getDataBuffer())) return common::kNoError;
    logging::logError() << "Buffer import: cannot read " << getRequest().datalocation();
    return common::kInvalidFile;
}

StatusType BufferImportSteps::checkDuplicates() {
    for (const auto& buffer : buffers().buffers()) {
        const bool found = findBuffer(phCalibration, buffer.header().name()).has_value();
        if (buffer.predefined() && !found) throw std::logic_error("Predefined buffer is missing from database");
        if (!buffer.predefined() && found && !overriding()) return common::kDuplicateRecord;
    }
    for (const auto& set : buffersets().buffersets()) {
        const bool found = findBufferset(phCalibration, set.header().name()).has_value();
        if (set.predefined() && !found) throw std::logic_error("Predefined buffer set is missing from database");
        if (!set.predefined() && found && !overriding()) return common::kDuplicateRecord;
    }
    return common::kNoError;
}

StatusType BufferImportSteps::performImport() {
    IdentifierMap ids;
    BufferImportUndo undo(phCalibration, getRequest().useruuid());
    bool stored = true;
    for (const auto& buffer : buffers().buffers()) {
        if (!(stored = storeBuffer(buffer, ids, undo))) break;
    }
    for (const auto& set : buffersets().buffersets()) {
        if (!stored || !(stored = storeBufferset(set, ids, undo))) break;
    }
    if (stored) return common::kNoError;
    if (!undo.undoAll()) logging::logError() << "Buffer import: the records in force could not all be restored";
    return common::kUnknownError;
}

// A predefined buffer keeps the file's identifiers; any other replaces a same-named one.
bool BufferImportSteps::storeBuffer(phcal::PhBuffer buffer, IdentifierMap& ids, BufferImportUndo& undo) {
    const std::string fileItem = buffer.header().itemuuid();
    const std::string fileVersion = buffer.header().itemversionuuid();
    if (buffer.predefined()) {
        ids.emplace(fileItem, fileItem);
        ids.emplace(fileVersion, fileVersion);
        return true;
    }
    const std::string& user = getRequest().useruuid();
    buffer.mutable_header()->set_createdbyuseruuid(user);
    proto::korvane::ds::common::CreateUpateResponse created;
    if (const auto existing = findBuffer(phCalibration, buffer.header().name())) {
        // The file's content becomes the next version of the record in force: one write.
        phcal::PhBufferResponse former;
        phCalibration.GetASpecificPhBuffer(uniqueId(*existing), &former);
        if (!former.status().successfull() || !former.has_buffer()) {
            logging::logError() << "Buffer import: buffer to replace not readable: " << buffer.header().name();
            return false;
        }
        phCalibration.UpdatePhBuffer(replacement(buffer, former.buffer().header()), &created);
        if (created.status().successfull()) undo.replaced(former.buffer());
    } else {
        phCalibration.CreatePhBuffer(buffer, &created);
        if (created.status().successfull()) undo.createdBuffer(created.itemversionuuidpair().itemuuid());
    }
    if (!created.status().successfull()) {
        logging::logError() << "Buffer import: buffer not stored: " << buffer.header().name();
        return false;
    }
    ids.emplace(fileItem, created.itemversionuuidpair().itemuuid());
    ids.emplace(fileVersion, created.itemversionuuidpair().versionuuid());
    return true;
}

// A predefined set is already in force (checked before); any other replaces a same-named one,
// its references moved to the buffers stored by this run.
bool BufferImportSteps::storeBufferset(phcal::PhBufferset set, const IdentifierMap& ids, BufferImportUndo& undo) {
    if (set.predefined()) return true;
    const std::string& user = getRequest().useruuid();
    for (auto& reference : *set.mutable_bufferuuids()) {
        if (const auto item = ids.find(reference.itemuuid()); item != ids.end()) reference.set_itemuuid(item->second);
        if (const auto version = ids.find(reference.versionuuid()); version != ids.end())
            reference.set_versionuuid(version->second);
    }
    set.mutable_header()->set_createdbyuseruuid(user);
    proto::korvane::ds::common::CreateUpateResponse created;
    if (const auto existing = findBufferset(phCalibration, set.header().name())) {
        phcal::PhBufferSetResponse former;
        phCalibration.GetASpecificPhBufferset(uniqueId(*existing), &former);
        if (!former.status().successfull() || !former.has_bufferset()) {
            logging::logError() << "Buffer import: buffer set to replace not readable: " << set.header().name();
            return false;
        }
        phCalibration.UpdatePhBufferset(replacement(set, former.bufferset().header()), &created);
        if (created.status().successfull()) undo.replaced(former.bufferset());
    } else {
        phCalibration.CreatePhBufferset(set, &created);
        if (created.status().successfull()) undo.createdBufferset(created.itemversionuuidpair().itemuuid());
    }
    if (!created.status().successfull()) {
        logging::logError() << "Buffer import: buffer set not stored: " << set.header().name();
        return false;
    }
    return true;
}

StatusType BufferImporter::validateImportFile() {
    const StatusType read = readFile();
    return read != common::kNoError ? read : tessaro::checkCurrentBufferFile(getDataBuffer(), file);
}

StatusType BufferImporter::verifyDataIntegrity() {
    return tessaro::hashMatches(file.bufferdata(), file.hash()) ? common::kNoError : common::kFileTampered;
}

const phcal::PhBufferList& BufferImporter::buffers() const { return file.bufferdata().bufferlist(); }
const phcal::PhBuffersetList& BufferImporter::buffersets() const { return file.bufferdata().buffersetlist(); }

StatusType BufferLegacyImporter::validateImportFile() {
    const StatusType read = readFile();
    return read != common::kNoError ? read : tessaro::checkLegacyBufferFile(getDataBuffer(), file);
}

StatusType BufferLegacyImporter::verifyDataIntegrity() {
    return tessaro::hashMatches(file.bufferdata(), file.hash()) ? common::kNoError : common::kFileTampered;
}

const phcal::PhBufferList& BufferLegacyImporter::buffers() const { return file.bufferdata().bufferlist(); }
const phcal::PhBuffersetList& BufferLegacyImporter::buffersets() const { return file.bufferdata().buffersetlist(); }

BufferDataImporterFactory::BufferDataImporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                                     std::string phCalibrationTarget)
    : productInfo(std::move(productInfo)), phCalibrationTarget(std::move(phCalibrationTarget)) {}

std::unique_ptr<IDataImporter> BufferDataImporterFactory::createImporter(const dt::DataImportRequest& request) {
    if (!supportsDataType(request.datatype())) return nullptr;
    std::string text;
    if (!utils::readFileToString(request.datalocation(), text)) return nullptr;
    switch (tessaro::recogniseBufferFile(text)) {
        case tessaro::TransferFileFormat::Current:
            return std::make_unique<BufferImporter>(request, productInfo, phCalibrationTarget);
        case tessaro::TransferFileFormat::Legacy:
            return std::make_unique<BufferLegacyImporter>(request, productInfo, phCalibrationTarget);
        case tessaro::TransferFileFormat::None: break;
    }
    return nullptr;
}

}  // namespace korvane::datatransfer
