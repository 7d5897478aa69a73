// Results read back from the database carry no CSV settings: the export takes the settings in
// force, and warns once when they cannot be read.
#include "UnaryCall.h"
#include "grpcserver/GrpcHost.h"
#include "measurementresults/VexMeasurementResultsServiceImpl.h"
#include "utils/grpc/ClientChannel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
using korvane::vex::measurementresults::MeasurementResultsManager;
using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;

namespace {

// Hosts the service in the test process and talks to it through a client channel, so that the
// fetch set on manager and the log on stderr are both within the test's reach.
class CsvSettingsInForce : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        root = fs::temp_directory_path() / ("csv-in-force-" + std::to_string(::getpid()));
        fs::create_directories(root / "stick");
        ::setenv("KORVANE_STORAGE_ROOT", (root / "stick").c_str(), 1);
        // No stores are needed: the results to export travel in the request itself.
        manager = std::make_shared<MeasurementResultsManager>(nullptr, nullptr, nullptr, nullptr);
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"CSV in force"});
        host->addService(std::make_shared<VexMeasurementResultsServiceImpl>(manager, false));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(
            korvane::utils::grpc::makeClientChannel(host->address()));
    }
    void TearDown() override {
        // The host stops before its storage root is unset and deleted, so no call can still be
        // writing there.
        host->uninitialize();
        ::unsetenv("KORVANE_STORAGE_ROOT");
        fs::remove_all(root);
    }
    // Exports three results without settings; the file's text and what the export logged.
    std::pair<std::string, std::string> exportReadBackResults() {
        mpb::ResultsList list;
        list.mutable_resultsavepath()->set_path((root / "stick").string());
        list.set_reportfilename("Results_");
        // The values have decimals so that the mark shows in the file: 6.5 must come out as "6,5"
        // once the comma is in force.
        for (const char* value : {"7.01", "6.5", "8.25"}) {
            mpb::MeasurementResults m;
            m.set_username("ada");
            auto* r = m.add_result();
            r->set_sensortype("pH");
            r->set_measuredvalue(value);
            r->set_measuredtemperature("25.0");
            list.add_genericrequest()->mutable_data()->PackFrom(m);
        }
        // The capture spans just the call. The host runs in this process, so what the export logs
        // lands in it.
        testing::internal::CaptureStderr();
        const bool ok = korvane::testsupport::unaryCall(*stub, &Stub::ExportReportCSV, list).successfull();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok) << log;
        std::string text;
        for (const auto& entry : fs::recursive_directory_iterator(root / "stick"))
            if (entry.path().extension() == ".csv") {
                std::ifstream file(entry.path());
                text.assign(std::istreambuf_iterator<char>(file), {});
                // Without the zero-width spaces that keep spreadsheets from reading cells as dates.
                for (auto at = text.find("\u200b"); at != std::string::npos; at = text.find("\u200b"))
                    text.erase(at, std::string("\u200b").size());
                // Removed so that a second export in the same test reads its own file and not this
                // one.
                fs::remove(entry.path());
            }
        return {text, log};
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    fs::path root;
    // Kept beside the host so that a test can exchange the settings fetch while the service runs.
    std::shared_ptr<MeasurementResultsManager> manager;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};

// Exports twice over the same manager, first with a fetch that answers and then with one that
// refuses.
TEST_F(CsvSettingsInForce, StoredSettingsServeEveryEntryAndAnUnreadableStoreWarnsOnce) {
    int reads = 0;
    manager->setCsvSettingsFetch([&reads](proto::korvane::ds::common::CSVExportSettings& settings) {
        ++reads;
        settings.set_separator("SEMICOLON");  // as stored
        settings.set_decimalpoint("COMMA");
        return true;
    });
    auto [text, log] = exportReadBackResults();
    // Three entries without settings, yet one read: the fetch is asked once for the export, not
    // once per entry.
    EXPECT_EQ(reads, 1);
    EXPECT_NE(text.find("6,5"), std::string::npos) << text;
    EXPECT_NE(text.find("8,25"), std::string::npos) << text;
    // A header and three rows hold far more than three separators; a single stray semicolon would
    // not pass.
    EXPECT_GT(count(text, ";"), 3) << text;
    EXPECT_EQ(count(log, "CsvExport"), 0) << log;

    manager->setCsvSettingsFetch([](proto::korvane::ds::common::CSVExportSettings&) { return false; });
    std::tie(text, log) = exportReadBackResults();
    // Without settings the export still succeeds and the value keeps its decimal point.
    EXPECT_NE(text.find("8.25"), std::string::npos) << text;
    // A warning per entry would count 3 here.
    EXPECT_EQ(count(log, "CsvExport"), 1) << log;
}

}  // namespace
