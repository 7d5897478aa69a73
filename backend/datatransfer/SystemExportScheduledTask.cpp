#include "datatransfer/SystemExportScheduledTask.h"

#include "clients/ApplicationSettingsServiceClient.h"
#include "datatransfer/DataTransferManager.h"
#include "datatransfer/InstrumentClock.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/OS.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/DateTimeParser.h>
#include <Poco/String.h>

#include <QDateTime>

#include <filesystem>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace korvane::datatransfer {

namespace {

namespace common = proto::korvane::ds::common;
const std::string PREFIX = "SystemExportScheduledTask: ";
const std::string TRACK_FILE_NAME = "systemExportScheduler.track";
const std::string USB_LOCATION = "USB";
const std::string DEVICE_STORAGE_LOCATION = "MTP";

std::string iso(const Poco::DateTime& time) {
    return Poco::DateTimeFormatter::format(time, Poco::DateTimeFormat::ISO8601_FORMAT);
}

Poco::DateTime dateOnly(const Poco::DateTime& time) { return Poco::DateTime(time.year(), time.month(), time.day()); }

std::string dayText(const Poco::DateTime& day) { return Poco::DateTimeFormatter::format(day, "%Y-%m-%d"); }

QDateTime toQt(const Poco::Timestamp& instant) {
    return QDateTime::fromMSecsSinceEpoch(instant.epochMicroseconds() / 1000, Qt::UTC);
}

std::string defaultTrackFilePath() {
    return AppPaths::getProductLocalAppConfigDirectory().toStdString() + "/" + TRACK_FILE_NAME;
}

}  // namespace

SystemExportScheduledTask::SystemExportScheduledTask(DataTransferManager* manager, ScheduledExportPeers peers)
    : ScheduledTask("SystemExportTask"),
      manager(manager),
      peers(std::move(peers)),
      trackFilePath(this->peers.trackFilePath.empty() ? defaultTrackFilePath() : this->peers.trackFilePath) {
    if (!this->peers.zone) this->peers.zone = [target = this->peers.settingsTarget] { return configuredTimeZone(target); };
    logging::logDebug() << PREFIX << "Initialized with track file path:" << trackFilePath;
}

void SystemExportScheduledTask::run() {
    logging::logInformation() << PREFIX << "========== TASK EXECUTION STARTED ==========";
    logging::logInformation() << PREFIX << "Task name:" << getName();
    try {
        if (!canExecute()) {
            logging::logDebug() << PREFIX << "Task execution skipped - conditions not met";
            return;
        }
        const std::string location = resolveDataLocation();
        if (location.empty()) {
            logging::logError() << PREFIX << "Data location is empty, export cannot proceed";
            return;
        }
        logging::logInformation() << PREFIX << "Export data location:" << location;
        dt::DataExportRequest request;
        request.set_datatype(common::kSystem);
        request.set_datascheduletype(common::kNone);
        request.set_useruuid(exportSetting.header().editedbyuseruuid());
        request.set_datalocation(location);
        logging::logDebug() << PREFIX << "Export request prepared:";
        logging::logDebug() << PREFIX << "  - Data type: kSystem";
        logging::logDebug() << PREFIX << "  - User UUID:" << request.useruuid();
        logging::logDebug() << PREFIX << "  - Data location:" << location;
        logging::logInformation() << PREFIX << "Calling ExportData...";
        dt::DataTransferResponse reply;
        manager->TransferData(request, &reply, DataTransferManager::Origin::Internal);
        const bool success = reply.status().successfull();
        logging::logInformation() << PREFIX << "Export completed with status:" << (success ? "SUCCESS" : "FAILED");
        if (!success) {
            if (reply.status().has_error())
                logging::logError() << PREFIX << "Export error:" << reply.status().error().text();
        } else {
            const Poco::DateTime now(peers.clock());
            logging::logInformation() << PREFIX << "Updating last export timestamp...";
            if (writeLastExportDateTime(now))
                logging::logInformation() << PREFIX << "Last export timestamp updated successfully";
            else
                logging::logError() << PREFIX << "Failed to update last export timestamp";
        }
        logging::logInformation() << PREFIX << "========== TASK EXECUTION COMPLETED ==========";
    } catch (const std::exception& e) {
        logging::logError() << PREFIX << "Exception during task execution:" << e.what();
    }
}

