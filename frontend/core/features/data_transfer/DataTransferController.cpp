/*
 * Carries out data imports and exports against the backend without blocking the interface. A start
 * copies everything the transfer needs into a Job, runs it on a pool thread and hands the future
 * to a watcher, whose finished signal brings the result back to the controller's own thread. One
 * flag admits a single transfer at a time, and the reason text of a failed import passes from
 * worker to interface under a mutex. Saving the schedule and passing on a clock change are direct
 * calls on the caller's thread.
 */
#include "frontend/core/features/data_transfer/DataTransferController.h"
#include "utils/DateTimeUtils.h"

#include "clients/IApplicationSettingsServiceClient.h"
#include "constants/ScheduledExport.h"
#include "frontend/clients/DataTransferServiceClient.h"
#include "frontend/core/features/data_transfer/LogExport.h"
#include "frontend/core/features/data_transfer/SystemImportExport.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/ImportRefusalText.h"
#include "frontend/core/services/RefusalReason.h"
#include "logging/Logger.h"

#include <QDateTime>
#include <QTime>
#include <QtConcurrent>

#include <exception>

namespace common = proto::korvane::ds::common;
namespace dt = proto::korvane::ds::datatransfer;
namespace audit = proto::korvane::ds::audittrail;
using Result = CoreEnums::DataImportExportResult;
using namespace korvane::logging;

namespace {

// The entries are stored in English whatever the interface's language; the audit trail shows
// them translated.
const std::string kAuditItem = "Data Import/Export";
const std::string kOverwriteKey = "User confirmed overwrite?";

// Every type other than system, buffer and method is recorded as a log transfer. For example,
// kBuffer with import false gives kBufferDataExported.
audit::EventType auditEvent(common::DataType type, bool import) {
    switch (type) {
        case common::kSystem: return import ? audit::kSystemDataImported : audit::kSystemDataExported;
        case common::kBuffer: return import ? audit::kBufferDataImported : audit::kBufferDataExported;
        case common::kMethod: return import ? audit::kMethodDataImported : audit::kMethodDataExported;
        default: return import ? audit::kLogDataImported : audit::kLogDataExported;
    }
}

// The result of a reply: a call that did not reach the backend, or a reply that is not successful
// without naming its failure, is an unknown error; success becomes the import or export value.
Result resultOf(bool reached, const dt::DataTransferResponse& reply, Result success) {
    if (!reached) return CoreEnums::UnknownError;
    const int type = reply.statustype();
    if (!reply.status().successfull()) {
        // The cast relies on the result enumeration using the same numbers as the backend's status
        // types between kNoError and kUnknownError. The range check keeps any other number from
        // becoming a result value.
        if (type > common::kNoError && type <= common::kUnknownError) return static_cast<Result>(type);
        return CoreEnums::UnknownError;
    }
    // Success needs both a successful status and kNoError; a failure type in an otherwise
    // successful reply is still returned as that failure.
    if (type == common::kNoError) return success;
    if (type > common::kNoError && type <= common::kUnknownError) return static_cast<Result>(type);
    return CoreEnums::UnknownError;
}

// What the result's own message does not say of a failed import: a text of the file that the
// backend will not store (a name over the name cap, a text holding a NUL), the backend's reason
// or its status's general text in the interface's language, or else the backend's own reason.
QString importReason(bool reached, const dt::DataTransferResponse& reply) {
    // An empty text means there is nothing to add, and finishedMessage then shows the result's
    // message alone.
    if (!reached || reply.status().successfull() || reply.status().error().text().empty()) return {};
    const std::string& text = reply.status().error().text();
    const std::string nul = "\" holds a NUL character";
    // Matches a text that starts with the field prefix and ends with the NUL phrase, whatever
    // field name stands between. The size test comes before compare because the subtraction would
    // wrap round on a shorter text. With the field name "Name" the text has 12 + 4 + 23 = 39
    // characters, so the ending is compared from position 39 - 23 = 16, the closing quote.
    if (text.rfind("Text field \"", 0) == 0 && text.size() > nul.size() &&
        text.compare(text.size() - nul.size(), nul.size(), nul) == 0)
        return DataTransferController::tr("T_A_text_of_the_file_holds_a_NUL_character_",
                                          "A text of the file holds a NUL character.");
    if (const QString known = korvane::frontend::importRefusalText(text); !known.isEmpty()) return known;
    // Translated where it is a known reason; the backend's own text otherwise.
    return korvane::frontend::refusalReason(reply.status());
}

}  // namespace

