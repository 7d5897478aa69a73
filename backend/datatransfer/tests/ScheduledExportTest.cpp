// The scheduled system export with a clock the test sets: the settings served by a stand-in
// on a loopback channel, USB drives and shares by korvane-sysgov-sim, the export recorded.
#include <gtest/gtest.h>

#include "SysgovSim.h"
#include "datatransfer/DataTransferManager.h"
#include "grpcserver/GrpcHost.h"
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "utils/AppPaths.h"
#include "utils/scheduler/LaunchTime.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeParser.h>
#include <google/protobuf/util/json_util.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>

using namespace korvane;
using namespace korvane::datatransfer;
namespace fs = std::filesystem;
namespace app = proto::korvane::ds::appsettings;

namespace {

const std::string EDITOR = "{33333333-0000-4000-a000-000000000003}";

// Serves the settings over a real gRPC channel. Handlers run on the server's threads while the
// test changes values, so each access to setting and zone takes the mutex.
class ExportSettingsService final : public grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service {
public:
    grpc::Status GetDataExportSettings(grpc::ServerContext*, const app::DataTransferSettingRequest*,
                                       app::DataTransferSettingResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        *reply->mutable_datatransfer_setting() = setting;
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status GetDateTimeSettings(grpc::ServerContext*, const google::protobuf::Empty*,
                                     app::DateTimeSettingsResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        reply->mutable_datetimesettings()->set_timezone(zone);
        reply->mutable_datetimesettings()->set_daylightsavingtime(true);
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    void setZone(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex);
        zone = id;
    }
    // The schedule is a plain int cast to the enum, which lets a test send a number the enum does
    // not name, such as the 6 of the unknown type case. Other fields keep what an earlier call
    // set.
    void set(int schedule, const std::string& location) {
        std::lock_guard<std::mutex> lock(mutex);
        setting.mutable_header()->set_editedbyuseruuid(EDITOR);
        setting.mutable_export_setting()->set_datascheduletype(static_cast<proto::korvane::ds::common::DataScheduleType>(schedule));
        setting.mutable_export_setting()->set_datalocation(location);
    }

private:
    std::mutex mutex;
    app::DataTransferSetting setting;
    // Tests that do not call setZone run with this name, which is no valid time zone.
    std::string zone = "Nowhere/Unknown";
};

// Records every export it is asked for and answers with a set status.
struct RecordingFactory : IDataExporterFactory {
    // Every step answers with the one status handed over at creation, so a test decides the
    // outcome through the factory's result before the launch.
    struct Exporter : IDataExporter {
        explicit Exporter(StatusType result) : result(result) {}
        StatusType exportData() override { return result; }
        StatusType validateRequest() override { return result; }
        StatusType generateExportData() override { return result; }
        StatusType createExportDataFile() override { return result; }
        StatusType result;
    };
    // The request is recorded first, then the clock is moved by during, and only then does the
    // exporter exist. An export thus counts as asked for even when its result is a failure.
    std::unique_ptr<IDataExporter> createExporter(const dt::DataExportRequest& request) override {
        requests.push_back(request);
        // An empty std::function throws when called, and most tests leave it unset.
        if (during) during();
        return std::make_unique<Exporter>(result);
    }
    bool supportsDataType(common::DataType type) const override { return type == common::kSystem; }
    std::vector<dt::DataExportRequest> requests;
    StatusType result = common::kNoError;
    std::function<void()> during;  // the time the export takes
};

// The parser hands back the zone offset separately and it is not applied here, so the texts passed
// in end in Z.
Poco::Timestamp at(const std::string& iso) {
    int zone = 0;
    return Poco::DateTimeParser::parse(Poco::DateTimeFormat::ISO8601_FORMAT, iso, zone).timestamp();
}

class ScheduledExport : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.filePath("usb").toStdString());
        sim::sysgov::SysgovOptions options;
        // Port 0 lets the system choose a free port, so test runs do not collide; the real
        // addresses are read from the servers once they have started.
        options.listen = "127.0.0.1:0";
        options.usbRoot = dir.filePath("usb").toStdString();
        // The file does not exist yet at this point; writeShares creates it in the test that needs
        // shares.
        options.sharesFile = dir.filePath("shares.json").toStdString();
        system = std::make_unique<sim::sysgov::SysgovSim>(options);
        ASSERT_TRUE(system->start());
        settingsHost = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Settings stand-in"});
        // The service is added before initialize, as a gRPC server takes its services before it
        // starts.
        settingsHost->addService(settings);
        ASSERT_TRUE(settingsHost->initialize());
        scheduler = std::make_shared<utils::scheduler::ScheduledTaskHandler>(2);
        manager = std::make_shared<DataTransferManager>(
            scheduler, [](const std::string&, const std::string&) { return false; },
            [](const std::string& location) { return std::optional<std::string>(location); });
        manager->addExporterFactory(factory);
        peers.settingsTarget = settingsHost->address();
        peers.systemTarget = system->target();
        peers.trackFilePath = dir.filePath("config/systemExportScheduler.track").toStdString();
        // The clock reads the fixture's now at each call, so a test moves time simply by assigning
        // to it, even after the task is made.
        peers.clock = [this] { return now; };
        // The task is not handed to the scheduler here; tests call canExecute and run on it
        // directly, in their own thread. The AutoPtr takes over the reference that new created.
        task = new SystemExportScheduledTask(manager.get(), peers);
    }
    void TearDown() override {
        // Scheduled work stops before the settings server goes away, so no launch is left asking a
        // closed channel.
        scheduler->stop();
        settingsHost->uninitialize();
    }
    // A missing file reads as an empty string, which lets a test compare "no record" without
    // checking for the file first.
    std::string track() const {
        std::ifstream in(peers.trackFilePath);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The config folder is not part of the set-up, so it is made here. The stream is a temporary
    // and closes at the end of the statement, so the text is in the file before the task reads it.
    void writeTrack(const std::string& text) const {
        fs::create_directories(fs::path(peers.trackFilePath).parent_path());
        std::ofstream(peers.trackFilePath) << text;
    }
    // Writes the shares as the JSON form of a ListReply. Order and duplicate names are kept, which
    // the test of two shares with one name relies on.
    void writeShares(const std::vector<std::pair<std::string, std::string>>& shares) const {
        proto::korvane::system::ns::ListReply list;
        for (const auto& [name, mount] : shares) {
            auto* share = list.add_netowrkstorageinfo();
            share->set_mountpath(mount);
            share->mutable_config()->set_connectionname(name);
        }
        std::string json;
        google::protobuf::util::MessageToJsonString(list, &json);
        std::ofstream(dir.filePath("shares.json").toStdString()) << json;
    }

    QTemporaryDir dir;
    std::unique_ptr<sim::sysgov::SysgovSim> system;
    std::shared_ptr<ExportSettingsService> settings = std::make_shared<ExportSettingsService>();
    std::shared_ptr<grpcserver::GrpcHost> settingsHost;
    std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler;
    std::shared_ptr<RecordingFactory> factory = std::make_shared<RecordingFactory>();
    std::shared_ptr<DataTransferManager> manager;
    ScheduledExportPeers peers;
    Poco::Timestamp now = at("2024-05-08T02:00:07Z");
    // Declared last and so destroyed first: the task holds a plain pointer to the manager, which
    // must still exist then.
    Poco::AutoPtr<SystemExportScheduledTask> task;
};