bool SystemExportScheduledTask::canExecute() {
    logging::logDebug() << PREFIX << "Checking if task can execute...";
    if (!fetchExportSettings()) {
        logging::logWarning() << PREFIX << "Cannot execute - failed to fetch export settings";
        return false;
    }
    if (exportSetting.export_setting().datascheduletype() == common::kNone) {
        logging::logDebug() << PREFIX << "Export not scheduled (schedule type is kNone)";
        return false;
    }
    if (isExportDue(calculateExpectedExportDate())) {
        logging::logInformation() << PREFIX << "Task CAN execute - export is due";
        return true;
    }
    logging::logDebug() << PREFIX << "Cannot execute - export is not due yet";
    return false;
}

bool SystemExportScheduledTask::fetchExportSettings() {
    logging::logDebug() << PREFIX << "Fetching export settings from database...";
    clients::ApplicationSettingsServiceClient client(peers.settingsTarget);
    proto::korvane::ds::appsettings::DataTransferSettingRequest request;
    request.set_datatype(common::kSystem);
    logging::logDebug() << PREFIX << "Requesting data type: kSystem";
    proto::korvane::ds::appsettings::DataTransferSettingResponse reply;
    if (!client.GetDataExportSettings(request, &reply)) {
        logging::logError() << PREFIX << "gRPC call failed to get export settings";
        return false;
    }
    if (!reply.status().successfull()) {
        logging::logError() << PREFIX << "Failed to get export settings from db. Response status: unsuccessful";
        if (reply.status().has_error()) logging::logError() << PREFIX << "Error message:" << reply.status().error().text();
        return false;
    }
    exportSetting = reply.datatransfer_setting();
    logging::logDebug() << PREFIX << "Export settings fetched successfully";
    logging::logDebug() << PREFIX << "  - Schedule type:" << exportSetting.export_setting().datascheduletype();
    logging::logDebug() << PREFIX << "  - Data location:" << exportSetting.export_setting().datalocation();
    logging::logDebug() << PREFIX << "  - Edited at:" << exportSetting.header().editedatts();
    return true;
}

Poco::Timespan SystemExportScheduledTask::scheduleTypeToTimespan(int type) const {
    logging::logDebug() << PREFIX << "Converting schedule type" << type << "to timespan";
    const struct {
        int type;
        int days;
        const char* line;
    } table[] = {
        {common::kDaily, 1, "Schedule: Daily (1 day)"},         {common::kMonthly, 30, "Schedule: Monthly (30 days)"},
        {common::kQuaterly, 90, "Schedule: Quarterly (90 days)"}, {common::kYearly, 365, "Schedule: Yearly (365 days)"},
        {common::kWeekly, 7, "Schedule: Weekly (7 days)"},
    };
    for (const auto& entry : table) {
        if (entry.type != type) continue;
        logging::logDebug() << PREFIX << entry.line;
        return Poco::Timespan(entry.days, 0, 0, 0, 0);
    }
    logging::logWarning() << PREFIX << "Unknown schedule type:" << type;
    return Poco::Timespan(0);
}

QDate SystemExportScheduledTask::localDay(const Poco::Timestamp& instant) const {
    return toQt(instant).toTimeZone(peers.zone()).date();
}

Poco::DateTime SystemExportScheduledTask::calculateExpectedExportDate() {
    logging::logDebug() << PREFIX << "Calculating expected export date...";
    const Poco::Timespan interval = scheduleTypeToTimespan(exportSetting.export_setting().datascheduletype());
    logging::logDebug() << PREFIX << "Export interval (days):" << static_cast<int>(interval.totalSeconds()) / 86400;
    const QDate today = localDay(peers.clock());
    QDate expected = today;
    if (const auto last = readLastExportDateTime()) {
        logging::logDebug() << PREFIX << "Using last export date as base:" << iso(*last);
        const QDate lastDay = localDay(last->timestamp());
        // A clock set back behind the last export would otherwise hold every export back until
        // it reads that day again.
        if (lastDay > today)
            logging::logWarning() << PREFIX << "Last export lies after the current date, counting from today";
        else
            expected = lastDay.addDays(interval.days());
    } else {
        logging::logDebug() << PREFIX << "No last export date found, need to start from today";
    }
    const Poco::DateTime day(expected.year(), expected.month(), expected.day());
    logging::logInformation() << PREFIX << "Expected export date:" << dayText(day);
    return day;
}

