/*
 * Imports a buffer file in one of two layouts. The factory reads the text once to recognise the
 * layout and picks the matching importer, which reads the file again and parses it into its own
 * message. The duplicate check and the store call are shared by both layouts and see the content
 * through buffers() and buffersets(). Those refer to the parsed message, so validateImportFile has
 * to run before any other step.
 */
#include "datatransfer/BufferImporter.h"

#include "constants/NameLimits.h"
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

// A refusal of one of the file's texts: a name over the name cap, or a text holding a NUL.
bool isTextFieldRefusal(const std::string& text) {
    const std::string nul = "\" holds a NUL character";
    // rfind with position 0 tests the start of the text only, and the size test keeps the
    // subtraction below from wrapping on short texts. Text field "name" holds a NUL character
    // matches at both ends, whatever the field is called.
    const bool holdsNul = text.rfind("Text field \"", 0) == 0 && text.size() > nul.size() &&
                          text.compare(text.size() - nul.size(), nul.size(), nul) == 0;
    return holdsNul || constants::isNameTooLongRefusal(text);
}

}  // namespace

BufferImportSteps::BufferImportSteps(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                                     const std::string& phCalibrationTarget)
    : BaseImporter(request, std::move(productInfo)), phCalibration(phCalibrationTarget) {}

bool BufferImportSteps::overriding() const {
    // A request that leaves the field unset counts as not overriding.
    return getRequest().has_overrideduplicates() && getRequest().overrideduplicates();
}

StatusType BufferImportSteps::readFile() {
    // The text goes into the data buffer of BaseImporter, from which validateImportFile then
    // parses it.
    if (utils::readFileToString(getRequest().datalocation(), getDataBuffer())) return common::kNoError;
    logging::logError() << "Buffer import: cannot read " << getRequest().datalocation();
    return common::kInvalidFile;
}

StatusType BufferImportSteps::checkDuplicates() {
    for (const auto& buffer : buffers().buffers()) {
        const bool found = findBuffer(phCalibration, buffer.header().name()).has_value();
        // The override does not help here: a predefined buffer is matched to an existing record by
        // name, so there has to be one. importData turns the exception into kUnknownError.
        if (buffer.predefined() && !found) throw std::logic_error("Predefined buffer is missing from database");
        // With a buffer name already in force, the run ends in kDuplicateRecord when no override
        // is asked for and goes on when it is.
        if (!buffer.predefined() && found && !overriding()) return common::kDuplicateRecord;
    }
    // A set is a duplicate by its name alone, predefined or not.
    for (const auto& set : buffersets().buffersets())
        if (findBufferset(phCalibration, set.header().name()) && !overriding()) return common::kDuplicateRecord;
    return common::kNoError;
}

// The whole file in one call: the pH calibration service stores all of it in one
// transaction, or nothing.
StatusType BufferImportSteps::performImport() {
    ::grpc::korvane::phcalibration::PhBufferImport records;
    *records.mutable_bufferlist() = buffers();
    *records.mutable_buffersetlist() = buffersets();
    // The acting user travels with the records, since the service is given no other sign of who
    // imports.
    records.set_useruuid(getRequest().useruuid());
    proto::korvane::ds::status::RequestStatus stored;
    const bool answered = phCalibration.ImportPhBuffers(records, &stored);
    if (stored.successfull()) return common::kNoError;
    // The first reason that applies is kept: no answer, then the service's own error text, then a
    // general text. failureReason passes it on, and the transfer manager prefers it to the text of
    // the status.
    refusal = !answered ? "the pH calibration service did not answer"
              : stored.has_error() && !stored.error().text().empty() ? stored.error().text()
                                                                      : "the pH calibration service stored nothing";
    logging::logError() << "Buffer import: nothing stored: " << refusal;
    // A text the store takes for no record is the file's content; anything else failed inside.
    return isTextFieldRefusal(refusal) ? common::kInvalidFileContent : common::kUnknownError;
}

StatusType BufferImporter::validateImportFile() {
    const StatusType read = readFile();
    // A failed read is returned before the parser sees the buffer. A successful check leaves the
    // parsed content in file, where the hash check and the two list accessors find it.
    return read != common::kNoError ? read : tessaro::checkCurrentBufferFile(getDataBuffer(), file);
}

StatusType BufferImporter::verifyDataIntegrity() {
    // The hash is held beside bufferdata, not inside it, so the message being checked does not
    // contain its own hash.
    return tessaro::validateHashFromProtoMessage(file.bufferdata(), file.hash()) ? common::kNoError
                                                                                 : common::kFileTampered;
}

// Returns a reference into file, valid as long as the importer lives; performImport copies the
// list into its request.
const phcal::PhBufferList& BufferImporter::buffers() const { return file.bufferdata().bufferlist(); }
const phcal::PhBuffersetList& BufferImporter::buffersets() const { return file.bufferdata().buffersetlist(); }

StatusType BufferLegacyImporter::validateImportFile() {
    const StatusType read = readFile();
    // The steps match those of BufferImporter, but the parsed message has its own type, which is
    // why each class keeps its own file member.
    return read != common::kNoError ? read : tessaro::checkLegacyBufferFile(getDataBuffer(), file);
}

StatusType BufferLegacyImporter::verifyDataIntegrity() {
    return tessaro::validateHashFromProtoMessage(file.bufferdata(), file.hash()) ? common::kNoError
                                                                                 : common::kFileTampered;
}

const phcal::PhBufferList& BufferLegacyImporter::buffers() const { return file.bufferdata().bufferlist(); }
const phcal::PhBuffersetList& BufferLegacyImporter::buffersets() const { return file.bufferdata().buffersetlist(); }

BufferDataImporterFactory::BufferDataImporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                                     std::string phCalibrationTarget)
    : productInfo(std::move(productInfo)), phCalibrationTarget(std::move(phCalibrationTarget)) {}

std::unique_ptr<IDataImporter> BufferDataImporterFactory::createImporter(const dt::DataImportRequest& request) {
    if (!supportsDataType(request.datatype())) return nullptr;
    std::string text;
    // This text serves to recognise the layout and is then dropped. An unreadable file gives no
    // importer, so the manager tries its next factory and, if none yields one, answers
    // kUnsupported.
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