DataTransferController::DataTransferController(QObject* parent, SessionManagerController* sessionManager,
                                               std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                               StorageLocationSelectorController* locationPicker,
                                               UserMangementController* userManagement,
                                               std::shared_ptr<IDataTransferServiceClient> dataTransferClient,
                                               std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient)
    : BaseController("DataTransferController", parent, std::move(auditTrailClient)),
      m_transferClient(std::move(dataTransferClient)),
      m_settingsClient(std::move(settingsClient)),
      m_sessionManager(sessionManager),
      m_locationPicker(locationPicker),
      m_userManagement(userManagement),
      m_systemHandler(new SystemImportExport(parent)),
      m_logHandler(new LogExport(parent)) {
    // Registered under its qualified name so that the result can travel as an argument of queued
    // signals.
    qRegisterMetaType<CoreEnums::DataImportExportResult>("CoreEnums::DataImportExportResult");
    // Connected once, before any future is set, so that even a job that ends at once is announced.
    // The watcher lives in the controller's thread, so the slot runs there and not on the worker.
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &DataTransferController::onTransferFinished);
}

DataTransferController::~DataTransferController() {
    // The order matters: disconnecting first keeps a late finish from calling into a
    // half-destroyed controller, and the wait is needed because the running job holds this pointer
    // and uses its clients and mutex.
    m_watcher.disconnect(this);
    m_transfer.waitForFinished();
    delete m_systemHandler;
    delete m_logHandler;
}

// Defined here because the conversion to DataImportExport needs the complete handler classes,
// which the header only declares.
DataImportExport* DataTransferController::systemImportExport() const { return m_systemHandler; }
DataImportExport* DataTransferController::logExport() const { return m_logHandler; }

bool DataTransferController::fetchBackendData(bool) { return true; }

// The gate of both importData and exportData. The flag is asked rather than the future, because a
// worker may be done while its finished signal is still waiting; a new future set in that gap
// would replace the unannounced result.
bool DataTransferController::startable(DataImportExport* handler) {
    if (!handler) {
        logWarning() << "DataTransferController: no handler given, nothing started";
        return false;
    }
    // Running until its result is announced, so that no result goes unannounced.
    if (m_transferActive) {
        logWarning() << "DataTransferController: a transfer is still running, the new one is refused";
        return false;
    }
    return true;
}

// Called before the worker starts, so that the worker reads plain copies and never touches the
// handler or the user management, which the interface may change meanwhile.
DataTransferController::Job DataTransferController::jobFor(DataImportExport* handler) {
    Job job;
    job.dataType = handler->dataType();
    job.location = handler->datalocation().toStdString();
    job.exportIds = handler->selectedExportIds();
    if (m_userManagement) {
        job.userUuid = m_userManagement->currentUserUuid().toStdString();
        // Without a user pair the job still runs, but writeAudit leaves it out of the audit trail.
        job.auditEnabled = m_userManagement->currentUserUuidPair(job.userPair);
    }
    return job;
}

void DataTransferController::importData(DataImportExport* handler, bool overrideDuplicates,
                                        const QStringList& approverUuids) {
    if (!startable(handler)) return;
    emit showBusyIndicator(tr("T_Please_wait_Import_in_progress", "Please wait. Import in progress"));
    Job job = jobFor(handler);
    job.approverUuids = approverUuids;
    m_transferActive = true;
    // The job is captured by value, since the local one is gone as soon as this method returns
    // while the worker may not have started yet.
    m_transfer = QtConcurrent::run([this, job, overrideDuplicates] { return performImport(job, overrideDuplicates); });
    m_watcher.setFuture(m_transfer);
}

