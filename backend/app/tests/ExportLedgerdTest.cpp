// The CSV export inside korvane-ledgerd: an oxygen calibration row carries the procedure of the
// stored calibration setting it names; the files land in the home directory's report tree.
#include "BackendProcess.h"
#include "UnaryCall.h"
#include "utils/DateTimeUtils.h"

#include "korvane_applicationsettings_service.grpc.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_o2calibration_service.grpc.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Searches the tree to any depth and returns the first match in directory order, which is
// unspecified, or an empty path. The name must be longer than the suffix: "Oxygen_1_O2.csv"
// matches "_O2.csv", a file called just "_O2.csv" does not. A missing start directory makes the
// iterator throw.
fs::path findFile(const fs::path& below, const std::string& suffix) {
    for (const auto& entry : fs::recursive_directory_iterator(below)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return entry.path();
    }
    return {};
}

TEST(ExportInLedgerd, OxygenRowsCarryTheStoredProcedure) {
    korvane::testsupport::BackendProcess backend{KORVANE_LEDGERD_PATH, "csv_export"};
    ASSERT_TRUE(backend.start()) << backend.output();
    auto channel = ::grpc::CreateChannel(backend.target(), ::grpc::InsecureChannelCredentials());
    auto o2 = grpc::korvane::o2calibration::O2CalibrationService::NewStub(channel);
    auto results = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(channel);

    // The expected procedure is taken from the running backend instead of being fixed here, so the
    // test holds whichever setting the backend starts with.
    const auto setting = korvane::testsupport::unaryCall(
        *o2, &grpc::korvane::o2calibration::O2CalibrationService::Stub::GetO2CalibrationSetting, google::protobuf::Empty());
    ASSERT_TRUE(setting.status().successfull()) << setting.DebugString();
    const auto& stored = setting.o2calibrationsetting();
    // Two procedures have a text of their own; any other value is expected as a dash.
    const std::string expected = stored.calibprocedure() == proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_DOSAT
                                     ? "DO Sat"
                                     : stored.calibprocedure() == proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_ADJUST
                                           ? "DO Adjust"
                                           : "-";

    proto::korvane::ds::calibration::CalibrationResult calibration;
    calibration.set_calib_type(proto::korvane::ds::calibration::kLyr);
    calibration.set_device_name("Oxygen probe");
    // This version id is the row's only link to the stored setting: the request itself never
    // states the procedure, so its text in the file must come from the backend's own record.
    calibration.set_calib_setting_version_id(stored.header().itemversionuuid());
    proto::korvane::ds::o2cal::LyrCalibrationResult payload;
    // A recognizable serial marks the row, so the search below hits this calibration and the
    // procedure next to it.
    payload.mutable_lyr_calibration_details()->set_sensor_cap_serial("CAP7");
    calibration.mutable_calib_data()->PackFrom(payload);
    proto::korvane::ds::measurement::ResultsList request;
    request.set_reportfilename("Oxygen_");
    request.add_genericrequest()->mutable_data()->PackFrom(calibration);
    const auto answer = korvane::testsupport::unaryCall(
        *results, &grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub::ExportReportCSV, request);
    ASSERT_TRUE(answer.successfull()) << backend.output();

    const fs::path file = findFile(backend.homeDirectory() / "Orvel", "_O2.csv");
    // An empty path means that no report was written; stopping here keeps the test from reading on
    // without a file.
    ASSERT_FALSE(file.empty());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("CAP7\t0.\u200B00\t" + expected + "\t"), std::string::npos) << text.str();
}

// A report file's name tells the hour on the clock of the date and time settings, not the hour of
// the process's zone (here one no instrument is set to).
TEST(ExportInLedgerd, ReportNamesCarryTheHourOfTheZoneSetting) {
    const char* const before = std::getenv("TZ");
    // A copy is needed because setenv may invalidate the text getenv pointed to. Afterwards the
    // pointer serves only to tell whether TZ was set at all.
    const std::string kept = before ? before : "";
    ::setenv("TZ", "Pacific/Kiritimati", 1);
    korvane::testsupport::BackendProcess backend{KORVANE_LEDGERD_PATH, "csv_export_names"};
    const bool started = backend.start();
    // The zone is put back before the ASSERT, which would otherwise leave the test with the
    // changed TZ in place for later tests of this process. A variable that was not set is removed
    // again, since an empty TZ is not the same as none.
    if (before) ::setenv("TZ", kept.c_str(), 1); else ::unsetenv("TZ");
    ASSERT_TRUE(started) << backend.output();
    auto channel = ::grpc::CreateChannel(backend.target(), ::grpc::InsecureChannelCredentials());
    auto settings = grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
    auto results = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(channel);
    const auto clock = korvane::testsupport::unaryCall(
        *settings, &grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub::GetDateTimeSettings,
        google::protobuf::Empty());
    // Works out the current hour anew on each call, from the zone and daylight saving flag the
    // backend itself reports, so the test's own zone plays no part.
    const auto hourThere = [&clock] {
        return korvane::utils::dateTimeInTimeZone(QDateTime::currentDateTimeUtc(),
                                                  QString::fromStdString(clock.datetimesettings().timezone()),
                                                  clock.datetimesettings().daylightsavingtime())
            .toString("yyyyMMdd'T'HH")
            .toStdString();
    };

    proto::korvane::ds::calibration::CalibrationResult calibration;
    calibration.set_calib_type(proto::korvane::ds::calibration::kLyr);
    calibration.set_device_name("Oxygen probe");
    // An empty payload and no setting id are enough, since this test looks at the file's name and
    // not at its rows.
    calibration.mutable_calib_data()->PackFrom(proto::korvane::ds::o2cal::LyrCalibrationResult());
    proto::korvane::ds::measurement::ResultsList request;
    request.set_reportfilename("Named_");
    request.add_genericrequest()->mutable_data()->PackFrom(calibration);
    // The hour is taken on both sides of the export because it can turn in between: with 09 before
    // and 10 after, either stamp is right.
    const std::string hourBefore = hourThere();
    const auto answer = korvane::testsupport::unaryCall(
        *results, &grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub::ExportReportCSV, request);
    const std::string hourAfter = hourThere();
    ASSERT_TRUE(answer.successfull()) << backend.output();

    const fs::path file = findFile(backend.homeDirectory() / "Orvel", "_O2.csv");
    ASSERT_FALSE(file.empty());
    // The stamp follows the requested prefix: "Named_" has 6 characters, and yyyyMMdd'T'HH fills
    // the next 11, which are 8 digits, the T and 2 digits. Minutes and seconds are left out of the
    // comparison.
    const std::string stamp = file.filename().string().substr(std::string("Named_").size(), 11);
    EXPECT_TRUE(stamp == hourBefore || stamp == hourAfter)
        << file.filename() << " in " << clock.datetimesettings().timezone();
}

}  // namespace
