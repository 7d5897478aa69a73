// systemd-analyze verify on the gateway's two unit files; skipped where systemd is absent.
#include <gtest/gtest.h>

#include "utils/ProcessRunner.h"

#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <QStandardPaths>

#include <fstream>
#include <regex>

namespace {

// A file that cannot be opened gives an empty string here, not an error.
std::string read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both units are copied into one temporary directory before the single verify run, so each is
// checked with the other beside it.
TEST(GatewayUnitFiles, BothUnitsAreAcceptedBySystemd) {
    const QString analyzer = QStandardPaths::findExecutable("systemd-analyze");
    if (analyzer.isEmpty()) GTEST_SKIP() << "systemd-analyze is not installed";
    Poco::TemporaryFile directory;
    directory.createDirectories();
    QStringList arguments{"verify"};
    for (const char* unit : {"korvane-portald.service", "korvane-portald-keys.service"}) {
        const std::string target = directory.path() + "/" + unit;
        // The path is swapped because verify also checks that the command exists, and the program
        // need not be installed. The unnamed stream closes at the semicolon, so the copy is
        // complete before the analyzer reads it.
        std::ofstream(target) << std::regex_replace(read(std::string(KORVANE_GATEWAY_UNITS) + "/" + unit),
                                                    std::regex("/usr/bin/korvane-portald"), KORVANE_PORTALD_PATH);
        arguments << QString::fromStdString(target);
    }
    korvane::utils::ProcessRequest request{analyzer, arguments};
    request.mergeStandardError = true;
    const auto outcome = korvane::utils::runProcess(request);
    EXPECT_TRUE(outcome.succeeded()) << outcome.standardOutput.toStdString();
    // Warnings can come with a zero exit code, so the merged output must be empty too.
    EXPECT_EQ(outcome.standardOutput.toStdString(), "");
}

}  // namespace