// The instrument in Europe/Berlin: the export launches at 02:00 of local time, planned at start
// and planned again after a clock change by the same rule.
TEST_F(ScheduledExport, AClockChangeKeepsTheLaunchAtTheLocalLaunchHour) {
    const char* const previous = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer hold it once setenv has
    // replaced the variable.
    const std::string kept = previous ? previous : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    settings->setZone("Europe/Berlin");
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));

    const QDateTime localNow = QDateTime::currentDateTimeUtc().toTimeZone(berlin);
    QDateTime launch(localNow.date(), QTime(2, 0), berlin);
    // If 02:00 has already passed today, the next launch is tomorrow's. The date is built anew
    // instead of adding 24 hours, so it stays at 02:00 local time across a daylight-saving change.
    if (launch < localNow) launch = QDateTime(localNow.date().addDays(1), QTime(2, 0), berlin);
    const QDateTime utc = launch.toUTC();
    // The log gives the launch in UTC. 02:00 in Berlin is 01:00 UTC in winter, so "Hour:1", and
    // 00:00 UTC in summer, so "Hour:0".
    const std::string expected = "Day:" + std::to_string(utc.date().day()) + " Hour:" +
                                 std::to_string(utc.time().hour()) + " Minute:0";

    // A clock set two hours back, then set right again: each report is a jump, and the second
    // one reports the very time the clock now shows.
    const auto report = [this](int secondsFromNow) {
        proto::korvane::ds::systemservice::DataTimeUTC changed;
        changed.set_timeutc(QDateTime::currentDateTimeUtc().addSecs(secondsFromNow).toString("yyyy-MM-dd HH:mm:ss")
                                .toStdString());
        proto::korvane::ds::status::RequestStatus reply;
        manager->SyncDateTimeChange(changed, &reply);
        return reply.successfull();
    };
    // The planned launches and the jumps are read from the log on stderr, so capturing starts
    // before the first planning.
    testing::internal::CaptureStderr();
    manager->scheduleSystemExport(peers);
    const bool backward = report(-7200);
    const bool forward = report(0);
    const std::string log = testing::internal::GetCapturedStderr();
    // The scheduler stops and the zone is put back before the checks, so a failed one does not
    // leave Berlin time to later tests.
    scheduler->stop();
    if (previous) ::setenv("TZ", kept.c_str(), 1); else ::unsetenv("TZ");
    ::tzset();

    EXPECT_TRUE(backward && forward);
    EXPECT_NE(log.find("Time jump detected: time moved backward by "), std::string::npos) << log;
    EXPECT_NE(log.find("Time jump detected: time jumped forward by "), std::string::npos) << log;
    std::vector<std::string> planned;
    const std::regex line("schedule launch for Task SystemDataExportTask at (Day:[0-9]+ Hour:[0-9]+ Minute:[0-9]+)");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) planned.push_back((*it)[1]);
    // Three equal entries mean that neither jump moved the launch: one from the start, one from
    // the step of 7200 seconds back and one from the return.
    EXPECT_EQ(planned, (std::vector<std::string>{expected, expected, expected}))
        << "at start, then after each clock change";
}

