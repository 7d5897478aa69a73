/*
 * Records each write of an import as a step and, on undoAll, sends the opposite call to the pH
 * calibration service. A step is either a created item, which is deleted by its id, or a former
 * record, which is written back by an update. The list keeps the order in which the steps were
 * reported, so the caller has to report each write as it happens.
 */
#include "datatransfer/BufferImportUndo.h"

#include "logging/Logger.h"

namespace korvane::datatransfer {

namespace {
namespace phcal = proto::korvane::ds::phcal;

phcal::DeleteUniqueID deleteRequest(const std::string& itemUuid, const std::string& userUuid) {
    phcal::DeleteUniqueID request;
    request.set_uuid(itemUuid);
    request.set_deletebyuseruuid(userUuid);
    return request;
}

// The former content, active again and edited by the acting user.
template <class Record>
Record restored(Record former, const std::string& userUuid) {
    // The record is taken by value, so the copy kept in the step stays as it was recorded.
    former.set_active(true);
    former.mutable_header()->set_createdbyuseruuid(userUuid);
    return former;
}
}  // namespace

BufferImportUndo::BufferImportUndo(clients::PhCalibrationServiceClient& phCalibration, std::string userUuid)
    : phCalibration(phCalibration), userUuid(std::move(userUuid)) {}

void BufferImportUndo::createdBuffer(const std::string& itemUuid) { steps.emplace_back(Created{true, itemUuid}); }

void BufferImportUndo::createdBufferset(const std::string& itemUuid) { steps.emplace_back(Created{false, itemUuid}); }

void BufferImportUndo::replaced(const phcal::PhBuffer& former) { steps.emplace_back(Former(former)); }

void BufferImportUndo::replaced(const phcal::PhBufferset& former) { steps.emplace_back(Former(former)); }

bool BufferImportUndo::undoAll() {
    bool complete = true;
    // Steps recorded as A, B, C are undone as C, B, A.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        // undo stands to the left of && so that it runs even after an earlier step failed; with
        // the operands swapped, the first failure would skip the rest.
        complete = std::visit([this](const auto& s) { return undo(s); }, *step) && complete;
    }
    // The list is emptied after failures too, so a second undoAll does nothing and returns true.
    steps.clear();
    return complete;
}

bool BufferImportUndo::undo(const Created& step) {
    proto::korvane::ds::status::RequestStatus status;
    const auto request = deleteRequest(step.itemUuid, userUuid);
    if (step.buffer) {
        phCalibration.DeletePhBuffer(request, &status);
    } else {
        phCalibration.DeletePhBufferset(request, &status);
    }
    // Success is read from the status message alone; a failure is logged and leaves the remaining
    // steps to undoAll.
    if (!status.successfull()) logging::logError() << "Buffer import: could not remove imported " << step.itemUuid;
    return status.successfull();
}

bool BufferImportUndo::undo(const Former& step) {
    proto::korvane::ds::common::CreateUpateResponse response;
    std::string itemUuid;
    if (const auto* buffer = std::get_if<phcal::PhBuffer>(&step)) {
        itemUuid = buffer->header().itemuuid();
        phCalibration.UpdatePhBuffer(restored(*buffer, userUuid), &response);
    } else {
        const auto& set = std::get<phcal::PhBufferset>(step);
        itemUuid = set.header().itemuuid();
        phCalibration.UpdatePhBufferset(restored(set, userUuid), &response);
    }
    if (!response.status().successfull()) logging::logError() << "Buffer import: could not restore " << itemUuid;
    return response.status().successfull();
}

}  // namespace korvane::datatransfer