void DataTransferController::exportData(DataImportExport* handler) {
    if (!startable(handler)) return;
    emit showBusyIndicator(tr("T_Please_wait_Export_in_progress", "Please wait. Export in progress"));
    const Job job = jobFor(handler);
    m_transferActive = true;
    m_transfer = QtConcurrent::run([this, job] { return performExport(job); });
    m_watcher.setFuture(m_transfer);
}

// Runs on a pool thread. Exceptions are caught here and become UnknownError; one that left the
// worker would be thrown again in onTransferFinished when it asks for the result.
Result DataTransferController::performImport(const Job& job, bool overrideDuplicates) {
    try {
        logTrace() << "DataTransferController::performImport called for handler: " << static_cast<int>(job.dataType)
                   << " with data location: " << job.location
                   << ", overrideDuplicates: " << (overrideDuplicates ? "true" : "false");
        dt::DataImportRequest request;
        request.set_datatype(job.dataType);
        request.set_datalocation(job.location);
        request.set_useruuid(job.userUuid);
        request.set_overrideduplicates(overrideDuplicates);
        for (const QString& approver : job.approverUuids) request.add_approveruuids(approver.toStdString());
        dt::DataTransferResponse reply;
        {
            std::lock_guard<std::mutex> lock(m_reasonMutex);
            // Cleared before the call, so that a call that throws does not leave the reason of an
            // earlier import for finishedMessage. The lock is released again before the backend is
            // called, so the interface never waits on it for the length of a transfer.
            m_lastReason.clear();
        }
        // A missing client counts as a backend that was not reached, which resultOf turns into
        // UnknownError.
        const bool reached = m_transferClient && m_transferClient->ImportData(request, &reply);
        {
            std::lock_guard<std::mutex> lock(m_reasonMutex);
            m_lastReason = importReason(reached, reply);
        }
        // A system import's entry is the backend's: it writes a refusal where it refuses, and the
        // restore writes the import once it took place.
        if (reached && reply.status().successfull() && job.dataType != common::kSystem) {
            std::map<std::string, std::string> details;
            // The detail is present only when duplicates were to be overwritten; its absence means
            // they were not.
            if (overrideDuplicates) details.emplace(kOverwriteKey, "1");
            writeAudit(job, true, reply.statustype(), details);
        }
        logInformation() << "DataTransferController::performImport response status type: "
                         << static_cast<int>(reply.statustype());
        return resultOf(reached, reply, CoreEnums::ImportSuccessful);
    } catch (const std::exception& error) {
        logError() << "DataTransferController::performImport failed: " << error.what();
    } catch (...) {
        logError() << "DataTransferController::performImport failed";
    }
    return CoreEnums::UnknownError;
}

Result DataTransferController::performExport(const Job& job) {
    try {
        logTrace() << "DataTransferController::performExport called for handler: " << static_cast<int>(job.dataType)
                   << " with data location: " << job.location;
        dt::DataExportRequest request;
        request.set_datatype(job.dataType);
        request.set_datalocation(job.location);
        request.set_useruuid(job.userUuid);
        auto* list = request.mutable_exportlist();
        for (const QString& id : job.exportIds) list->add_uuids(id.toStdString());
        // This export takes place now, so the interval chosen in the handler is not sent; only
        // saveConfig stores it.
        request.set_datascheduletype(common::kNone);
        dt::DataTransferResponse reply;
        {
            std::lock_guard<std::mutex> lock(m_reasonMutex);
            // An export clears the reason but never sets one, so the reason of an earlier import
            // cannot turn up under an export's message.
            m_lastReason.clear();
        }
        const bool reached = m_transferClient && m_transferClient->ExportData(request, &reply);
        // Unlike in performImport, a system export gets its entry here too.
        if (reached && reply.status().successfull()) writeAudit(job, false, reply.statustype(), {});
        logInformation() << "DataTransferController::performExport response status type: "
                         << static_cast<int>(reply.statustype());
        return resultOf(reached, reply, CoreEnums::ExportSuccessul);
    } catch (const std::exception& error) {
        logError() << "DataTransferController::performExport failed: " << error.what();
    } catch (...) {
        logError() << "DataTransferController::performExport failed";
    }
    return CoreEnums::UnknownError;
}