TEST_F(ScheduledExport, AWeeklyExportIsDueOnTheSeventhCalendarDayAfterTheLast) {
    settings->set(proto::korvane::ds::common::kWeekly, "MTP");
    writeTrack("2024-05-01T02:00:05Z");
    for (int day = 2; day <= 8; ++day) {
        // At 01:00 on the 8th only 6 days, 22 hours, 59 minutes and 55 seconds have passed since
        // the record of the 1st at 02:00:05. The export is due all the same, because calendar days
        // count and not spans of 24 hours.
        now = at("2024-05-0" + std::to_string(day) + "T01:00:00Z");
        EXPECT_EQ(task->canExecute(), day == 8) << "day " << day;
    }
}

TEST_F(ScheduledExport, ALaunchExportsToTheResolvedLocationAndRecordsItsTime) {
    const std::string drive = dir.filePath("usb/stick").toStdString();
    const struct {
        std::string name;
        int schedule;
        std::string location;
        bool withDrive;
        // Without a value there is no track file at all, as before the first export.
        std::optional<std::string> trackBefore;
        StatusType result;
        // Without a value the launch must not ask for an export. Otherwise this is the location
        // after resolving: the drive's folder, the share's mount path or the export storage path.
        std::optional<std::string> exportedTo;
    } cases[] = {
        {"daily, no track", 0, "MTP", false, std::nullopt, common::kNoError, AppPaths::getExportStoragePath().toStdString()},
        {"daily, done today", 0, "MTP", false, "2024-05-08T01:00:00Z", common::kNoError, std::nullopt},
        {"none", 4, "MTP", false, std::nullopt, common::kNoError, std::nullopt},
        {"unknown type, done today", 6, "MTP", false, "2024-05-08T01:00:00Z", common::kNoError,
         AppPaths::getExportStoragePath().toStdString()},
        {"USB without drive", 0, "USB", false, std::nullopt, common::kNoError, std::nullopt},
        {"USB", 0, "USB", true, std::nullopt, common::kNoError, drive},
        {"share, first of two", 0, "Lab share", false, std::nullopt, common::kNoError, "/mnt/first"},
        {"lower-case usb is a share", 0, "usb", false, std::nullopt, common::kNoError, "/mnt/usb-share"},
        {"unknown share", 0, "Elsewhere", false, std::nullopt, common::kNoError, std::nullopt},
        {"daily, record after today (clock set back)", 0, "MTP", false, "2030-01-01T02:00:00Z", common::kNoError,
         AppPaths::getExportStoragePath().toStdString()},
        {"failed export", 0, "MTP", false, std::nullopt, common::kUnknownError,
         AppPaths::getExportStoragePath().toStdString()},
    };
    // "Lab share" appears twice and the first mount must win. The share named "usb" shows that
    // only the upper-case "USB" means a drive.
    writeShares({{"Lab share", "/mnt/first"}, {"usb", "/mnt/usb-share"}, {"Lab share", "/mnt/second"}});
    for (const auto& c : cases) {
        // Track file, drive, recorded requests and result are all reset, since the cases share one
        // fixture and an earlier export would otherwise make a later one not due.
        fs::remove(peers.trackFilePath);
        if (c.trackBefore) writeTrack(*c.trackBefore);
        fs::remove_all(drive);
        if (c.withDrive) fs::create_directories(drive);
        factory->requests.clear();
        factory->result = c.result;
        settings->set(c.schedule, c.location);

        task->run();
        // An ASSERT, because the first request is read right after and must exist.
        ASSERT_EQ(factory->requests.size(), c.exportedTo ? 1u : 0u) << c.name;
        if (c.exportedTo) {
            const auto& request = factory->requests[0];
            EXPECT_EQ(request.datalocation(), *c.exportedTo) << c.name;
            EXPECT_EQ(request.useruuid(), EDITOR) << c.name;  // the settings' last editor, unchecked
            // The request carries no schedule, whatever the settings say: the launch itself is a
            // single export.
            EXPECT_EQ(request.datascheduletype(), common::kNone) << c.name;
        }
        // Only a successful export moves the record to now. A failed or skipped one leaves the old
        // text, so the failed export is still due at the next launch. A record from 2030 is
        // overwritten with the earlier time.
        const bool recorded = c.exportedTo && c.result == common::kNoError;
        EXPECT_EQ(track(), recorded ? "2024-05-08T02:00:07Z" : c.trackBefore.value_or("")) << c.name;
    }
}

