/*
 * Collects the buffer sets a request names, then the buffer versions those sets refer to, and
 * turns both into one JSON text. generateExportData leaves that text in the data buffer shared
 * with BaseExporter, and createExportDataFile supplies the file name pattern for it. The request's
 * export list drives the first loop, and the sets fetched there drive the second, so
 * validateRequest has to accept the list beforehand.
 */
#include "datatransfer/BufferExporter.h"

#include "constants/TimeFormats.h"
#include "datastructures/DataTransferFiles.h"
#include "datatransfer/ExportFolder.h"
#include "helpers/TransferFiles.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"

#include <map>

namespace korvane::datatransfer {

namespace {
namespace phcal = proto::korvane::ds::phcal;
const std::string BUFFER_EXPORT_PATTERN = exportFileNamePattern(datastructures::BUFFER_EXPORT_FILE_WORD);
}  // namespace

BufferExporter::BufferExporter(const dt::DataExportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                               const std::string& phCalibrationTarget)
    : BaseExporter(request, std::move(productInfo)), phCalibration(phCalibrationTarget) {}

StatusType BufferExporter::validateRequest() {
    // Both tests are needed: a list that is present but holds no ids is refused as well.
    return getRequest().has_exportlist() && getRequest().exportlist().uuids_size() > 0 ? common::kNoError
                                                                                      : common::kInvalidRequest;
}

StatusType BufferExporter::generateExportData() {
    phcal::PhBuffersetList sets;
    phcal::PhBufferList buffers;
    for (const auto& id : getRequest().exportlist().uuids()) {
        proto::korvane::ds::common::UniqueID setId;
        setId.set_uuid(id);
        phcal::PhBufferSetResponse reply;
        // A call that fails is an inner error, kUnknownError. A reply that arrives without the set
        // points to an id the request got wrong, hence kInvalidRequest below.
        if (!phCalibration.GetASpecificPhBufferset(setId, &reply)) return common::kUnknownError;
        if (!reply.status().successfull() || !reply.has_bufferset()) {
            logging::logWarning() << "BufferExporter: buffer set not found: " << id;
            return common::kInvalidRequest;
        }
        *sets.add_buffersets() = reply.bufferset();
    }
    std::map<std::string, std::string> firstVersion;  // buffer item -> version first collected
    for (const auto& set : sets.buffersets()) {
        for (const auto& entry : set.bufferuuids()) {
            const auto known = firstVersion.find(entry.itemuuid());
            if (known != firstVersion.end() && known->second == entry.versionuuid()) continue;
            firstVersion.emplace(entry.itemuuid(), entry.versionuuid());
            phcal::PhBufferResponse reply;
            // Unlike a missing set, a missing buffer is kUnknownError in every case: its id came
            // from a stored set, not from the request.
            if (!phCalibration.GetASpecificVersionOfASpecificPhBuffer(entry, &reply) || !reply.status().successfull() ||
                !reply.has_buffer()) {
                logging::logWarning() << "BufferExporter: buffer not delivered: " << entry.itemuuid();
                return common::kUnknownError;
            }
            *buffers.add_buffers() = reply.buffer();
        }
    }
    // Sets that refer to no buffer at all also end here, for example one set with an empty
    // bufferuuids list.
    if (sets.buffersets_size() == 0 || buffers.buffers_size() == 0) return common::kUnknownError;
    const auto& product = *getProductInfo();
    const auto file = tessaro::buildBufferTransferFile(
        tessaro::bufferTransferMetaData(product.getProductId(), product.getDeviceSerial(), product.getBrand(),
                                        utils::getCurrentTimeString(constants::TIMESTAMP_FORMAT)),
        buffers, sets);
    getDataBuffer() = tessaro::bufferTransferFileJson(file).value_or("");
    return common::kNoError;
}

// The qualified name is needed because this override, which takes no argument, hides the base
// overload that takes a pattern.
StatusType BufferExporter::createExportDataFile() { return BaseExporter::createExportDataFile(BUFFER_EXPORT_PATTERN); }

BufferDataExporterFactory::BufferDataExporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                                     std::string phCalibrationTarget)
    : productInfo(std::move(productInfo)), phCalibrationTarget(std::move(phCalibrationTarget)) {}

std::unique_ptr<IDataExporter> BufferDataExporterFactory::createExporter(const dt::DataExportRequest& request) {
    // A null result makes the transfer manager go on to its next factory.
    if (!supportsDataType(request.datatype())) return nullptr;
    return std::make_unique<BufferExporter>(request, productInfo, phCalibrationTarget);
}

}  // namespace korvane::datatransfer