// Called on the worker thread with the Job's own copies. The status type is stored as its decimal
// number in text form.
void DataTransferController::writeAudit(const Job& job, bool import, int statusType,
                                        const std::map<std::string, std::string>& details) {
    if (!job.auditEnabled) return;
    logAuditTrail(job.userPair, job.userPair, auditEvent(job.dataType, import), kAuditItem, details,
                  std::to_string(statusType), {});
}

void DataTransferController::onTransferFinished() {
    // Cleared before the signals go out, so that a slot answering importExportFinished can start
    // the next transfer at once, for instance an import repeated with overrideDuplicates set.
    m_transferActive = false;
    emit closeBusyIndicator();
    // The future is finished by now, so result() returns without waiting. The value is taken
    // before the signal is sent, so a slot that starts another transfer cannot change it.
    emit importExportFinished(m_transfer.result());
}

bool DataTransferController::saveConfig(DataImportExport* handler) {
    if (!handler || handler->datalocation().isEmpty() || !m_settingsClient) return false;
    proto::korvane::ds::appsettings::DataTransferSettingRequest request;
    // The schedule exists for the system export alone, so the type is fixed and not taken from the
    // handler.
    request.set_datatype(common::kSystem);
    proto::korvane::ds::appsettings::DataTransferSettingResponse current;
    m_settingsClient->GetDataExportSettings(request, &current);

    // Starts from the setting the backend returned, so that fields not set below are sent back as
    // they came.
    proto::korvane::ds::appsettings::DataTransferSetting setting = current.datatransfer_setting();
    setting.mutable_header()->set_createdbyuseruuid(m_userManagement ? m_userManagement->currentUserUuid().toStdString()
                                                                      : std::string());
    auto* exportSetting = setting.mutable_export_setting();
    exportSetting->set_datalocation(handler->datalocation().toStdString());
    exportSetting->set_datascheduletype(handler->selectedScheduleType());

    proto::korvane::ds::status::RequestStatus stored;
    // Two different failures end in false: a call that did not get through returns here, while a
    // refusal by the backend shows in the stored status below.
    if (!m_settingsClient->UpdateDataExportSettings(setting, &stored)) return false;
    if (stored.successfull()) {
        proto::korvane::ds::status::RequestStatus reset;
        // Tried only once the new schedule is stored. A failure here is logged but does not change
        // the return value, because the setting itself has been saved.
        if (!m_transferClient || !m_transferClient->ResetScheduledTaskTrackFile(&reset) || !reset.successfull())
            logWarning() << "DataTransferController::saveConfig: Failed to reset scheduled task track file";
    }
    return stored.successfull();
}