// Every launch of 2027 as the scheduler plans them (02:00 local, the next one after each run),
// each export taking a few seconds: a daily export runs once on every local day, also across
// both daylight-saving changes of zones whose 02:00 moves to the other UTC date with them; a
// weekly one every seventh local day; a second launch on a day of an export does not export.
TEST_F(ScheduledExport, ExportsFallOnceOnEachScheduledLocalDayOverAYear) {
    using utils::scheduler::computeNextRun;
    using utils::scheduler::launchOnDay;
    // days is the gap between exports and exports their number in the 365 days of 2027, the first
    // on 1 January. Weekly gives 1 + 364 / 7 = 53, the last on 31 December; every 30 days gives 1
    // + 364 / 30 = 13 in whole numbers, the last on 27 December.
    const struct {
        const char* zone;
        int schedule;
        int days;
        int exports;
    } cases[] = {
        {"Europe/Athens", common::kDaily, 1, 365},   {"Asia/Jerusalem", common::kDaily, 1, 365},
        {"Europe/Berlin", common::kDaily, 1, 365},   {"America/New_York", common::kDaily, 1, 365},
        {"Europe/Athens", common::kWeekly, 7, 53},   {"Asia/Jerusalem", common::kWeekly, 7, 53},
        {"America/New_York", common::kMonthly, 30, 13},
    };
    const QDate first(2027, 1, 1);
    const QDate end(2028, 1, 1);
    // Each export takes 7 seconds of the test's clock, so the time after a run is later than its
    // launch, as in real use.
    factory->during = [this] { now += Poco::Timespan(0, 0, 0, 7, 0); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " schedule " + std::to_string(c.schedule));
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid());
        settings->setZone(c.zone);
        settings->set(c.schedule, "MTP");
        // Without a record the first launch exports, which fixes 1 January as the start of each
        // zone's count.
        fs::remove(peers.trackFilePath);
        factory->requests.clear();

        std::map<QDate, int> exportsOn;
        QDate day = first;
        now = launchOnDay(2, day, zone);
        while (day < end) {
            const std::size_t before = factory->requests.size();
            task->run();
            if (factory->requests.size() > before) {
                // Days are counted in the zone, not in UTC. In Athens 02:00 is 00:00 UTC of the
                // same date in winter but 23:00 UTC of the date before in summer, so UTC dates
                // would show a doubled or a missing day around a change.
                const QDate local = QDateTime::fromMSecsSinceEpoch(now.epochMicroseconds() / 1000, Qt::UTC)
                                        .toTimeZone(zone).date();
                ++exportsOn[local];
                EXPECT_EQ(local, day) << "the export belongs to its launch's day";
            }
            // The next launch follows from the local day of this one and from the time after the
            // run; both go into the next round, so an error in one step would carry through the
            // year.
            const auto next = computeNextRun(2, day, 1, now, zone);
            day = next.localDay;
            now = next.utc.timestamp();
        }
        int total = 0;
        QDate previous;
        for (const auto& [local, count] : exportsOn) {
            EXPECT_EQ(count, 1) << local.toString(Qt::ISODate).toStdString();
            // The first export has no predecessor, and the invalid QDate marks that.
            if (previous.isValid())
                EXPECT_EQ(previous.daysTo(local), c.days) << local.toString(Qt::ISODate).toStdString();
            previous = local;
            total += count;
        }
        EXPECT_EQ(total, c.exports);
        // The first and last entries are read next, which an empty map does not have.
        ASSERT_FALSE(exportsOn.empty());
        EXPECT_EQ(exportsOn.begin()->first, first);

        // Planned anew on the day of the last export (a clock change): that day keeps one export.
        const QDate last = exportsOn.rbegin()->first;
        // 05:00 on the day of the last export is three hours after its launch, so the record of
        // that same local day must hold the task back.
        now = launchOnDay(5, last, zone);
        const std::size_t before = factory->requests.size();
        task->run();
        EXPECT_EQ(factory->requests.size(), before);
    }
}

