#pragma once

#include "utils/grpc/ClientChannel.h"
#include "clients/SystemServiceClient.h"
#include "korvane_datastructures_applicationsettings.pb.h"
#include "utils/scheduler/ScheduledTask.h"

#include <Poco/DateTime.h>
#include <Poco/Timespan.h>
#include <Poco/Timestamp.h>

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
};

// The daily launch of the system export: exports when the data-export settings of kSystem
// say one is due since the last successful scheduled export, whose UTC time the track file
// holds, into the directory the configured location ("USB", "MTP" or a share's name) names.
class SystemExportScheduledTask : public utils::scheduler::ScheduledTask {
public:
    SystemExportScheduledTask(DataTransferManager* manager, ScheduledExportPeers peers = {});

    bool canExecute() override;
    void resetTrackFile() override;
    void run() override;
    virtual bool fetchExportSettings();

    Poco::Timespan scheduleTypeToTimespan(int type) const;
    Poco::DateTime calculateExpectedExportDate();
    bool isExportDue(const Poco::DateTime& expected) const;
    std::optional<Poco::DateTime> readLastExportDateTime() const;
    bool writeLastExportDateTime(const Poco::DateTime& time) const;
    std::string resolveDataLocation() const;

    const std::string& getTrackFilePath() const { return trackFilePath; }

private:
    DataTransferManager* manager;
    ScheduledExportPeers peers;
    std::string trackFilePath;
    proto::korvane::ds::appsettings::DataTransferSetting exportSetting;
};

}  // namespace korvane::datatransfer