bool SystemExportScheduledTask::isExportDue(const Poco::DateTime& expected) const {
    const Poco::Timestamp now = peers.clock();
    const QDateTime local = toQt(now).toTimeZone(peers.zone());
    logging::logTrace() << PREFIX << "Checking if export is due..." << "  - Current date:"
                        << local.toString(Qt::ISODate).toStdString() << "  - Expected date:" << dayText(expected);
    const QDate today = local.date();
    const bool due = Poco::DateTime(today.year(), today.month(), today.day()) >= dateOnly(expected);
    logging::logDebug() << PREFIX << "Export is" << (due ? "DUE" : "NOT due yet");
    return due;
}

std::optional<Poco::DateTime> SystemExportScheduledTask::readLastExportDateTime() const {
    logging::logDebug() << PREFIX << "Reading last export date/time from:" << trackFilePath;
    std::error_code error;
    if (!std::filesystem::exists(trackFilePath, error)) {
        logging::logDebug() << PREFIX << "Track file does not exist";
        return std::nullopt;
    }
    std::ifstream in(trackFilePath);
    if (!in) {
        logging::logWarning() << PREFIX << "Failed to open track file for reading:" << std::strerror(errno);
        return std::nullopt;
    }
    std::string line;
    std::getline(in, line);
    Poco::trimInPlace(line);
    if (line.empty()) {
        logging::logDebug() << PREFIX << "Track file is empty";
        return std::nullopt;
    }
    logging::logDebug() << PREFIX << "Read date/time string from file:" << line;
    try {
        int zone = 0;
        const Poco::DateTime parsed = Poco::DateTimeParser::parse(Poco::DateTimeFormat::ISO8601_FORMAT, line, zone);
        logging::logDebug() << PREFIX << "Parsed last export date/time:" << iso(parsed);
        return parsed;
    } catch (const Poco::Exception& e) {
        logging::logError() << PREFIX << "Failed to parse date/time from track file:" << e.displayText();
        return std::nullopt;
    }
}

bool SystemExportScheduledTask::writeLastExportDateTime(const Poco::DateTime& time) const {
    logging::logDebug() << PREFIX << "Writing last export date/time to:" << trackFilePath;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(trackFilePath).parent_path(), error);
    std::ofstream out(trackFilePath, std::ios::trunc);
    if (!out) {
        logging::logError() << PREFIX << "Failed to open track file for writing:" << std::strerror(errno);
        return false;
    }
    const std::string text = iso(time);
    out << text;
    out.close();
    if (!out) return false;
    logging::logDebug() << PREFIX << "Written date/time to track file:" << text;
    return true;
}

void SystemExportScheduledTask::resetTrackFile() {
    logging::logInformation() << PREFIX << "Resetting track file:" << trackFilePath;
    OS::remove_file_if_exists(trackFilePath);
}

std::string SystemExportScheduledTask::resolveDataLocation() const {
    const std::string& location = exportSetting.export_setting().datalocation();
    if (location.empty()) {
        logging::logWarning() << PREFIX << "Configured data location is empty";
        return {};
    }
    logging::logDebug() << PREFIX << "Resolving data location for:" << location;
    std::string result;
    if (location == USB_LOCATION) {
        clients::SystemServiceClient system(peers.systemTarget);
        proto::korvane::ds::common::FsPathsResponse reply;
        if (!system.GetAttachedUsbStorageDeviceMountPaths(&reply)) {
            logging::logError() << PREFIX << "gRPC call failed to get USB storage paths";
            return {};
        }
        if (!reply.status().successfull()) {
            logging::logError() << PREFIX << "Failed to get USB storage paths from service";
            return {};
        }
        for (const auto& path : reply.paths())
            if (!path.path().empty()) {
                result = path.path();
                break;
            }
    } else if (location == DEVICE_STORAGE_LOCATION) {
        result = AppPaths::getExportStoragePath().toStdString();
    } else {
        clients::SystemServiceClient system(peers.systemTarget);
        proto::korvane::system::ns::ListReply reply;
        if (!system.GetNetworkStorageList(&reply)) {
            logging::logError() << PREFIX << "gRPC call failed to get network storage list";
            return {};
        }
        for (const auto& share : reply.netowrkstorageinfo())
            if (share.config().connectionname() == location) {
                result = share.mountpath();
                logging::logDebug() << PREFIX << "Found matching network storage:" << location
                                    << " with mount path:" << result;
                break;
            }
    }
    logging::logDebug() << PREFIX << "Resolved data location:" << result;
    return result;
}

}  // namespace korvane::datatransfer
