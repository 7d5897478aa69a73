#pragma once

#include "datatransfer/DataExporter.h"
#include "datatransfer/DataImporter.h"
#include "datatransfer/ImportApprovals.h"
#include "datatransfer/SystemExportScheduledTask.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_system_service.pb.h"
#include "utils/scheduler/ScheduledTaskHandler.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane::datatransfer {

// The one dispatcher of imports and exports: checks the acting user and the location, then
// runs the first importer or exporter that a registered factory yields, one transfer at a time.
//
// Threads. The gRPC pool calls TransferData and the clock calls from any thread; the scheduler's
// thread runs the daily system export through TransferData as Origin::Internal. The factories
// are added on the start-up thread before the first call. The scheduler is shared with the
// backend's composition root; the checks are copied in and must stay callable while the
// manager lives. Locks: transferMutex serialises the transfers (held for a whole import or
// export); clockMutex guards the last reported time and the settings target; the two are never
// held together.
class DataTransferManager {
public:
    // True when the user may run an operation guarded by the named permission.
    using PermissionCheck = std::function<bool(const std::string& userUuid, const std::string& permission)>;
    // The canonical form of a location inside the storage roots; nothing outside them.
    using LocationCheck = std::function<std::optional<std::string>(const std::string& location)>;
    // Told of each system import refused, with its status and reason (on the transfer's thread).
    using ImportRefusalLog =
        std::function<void(const dt::DataImportRequest& request, StatusType status, const std::string& reason)>;
    // Who started an export: a client (checked) or the backend's own schedule (not checked).
    enum class Origin { Client, Internal };

    DataTransferManager(std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler, PermissionCheck permits,
                        LocationCheck locations);

    // The approvals every import is held to from now on (checked after its user).
    void requireApprovals(ImportApprovalRule rule);
    void logImportRefusals(ImportRefusalLog log);
    void addExporterFactory(std::shared_ptr<IDataExporterFactory> factory);
    void addImporterFactory(std::shared_ptr<IDataImporterFactory> factory);
    void addBufferFactories(std::shared_ptr<IDataExporterFactory> exporter, std::shared_ptr<IDataImporterFactory> importer);

    void TransferData(const dt::DataExportRequest& request, dt::DataTransferResponse* reply,
                      Origin origin = Origin::Client);
    void TransferData(const dt::DataImportRequest& request, dt::DataTransferResponse* reply);
    StatusType runExporter(const dt::DataExportRequest& request);
    // A failed import's own reason, when it gives one, goes into reason.
    // outcomeUnknown: set when the importer cannot tell whether the import goes ahead.
    StatusType runImporter(const dt::DataImportRequest& request, std::string* reason = nullptr,
                           bool* outcomeUnknown = nullptr);

    // A client's report of the UTC time; a jump of more than five minutes re-plans the schedule
    // from the wall-clock time of the configured zone, as at start.
    void SyncDateTimeChange(const proto::korvane::ds::systemservice::DataTimeUTC& request,
                            proto::korvane::ds::status::RequestStatus* reply);
    void ResetScheduledTaskTrackFile(proto::korvane::ds::status::RequestStatus* reply);
    // Registers the daily system export with the scheduler, planned from the wall-clock time
    // of the configured time zone (UTC for a zone the time-zone database does not know).
    void scheduleSystemExport(ScheduledExportPeers peers = {});

    const std::string scheduledTaskName = "SystemDataExportTask";

private:
    StatusType checkUser(const std::string& userUuid, const std::string& permission) const;
    // A refusal's reason goes into reason.
    template <class Request>
    StatusType checkLocation(Request& request, std::string& reason) const;
    StatusType checkImport(dt::DataImportRequest& request, std::string& reason) const;

    std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler;
    std::vector<std::shared_ptr<IDataExporterFactory>> exporterFactories;
    std::vector<std::shared_ptr<IDataImporterFactory>> importerFactories;
    std::mutex transferMutex;
    std::mutex clockMutex;
    std::string lastUtcTime;
    std::string settingsTarget = utils::grpc::backendTarget();  // of the date and time settings
    PermissionCheck permits;
    LocationCheck locations;
    std::optional<ImportApprovalRule> approvals;
    ImportRefusalLog refusalLog;
};

}  // namespace korvane::datatransfer