QString DataTransferController::getErrorMessage(CoreEnums::DataImportExportResult result) const {
    switch (result) {
        case CoreEnums::NoError: return tr("T_successful", "Successful");
        case CoreEnums::NoUserPermission: return tr("T_Permission_denied", "Permission denied.");
        case CoreEnums::NoFileLocaionAccess: return tr("T_Invalid_location", "Invalid location.");
        case CoreEnums::InvalidFile: return tr("T_Invalid_file", "Invalid file.");
        case CoreEnums::InvalidFileContent: return tr("T_Invalid_file_content.", "Invalid file content.");
        case CoreEnums::FileTampered: return tr("T_File_is_tampered_", "File is tampered.");
        case CoreEnums::DuplicateRecord:
            return tr("T_Bufferset_Buffer_exists_with_same_name", "Bufferset/Buffer exists with same name.");
        case CoreEnums::Unsupported: return tr("T_Unsupported", "Unsupported");
        case CoreEnums::InvalidRequest: return tr("T_InvalidRequest", "InvalidRequest");
        case CoreEnums::ImportSuccessful: return tr("T_Import_successful", "Import successful");
        case CoreEnums::ExportSuccessul: return tr("T_Export_successful", "Export successful");
        // Takes in UnknownError and any value without a text of its own.
        default: return tr("T_Unknown_error_occurred_", "Unknown error occurred.");
    }
}

// Reads the interval selected in the handler at the time of the call, not the setting held by the
// backend, so the text fits the stored schedule only while the selection is unchanged since
// saveConfig. A null handler counts as not scheduled.
QString DataTransferController::scheduledMessage(DataImportExport* handler) const {
    const common::DataScheduleType type = handler ? handler->selectedScheduleType() : common::kNone;
    const QString at = QTime(korvane::constants::SCHEDULED_EXPORT_LAUNCH_HOUR, 0).toString(QStringLiteral("hh:mm"));
    int days = 0;
    switch (type) {
        case common::kDaily:
            return tr("T_System_backup_scheduled_every_day_at_VAR1", "System Backup scheduled: every day at %1.").arg(at);
        // Intervals are counted in fixed days, not calendar months or years: 30 for a month, 90
        // for a quarter, 365 for a year.
        case common::kWeekly: days = 7; break;
        case common::kMonthly: days = 30; break;
        case common::kQuaterly: days = 90; break;
        case common::kYearly: days = 365; break;
        default: return tr("T_System_backup_is_not_scheduled", "System Backup is not scheduled.");
    }
    // The first arg fills both places of %1 and the second fills %2. A weekly schedule with a
    // launch hour of 2 reads "next at 02:00, then every 7 days at 02:00".
    return tr("T_System_backup_scheduled_next_at_VAR1_then_every_VAR2_days",
              "System Backup scheduled: next at %1, then every %2 days at %1.")
        .arg(at)
        .arg(days);
}

QString DataTransferController::finishedMessage(CoreEnums::DataImportExportResult result) const {
    const QString message = getErrorMessage(result);
    // The worker writes the reason under the same mutex. It belongs to the latest transfer, so the
    // result passed in should be the one just announced; the next start clears the reason.
    std::lock_guard<std::mutex> lock(m_reasonMutex);
    return m_lastReason.isEmpty() ? message : message + QLatin1Char('\n') + m_lastReason;
}

QString DataTransferController::backendUtcText(const QString& iso) {
    // A text without an offset is already UTC, as every exchanged time is.
    const QDateTime time = korvane::utils::storedTimeInstant(iso.trimmed());
    // The empty text is the sign of an unreadable time, and syncDateTimeChange sends nothing when
    // it gets one.
    if (!time.isValid()) return {};
    return time.toString("yyyy-MM-dd hh:mm:ss");
}

// The text is checked before the client, so an unreadable time is logged even when there is no
// client to send it to.
void DataTransferController::syncDateTimeChange(QString currentDateTimeUtc) {
    const QString utc = backendUtcText(currentDateTimeUtc);
    if (utc.isEmpty()) {
        logWarning() << "DataTransferController::syncDateTimeChange: not a date and time: " << currentDateTimeUtc.toStdString();
        return;
    }
    if (!m_transferClient) return;
    proto::korvane::ds::systemservice::DataTimeUTC request;
    request.set_timeutc(utc.toStdString());
    proto::korvane::ds::status::RequestStatus reply;
    m_transferClient->SyncDateTimeChange(request, &reply);
}

void DataTransferController::onLanguageChanged() {
    m_systemHandler->onLanguageChanged();
    m_logHandler->loadData();
}
