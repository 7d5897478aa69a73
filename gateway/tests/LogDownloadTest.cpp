/*
 * Lays out two log folders on disk and checks what ends up in a log archive made from them, first
 * by calling the archiver itself and then by fetching the archive over HTTP. The fixture points
 * TMPDIR at a folder of its own, so a test can list what an archive run left behind. Archives are
 * opened again with the real tar, while failure cases put another program in its place through a
 * static table that must be cleared before tar is wanted again.
 */
#include <gtest/gtest.h>

#include "KitServer.h"
#include "gateway/ApiLogController.h"
#include "gateway/LogArchiver.h"
#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <cstdlib>
#include <fstream>
#include <set>

using namespace korvane;
using namespace korvane::restkit::test;

namespace {

// The second pattern is for rotated files: korvane-portald.log.1 matches it but not the first,
// which has to end in .log. korvane-ledgerd.log matches neither.
const std::vector<std::string> FILTERS = {"korvane-*portald*.log", "korvane-*portald*.log.*"};

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// File names in an archive and the text of one member, through the real tar.
std::set<std::string> listing(const std::string& archive) {
    utils::ProcessRequest request{"tar", {"-tjf", QString::fromStdString(archive)}};
    const auto outcome = utils::runProcess(request);
    // A non-fatal check, because ASSERT_TRUE returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_TRUE(outcome.succeeded()) << outcome.standardError.toStdString();
    std::set<std::string> names;
    // tar ends its last line with a newline, so the split yields an empty last piece that must not
    // count as a name.
    for (const auto& line : outcome.standardOutput.split('\n'))
        if (!line.isEmpty()) names.insert(line.toStdString());
    return names;
}

std::string member(const std::string& archive, const std::string& name) {
    utils::ProcessRequest request{"tar", {"-xjOf", QString::fromStdString(archive), QString::fromStdString(name)}};
    return utils::runProcess(request).standardOutput.toStdString();
}

class LogDownload : public ::testing::Test {
protected:
    void SetUp() override {
        // Both paths were chosen when the members were built, before TMPDIR changes, so root does
        // not lie inside temp and its files do not show up as leftovers.
        for (auto* dir : {&root, &temp}) dir->createDirectories();
        ::setenv("TMPDIR", (temp.path() + "/").c_str(), 1);
        Poco::File(first).createDirectories();
        Poco::File(second).createDirectories();
        write(first + "/korvane-portald.log", "current");
        write(first + "/korvane-portald.log.1", "rotated");
        write(first + "/KORVANE-PORTALD.LOG.2", "upper case");
        write(first + "/korvane-ledgerd.log", "another service");
        write(first + "/.korvane-portald.log", "hidden");
        // The folder's own name matches the second pattern and the file in it matches the first,
        // so a run that took folders or descended into them would be noticed.
        Poco::File(first + "/korvane-portald.log.d").createDirectories();
        write(first + "/korvane-portald.log.d/korvane-portald.log", "in a subdirectory");
        write(secret, "PRIVATE KEY");
        Poco::File(secret).setReadOnly();
        ::symlink(secret.c_str(), (first + "/korvane-portald-key.log").c_str());
        write(second + "/korvane-portald.log", "from the second directory");
        write(second + "/korvane-api-portald.log", "second only");
    }
    void TearDown() override {
        utils::ProgramTable::clearStandIns();
        ::unsetenv("TMPDIR");
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (Poco::DirectoryIterator it(temp.path()), end; it != end; ++it) names.push_back(it.name());
        return names;
    }

    Poco::TemporaryFile root;
    Poco::TemporaryFile temp;
    // Built from root, so root has to stay declared above these three.
    std::string first = root.path() + "/main";
    std::string second = root.path() + "/debug";
    std::string secret = root.path() + "/private.pem";
};

TEST_F(LogDownload, TheArchiveHoldsTheGatewaysRegularLogFilesFlat) {
    const std::string archive = temp.path() + "/logs.tar.bz2";
    // A missing folder and one that cannot be read as a folder give nothing; the rest is archived.
    ASSERT_TRUE(gateway::LogArchiver::createArchive({first, root.path() + "/absent", secret, second}, FILTERS, archive));
    EXPECT_EQ(listing(archive), (std::set<std::string>{"korvane-portald.log", "korvane-portald.log.1",
                                                        "KORVANE-PORTALD.LOG.2", "korvane-api-portald.log"}));
    EXPECT_EQ(member(archive, "korvane-portald.log"), "current");  // the earlier directory wins
    // The archive lies in temp as well and has to go first, or it would itself count as a
    // leftover.
    Poco::File(archive).remove();
    EXPECT_TRUE(leftovers().empty());  // the staging directory is gone
}

TEST_F(LogDownload, TheDownloadIsStreamedAndRemoved) {
    KitServer server({{restkit::HttpMethod::Get, "/api/logs",
                       [this] { return std::make_unique<gateway::ApiLogController>(std::vector<std::string>{first}); },
                       {}}});
    const Answer answer = server.send("GET", "/api/logs");
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.header("Content-Type"), "application/x-bzip2");
    EXPECT_EQ(answer.header("Content-Disposition"), "attachment; filename=\"api-gateway-logs.tar.bz2\"");
    EXPECT_EQ(answer.head.getContentLength64(), static_cast<Poco::Int64>(answer.body.size()));
    const std::string received = temp.path() + "/received.tar.bz2";
    std::ofstream(received, std::ios::binary) << answer.body;
    EXPECT_EQ(listing(received).count("korvane-portald-key.log"), 0u);  // the planted link is left out
    // korvane-portald.log, its .1 file and the upper-case .2 file; the controller was given the
    // first folder alone.
    EXPECT_EQ(listing(received).size(), 3u);
    Poco::File(received).remove();
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(read(secret), "PRIVATE KEY");
}

TEST_F(LogDownload, FailuresAnswer500AndLeaveNoArchive) {
    const std::string empty = root.path() + "/empty";
    Poco::File(empty).createDirectories();
    struct Case {
        const char* what;
        std::string directory, tar;
    };
    const std::vector<Case> cases = {
        {"no matching file", empty, ""},
        {"tar missing", first, root.path() + "/no-such-tar"},
        {"tar fails", first, "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty tar keeps the real program, so the first case fails for want of files and not
        // because of tar; false is a program that just exits with a failure.
        if (!c.tar.empty()) utils::ProgramTable::setStandIn("tar", c.tar);
        KitServer server({{restkit::HttpMethod::Get, "/api/logs",
                           [dir = c.directory] { return std::make_unique<gateway::ApiLogController>(std::vector<std::string>{dir}); },
                           {}}});
        const Answer answer = server.send("GET", "/api/logs");
        EXPECT_EQ(answer.status, 500);
        EXPECT_EQ(answer.body, "{\"error\":\"log_archive_failed\"}");
        EXPECT_TRUE(leftovers().empty());
        utils::ProgramTable::clearStandIns();
    }
}

}  // namespace
