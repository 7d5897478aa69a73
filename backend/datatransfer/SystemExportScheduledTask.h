#pragma once

#include "utils/grpc/ClientChannel.h"
#include "clients/SystemServiceClient.h"
#include "korvane_datastructures_applicationsettings.pb.h"
#include "utils/scheduler/ScheduledTask.h"

#include <Poco/DateTime.h>
#include <Poco/Timespan.h>
#include <Poco/Timestamp.h>

#include <QDate>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <string>

namespace korvane::datatransfer {

class DataTransferManager;

// Where the scheduled export finds its peers and keeps its record; the defaults are the
// instrument's, tests point them elsewhere.
struct ScheduledExportPeers {
    std::string settingsTarget = utils::grpc::backendTarget();
    std::string systemTarget = utils::grpc::systemServiceTarget();
    std::string trackFilePath;  // empty: systemExportScheduler.track in the local configuration directory
    std::function<Poco::Timestamp()> clock = [] { return Poco::Timestamp(); };
    // The zone of the instrument's clock; empty: as the date and time settings at settingsTarget say.
    std::function<QTimeZone()> zone;
};

// The daily launch of the system export: exports when the data-export settings of kSystem
// say one is due since the last successful scheduled export, whose UTC time the track file
// holds, into the directory the configured location ("USB", "MTP" or a share's name) names.
// Due is counted in calendar days of the instrument's clock, as the launches are planned: the
// schedule's days after the local day of the last export, so that no local day gets two.
class SystemExportScheduledTask : public utils::scheduler::ScheduledTask {
public:
    SystemExportScheduledTask(DataTransferManager* manager, ScheduledExportPeers peers = {});

    bool canExecute() override;
    void resetTrackFile() override;
    void run() override;
    virtual bool fetchExportSettings();

    Poco::Timespan scheduleTypeToTimespan(int type) const;
    // The first local calendar day (at 00:00) on which an export is due.
    Poco::DateTime calculateExpectedExportDate();
    bool isExportDue(const Poco::DateTime& expected) const;
    std::optional<Poco::DateTime> readLastExportDateTime() const;
    bool writeLastExportDateTime(const Poco::DateTime& time) const;
    std::string resolveDataLocation() const;

    const std::string& getTrackFilePath() const { return trackFilePath; }

private:
    QDate localDay(const Poco::Timestamp& instant) const;

    DataTransferManager* manager;
    ScheduledExportPeers peers;
    std::string trackFilePath;
    proto::korvane::ds::appsettings::DataTransferSetting exportSetting;
};

}  // namespace korvane::datatransfer
