/*
 * Gives each test a fresh directory under /tmp that holds both its files and its log, and removes
 * it afterwards. SetUp has to run first, since path, log and strayFiles build on the directory it
 * stores. The logger is one shared instance, started for each test and shut down again in
 * TearDown.
 */
#include "ReportTestFixture.h"

#include "constants/ReportLabels.h"
#include "logging/Logger.h"

#include <Poco/Message.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane::report::test {

using korvane::logging::Logger;

void ReportTest::SetUp() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/korvane-report-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    Logger::instance().initialize("reporttest", directory, false, Poco::Message::PRIO_TRACE,
                                  Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
}

void ReportTest::TearDown() {
    // A test that called log() has already shut the logger down, so shutdown has to accept a
    // second call.
    Logger::instance().shutdown();
    std::filesystem::remove_all(directory);
}

std::unique_ptr<MeasurementReportPDFDoc> ReportTest::newDocument(const std::string& title) {
    const constants::ReportResourcePaths& resources = constants::reportResourcePaths(false);
    auto document = std::make_unique<MeasurementReportPDFDoc>(title);
    document->SetRegularFontPath(resources.regularFont);
    document->SetBoldFontPath(resources.boldFont);
    document->SetIccProfilePath(resources.iccProfile);
    return document;
}

std::string ReportTest::log() {
    Logger::instance().shutdown();
    std::ifstream file(directory + "/korvane-reporttest-debug.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> ReportTest::strayFiles(const std::vector<std::string>& expected) const {
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this skips the names
        // beginning with the log's prefix.
        if (name.rfind("korvane-reporttest", 0) == 0) continue;
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
    }
    return stray;
}

}  // namespace korvane::report::test