// A reported time that is no clock text, or one no clock set right reads, is refused with its
// reason and leaves the last time as it was; a jump over decades is measured without wrapping.
TEST_F(ScheduledExport, ClockReportsThatAreNoPlausibleTimeAreRefusedWithTheirReason) {
    const std::string malformed = "Not a UTC time of the form YYYY-MM-DD HH:MM:SS";
    const std::string implausible = "Not a plausible time: the year lies outside 2000 to 2099";
    // A date that can be read but lies outside the years is implausible; a month 13, a 30 February
    // or a T and Z in the text do not read as a time at all and are malformed.
    const struct {
        const char* text;
        std::string refusal;
    } cases[] = {
        {"9999-12-31 23:59:59", implausible}, {"1970-01-01 00:00:00", implausible},
        {"1999-12-31 23:59:59", implausible}, {"2026-13-01 00:00:00", malformed},
        {"2026-02-30 10:00:00", malformed},   {"2026-05-01T10:00:00Z", malformed},
        {"", malformed},                      {"tomorrow", malformed},
    };
    const auto report = [this](const std::string& text) {
        proto::korvane::ds::systemservice::DataTimeUTC request;
        request.set_timeutc(text);
        proto::korvane::ds::status::RequestStatus reply;
        manager->SyncDateTimeChange(request, &reply);
        return reply;
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        const auto reply = report(c.text);
        EXPECT_FALSE(reply.successfull()) << c.text;
        EXPECT_EQ(reply.error().text(), c.refusal) << c.text;
    }
    // The last time is still the one taken at start: now is no jump.
    const std::string now = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    EXPECT_TRUE(report(now).successfull());
    // The last second that is accepted. A jump of 70 years is about 2.2 billion seconds, more than
    // a signed 32-bit number holds (2,147,483,647).
    const auto latest = report("2099-12-31 23:59:59");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(latest.successfull());
    EXPECT_FALSE(latest.has_error());
    std::smatch jump;
    // The match keeps iterators into log, so log must stay alive and unchanged while jump is used.
    ASSERT_TRUE(std::regex_search(log, jump, std::regex("Time jump detected: (time [a-z ]+ by) ([0-9]+) minutes"))) << log;
    EXPECT_EQ(jump[1].str(), "time jumped forward by");
    QDateTime from = QDateTime::fromString(QString::fromStdString(now), "yyyy-MM-dd HH:mm:ss");
    // fromString yields local time; this marks the same clock reading as UTC without shifting it.
    // Without it the expected minutes would be off by the machine's zone offset.
    from.setTimeSpec(Qt::UTC);
    // Whole minutes: the division drops the seconds left over.
    const long long expected = from.secsTo(QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59), Qt::UTC)) / 60;
    EXPECT_EQ(std::stoll(jump[2].str()), expected);
    // Searching from just after the first match shows that neither the refused reports nor the
    // report of the present time logged a jump.
    EXPECT_EQ(log.find("Time jump detected", jump.position(0) + 1), std::string::npos) << "one jump only";
}

TEST_F(ScheduledExport, ResettingTheTrackFileMakesTheNextLaunchExport) {
    settings->set(proto::korvane::ds::common::kMonthly, "MTP");
    proto::korvane::ds::status::RequestStatus reply;
    // With no task registered there is no file to remove, and the call must still report success.
    manager->ResetScheduledTaskTrackFile(&reply);  // nothing registered yet
    EXPECT_TRUE(reply.successfull());

    manager->scheduleSystemExport(peers);  // an unknown time zone plans in UTC
    writeTrack("2024-05-08T01:00:00Z");
    // The record is from one hour before now, so a monthly export is not due.
    EXPECT_FALSE(task->canExecute());
    manager->ResetScheduledTaskTrackFile(&reply);
    EXPECT_TRUE(reply.successfull());
    EXPECT_FALSE(fs::exists(peers.trackFilePath));
    // The fixture's task is not the one the manager registered; both use the same track path, and
    // the task sees the reset only because the file is gone.
    EXPECT_TRUE(task->canExecute());
}

}  // namespace
