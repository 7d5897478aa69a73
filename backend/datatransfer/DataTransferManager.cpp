/*
 * Accepts export and import requests, checks user, location and file, and passes each request to
 * the first registered factory that can serve it. Whatever the outcome, fillReply turns the status
 * and an optional reason into the answer. Transfers run one at a time under transferMutex.
 * Separately, under clockMutex, it compares reported UTC times with the last accepted one and
 * resets the scheduler on a large difference, which also concerns the daily system export
 * registered here. Factories, approval rule and refusal log are set without a lock, so they belong
 * before the first request.
 */
#include "datatransfer/DataTransferManager.h"

#include "constants/ImportRefusalTexts.h"
#include "constants/UserManagementDefaults.h"
#include "datatransfer/ImportFileCheck.h"
#include "datatransfer/InstrumentClock.h"
#include "logging/Logger.h"
#include "utils/StorageRoots.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/DateTimeParser.h>

#include <Poco/Exception.h>

#include <cmath>
#include <filesystem>

namespace korvane::datatransfer {

namespace {

// Applies in both directions, and the limit itself is still no jump: a difference of 300 seconds
// is exactly 5.0 and passes, while 301 seconds resets the scheduler.
constexpr double CLOCK_JUMP_MINUTES = 5.0;

template <class Factories>
bool anySupports(const Factories& factories, common::DataType type) {
    // The answer decides whether a request is checked at all. A type that no factory serves skips
    // the checks and ends as kUnsupported instead of as a permission refusal.
    for (const auto& factory : factories)
        if (factory->supportsDataType(type)) return true;
    return false;
}

// The years a clock that is set right can read.
constexpr int EARLIEST_CLOCK_YEAR = 2000;
constexpr int LATEST_CLOCK_YEAR = 2099;

// Poco's parser accepts any text; only one that reads back the same is a time.
Poco::DateTime parseUtc(const std::string& text) {
    // The parser demands a place for the zone; the value is not used, as the text is taken as UTC.
    int zone = 0;
    Poco::DateTime parsed;
    try {
        parsed = Poco::DateTimeParser::parse(Poco::DateTimeFormat::SORTABLE_FORMAT, text, zone);
    } catch (const Poco::Exception&) {
        // Thrown anew with a fixed text because SyncDateTimeChange puts the message of the
        // exception into its reply.
        throw Poco::SyntaxException("Not a UTC time of the form YYYY-MM-DD HH:MM:SS");
    }
    // A date alone, such as 2024-05-01, does not pass: written back, it would carry a time part
    // and so differ from the text received.
    if (Poco::DateTimeFormatter::format(parsed, Poco::DateTimeFormat::SORTABLE_FORMAT) != text)
        throw Poco::SyntaxException("Not a UTC time of the form YYYY-MM-DD HH:MM:SS");
    return parsed;
}

// A reported time as the clock of the instrument can read it.
Poco::DateTime parseReportedUtc(const std::string& text) {
    const Poco::DateTime parsed = parseUtc(text);
    // Both end years are accepted. The range applies to reported times alone; the last known time
    // goes through parseUtc, so a system that started with its clock in 1970 can still be
    // corrected by a report from 2024.
    if (parsed.year() < EARLIEST_CLOCK_YEAR || parsed.year() > LATEST_CLOCK_YEAR)
        throw Poco::RangeException("Not a plausible time: the year lies outside " + std::to_string(EARLIEST_CLOCK_YEAR) +
                                   " to " + std::to_string(LATEST_CLOCK_YEAR));
    return parsed;
}

// An import names an existing file; no factory may open anything else.
bool isRegularFile(const std::string& path) {
    // With the error_code overload, a path that cannot be looked up counts as no file instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

const std::string& importPermission(common::DataType type) {
    // System imports need a permission of their own; the other types share the one that client
    // exports need.
    return type == common::kSystem ? constants::PERMISSION_DATA_SYSTEM_IMPORT_NAME
                                   : constants::PERMISSION_DATA_TRANSFER_NAME;
}

// Runs the transfer of the first factory, in registration order, that serves the type and
// yields an object for this request.
template <class Factories, class Request, class Create, class Run>
StatusType runFirst(const Factories& factories, const Request& request, Create create, Run run,
                    const char* noFactoryText) {
    for (const auto& factory : factories) {
        if (!factory->supportsDataType(request.datatype())) continue;
        // A null object moves the search to the next factory. Once an object exists, its status is
        // final, and a failed run is not tried again with another factory.
        if (auto transfer = ((*factory).*create)(request)) return ((*transfer).*run)();
    }
    logging::logError() << noFactoryText << static_cast<int>(request.datatype());
    return common::kUnsupported;
}

// What a refusal says when the step that gave its status named no reason of its own.
std::string statusReason(StatusType status) {
    using namespace constants;
    // Statuses without a case of their own, kUnknownError for instance, get the general text at
    // the end.
    switch (status) {
    case common::kNoUserPermission: return TRANSFER_NO_USER_PERMISSION;
    case common::kNoFileLocaionAccess: return utils::STORAGE_LOCATION_UNAVAILABLE;
    case common::kInvalidFile: return TRANSFER_INVALID_FILE;
    case common::kInvalidFileContent: return TRANSFER_INVALID_FILE_CONTENT;
    case common::kFileTampered: return TRANSFER_FILE_TAMPERED;
    case common::kDuplicateRecord: return TRANSFER_DUPLICATE_RECORD;
    case common::kUnsupported: return TRANSFER_UNSUPPORTED;
    case common::kInvalidRequest: return TRANSFER_INVALID_REQUEST;
    default: return TRANSFER_FAILED_INSIDE;
    }
}

// The refusal's text: the reason named, else the status's own.
std::string refusalText(StatusType status, const std::string& reason) {
    return reason.empty() ? statusReason(status) : reason;
}

void fillReply(dt::DataTransferResponse* reply, StatusType status, const std::string& reason) {
    reply->set_statustype(status);
    // On success the error part stays unset. On failure the code appears twice, as the status type
    // and inside the error, next to a text.
    reply->mutable_status()->set_successfull(status == common::kNoError);
    if (status != common::kNoError) {
        reply->mutable_status()->mutable_error()->set_code(status);
        reply->mutable_status()->mutable_error()->set_text(refusalText(status, reason));
    }
    logging::logDebug() << "DataTransferManager::TransferData done";
}

}  // namespace

// The last known time starts as the system's current UTC time, so the first report is compared
// with the moment of construction. Both checks are called later without a test, so the caller has
// to pass callable ones.
DataTransferManager::DataTransferManager(std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler,
                                         PermissionCheck permits, LocationCheck locations)
    : scheduler(std::move(scheduler)),
      lastUtcTime(Poco::DateTimeFormatter::format(Poco::Timestamp(), Poco::DateTimeFormat::SORTABLE_FORMAT)),
      permits(std::move(permits)),
      locations(std::move(locations)) {}

// Until a rule is set, checkImport skips the approvers.
void DataTransferManager::requireApprovals(ImportApprovalRule rule) { approvals = std::move(rule); }

void DataTransferManager::logImportRefusals(ImportRefusalLog log) { refusalLog = std::move(log); }

void DataTransferManager::addExporterFactory(std::shared_ptr<IDataExporterFactory> factory) {
    // Null factories are dropped here, which lets the loops use the entries without a test. The
    // order of adding is the order in which they are asked.
    if (factory) exporterFactories.push_back(std::move(factory));
}

void DataTransferManager::addImporterFactory(std::shared_ptr<IDataImporterFactory> factory) {
    if (factory) importerFactories.push_back(std::move(factory));
}

void DataTransferManager::addBufferFactories(std::shared_ptr<IDataExporterFactory> exporter,
                                             std::shared_ptr<IDataImporterFactory> importer) {
    addExporterFactory(std::move(exporter));
    addImporterFactory(std::move(importer));
}

// The user must hold the permission.
StatusType DataTransferManager::checkUser(const std::string& userUuid, const std::string& permission) const {
    // An empty user is refused without asking the permission check.
    if (userUuid.empty()) return common::kNoUserPermission;
    if (permits(userUuid, permission)) return common::kNoError;
    logging::logWarning() << "DataTransferManager: user " << userUuid << " lacks permission " << permission;
    return common::kNoUserPermission;
}

// The location must lie inside a storage root; the request then names it in its canonical
// form, so that no link can lead a factory outside.
template <class Request>
StatusType DataTransferManager::checkLocation(Request& request, std::string& reason) const {
    // An empty location passes because there is nothing to resolve; checkImport has to test for it
    // again afterwards.
    if (request.datalocation().empty()) return common::kNoError;  // checkImport or the export reports it
    const auto canonical = locations(request.datalocation());
    if (!canonical) {
        logging::logError() << "DataTransferManager: location outside the storage roots: "
                            << request.datalocation();
        reason = constants::IMPORT_LOCATION_OUTSIDE_ROOTS;
        return common::kNoFileLocaionAccess;
    }
    // This changes the copy made in TransferData, not the caller's request. Every later step, the
    // log texts included, then works with the canonical path.
    request.set_datalocation(*canonical);
    return common::kNoError;
}

// The user, the approvers, the location and, before any importer is asked for it, the file itself.
StatusType DataTransferManager::checkImport(dt::DataImportRequest& request, std::string& reason) const {
    StatusType status = checkUser(request.useruuid(), importPermission(request.datatype()));
    if (status == common::kNoError && approvals) {
        // An empty text means that the approvals suffice. Any other text is the reason for the
        // refusal and goes into the reply unchanged.
        reason = importApprovalRefusal(request, *approvals);
        if (!reason.empty()) {
            logging::logWarning() << "DataTransferManager: import refused: " << reason;
            return common::kNoUserPermission;
        }
    }
    // The file is not touched until user and approvers have passed, so a refused user learns
    // nothing about which files exist.
    if (status == common::kNoError) status = checkLocation(request, reason);
    if (status != common::kNoError) return status;
    if (request.datalocation().empty()) {
        logging::logError() << "DataTransferManager: import location is empty";
        reason = constants::IMPORT_LOCATION_EMPTY;
        return common::kNoFileLocaionAccess;
    }
    if (!isRegularFile(request.datalocation())) {
        logging::logError() << "DataTransferManager: import location is not a file: " << request.datalocation();
        reason = constants::IMPORT_LOCATION_NOT_A_FILE;
        return common::kNoFileLocaionAccess;
    }
    // The general check, with a size limit that depends on the data type, comes first. The check
    // for system files runs only when the first one found nothing, so the reply names the first
    // damage found.
    std::optional<ImportFileDamage> damage =
        findImportFileDamage(request.datalocation(), maxImportFileBytes(request.datatype()));
    if (!damage && request.datatype() == common::kSystem) damage = findSystemImportFileDamage(request.datalocation());
    if (damage) {
        logging::logWarning() << "DataTransferManager: import file " << request.datalocation()
                              << " refused: " << damage->reason;
        reason = damage->reason;
        return damage->status;
    }
    return common::kNoError;
}

void DataTransferManager::TransferData(const dt::DataExportRequest& request, dt::DataTransferResponse* reply,
                                       Origin origin) {
    // Held for the whole transfer, so an export and an import never overlap and a long one keeps
    // the next waiting. Clock reports use another mutex and are not held up.
    std::lock_guard<std::mutex> lock(transferMutex);
    dt::DataExportRequest checked = request;
    StatusType status = common::kNoError;
    std::string reason;
    if (anySupports(exporterFactories, request.datatype())) {
        // The permission is asked for client requests alone; an export of another origin skips it
        // but still has its location checked.
        if (origin == Origin::Client) status = checkUser(request.useruuid(), constants::PERMISSION_DATA_TRANSFER_NAME);
        if (status == common::kNoError) status = checkLocation(checked, reason);
    }
    if (status == common::kNoError) status = runExporter(checked);
    // The reason can come from the location check alone; a failure inside the exporter is answered
    // with the text of its status.
    fillReply(reply, status, reason);
}

void DataTransferManager::TransferData(const dt::DataImportRequest& request, dt::DataTransferResponse* reply) {
    std::lock_guard<std::mutex> lock(transferMutex);
    dt::DataImportRequest checked = request;
    std::string reason;
    StatusType status = anySupports(importerFactories, request.datatype()) ? checkImport(checked, reason)
                                                                           : common::kNoError;
    bool outcomeUnknown = false;
    // A failing importer replaces the reason, possibly with an empty one, in which case the text
    // of the status is used.
    if (status == common::kNoError) status = runImporter(checked, &reason, &outcomeUnknown);
    // An import the master service may still carry out is no refusal; the restore records its outcome.
    if (outcomeUnknown)
        logging::logWarning() << "DataTransferManager: the master service did not answer in time; whether it imports "
                              << checked.datalocation() << " is not known yet";
    else if (status != common::kNoError && request.datatype() == common::kSystem && refusalLog)
        refusalLog(checked, status, refusalText(status, reason));
    // An unknown outcome still answers with the failed status; just the refusal log is left out.
    fillReply(reply, status, reason);
}

StatusType DataTransferManager::runExporter(const dt::DataExportRequest& request) {
    return runFirst(exporterFactories, request, &IDataExporterFactory::createExporter, &IDataExporter::exportData,
                    "No suitable exporter factory found for data type: ");
}

StatusType DataTransferManager::runImporter(const dt::DataImportRequest& request, std::string* reason,
                                            bool* outcomeUnknown) {
    for (const auto& factory : importerFactories) {
        if (!factory->supportsDataType(request.datatype())) continue;
        if (auto importer = factory->createImporter(request)) {
            // The importer has to stay alive after the run because the reason and the unknown
            // outcome are read from it; runFirst would return the status alone.
            const StatusType status = importer->importData();
            // For a duplicate buffer name the importer has no reason of its own, so the reply uses
            // the text for kDuplicateRecord. When the calibration service refuses the records, its
            // own text gets through.
            if (status != common::kNoError && reason) *reason = importer->failureReason();
            if (outcomeUnknown) *outcomeUnknown = status != common::kNoError && importer->outcomeUnknown();
            return status;
        }
    }
    logging::logError() << "No suitable importer factory found for data type: " << static_cast<int>(request.datatype());
    return common::kUnsupported;
}

void DataTransferManager::SyncDateTimeChange(const proto::korvane::ds::systemservice::DataTimeUTC& request,
                                             proto::korvane::ds::status::RequestStatus* reply) {
    // Guards lastUtcTime and settingsTarget, which scheduleSystemExport writes.
    std::lock_guard<std::mutex> lock(clockMutex);
    logging::logTrace() << "DataTransferManager::SyncDateTimeChange Received UTC time: " << request.timeutc();
    try {
        // Parsed before anything changes, so a malformed or implausible time leaves the last known
        // time as it was.
        const Poco::DateTime received = parseReportedUtc(request.timeutc());
        const Poco::DateTime last = parseUtc(lastUtcTime);
        // Whole seconds in 64 bits: a jump over decades does not wrap.
        const Poco::Timespan::TimeDiff seconds = (received - last).totalMicroseconds() / Poco::Timespan::SECONDS;
        // The sign gives the direction. From 10:00:00 to 09:53:30 is -390 seconds or -6.5 minutes,
        // logged as moved backward by 6 minutes because the cast drops the fraction.
        const double minutes = static_cast<double>(seconds) / 60.0;
        if (std::fabs(minutes) > CLOCK_JUMP_MINUTES) {
            const std::string description =
                minutes < 0 ? "time moved backward by " + std::to_string(static_cast<long long>(-minutes)) + " minutes"
                            : "time jumped forward by " + std::to_string(static_cast<long long>(minutes)) + " minutes";
            logging::logDebug() << "Time jump detected: " << description;
            // The scheduler gets the wall clock of the configured time zone, not the UTC time
            // received. scheduleSystemExport registers its task with the same kind of reference,
            // and the two have to agree.
            const Poco::DateTime reference = wallClockReference(configuredTimeZone(settingsTarget));
            scheduler->resetTimer(reference);
            logging::logDebug() << "Scheduler reset triggered with timezone-aware time: "
                                << Poco::DateTimeFormatter::format(reference, Poco::DateTimeFormat::ISO8601_FORMAT)
                                << " (UTC time: " << request.timeutc() << ")";
        }
        // Set after the reset on purpose of order: if the reset throws, the old time remains, and
        // a repeated report is measured against it and tries the reset again.
        lastUtcTime = request.timeutc();
        reply->set_successfull(true);
        logging::logTrace() << "SyncDateTimeChange completed successfully";
    } catch (const Poco::Exception& e) {
        // Poco::Exception derives from std::exception, so this handler has to stand first. The
        // reply gets the bare message, while the log also names the kind of exception.
        reply->set_successfull(false);
        reply->mutable_error()->set_text(e.message());
        logging::logError() << "Exception Failed to parse UTC time '" << request.timeutc() << "': " << e.displayText();
    } catch (const std::exception& e) {
        reply->set_successfull(false);
        reply->mutable_error()->set_text(e.what());
        logging::logError() << "Exception Failed to parse UTC time '" << request.timeutc() << "': " << e.what();
    }
}

void DataTransferManager::ResetScheduledTaskTrackFile(proto::korvane::ds::status::RequestStatus* reply) {
    logging::logTrace() << "DataTransferManager::ResetScheduledTaskTrackFile called";
    try {
        // The name has to be the one under which scheduleSystemExport registers its task.
        scheduler->resetTrackFiles(scheduledTaskName);
        reply->set_successfull(true);
        logging::logInformation() << "DataTransferManager::ResetScheduledTaskTrackFile completed successfully";
    } catch (const std::exception& e) {
        reply->set_successfull(false);
        logging::logError() << "DataTransferManager::ResetScheduledTaskTrackFile failed: " << e.what();
    }
}

void DataTransferManager::scheduleSystemExport(ScheduledExportPeers peers) {
    // The first argument counts days, so the export is due once a day.
    const Poco::Timespan interval(1, 0, 0, 0, 0);
    {
        // The inner block releases the mutex before the time zone is looked up and the task is
        // added, so clock reports do not wait for either.
        std::lock_guard<std::mutex> lock(clockMutex);
        settingsTarget = peers.settingsTarget;
    }
    // Copied first because peers is moved into the task below, while the target is still needed
    // for the time reference.
    const std::string target = peers.settingsTarget;
    // AutoPtr takes over the new task without adding a reference. The task is handed a pointer to
    // this manager, so the manager has to outlive it.
    auto entry = std::make_shared<utils::scheduler::ScheduledTaskInfo>(utils::scheduler::ScheduledTaskInfo{
        scheduledTaskName, Poco::AutoPtr<utils::scheduler::ScheduledTask>(new SystemExportScheduledTask(this, std::move(peers))),
        interval});
    scheduler->addTask(entry, wallClockReference(configuredTimeZone(target)));
}

}  // namespace korvane::datatransfer
