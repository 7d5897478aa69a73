#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <functional>

#include "FactoryProbeFixture.h"
#include "Helper.h"
#include "LogbookParser.h"

using namespace korvane::tools::prod;

namespace {

class ImportedRun : public FactoryProbeFixture {
protected:
    void SetUp() override {
        FactoryProbeFixture::SetUp();
        directory = root() + IMPORTED_COMMAND_DIRECTORY;
        program = plant(IMPORTED_COMMAND_DIRECTORY + "/kvn_prod_endtest_GET_BRAND", "echo imported");
        chmod(directory.c_str(), 0755);
        chmod(program.c_str(), 0755);
        manifest = ImportManifest{"GET_BRAND", *Helper::FileSha256Hex(program), "basepack", "1.2", "fp"};
        writeManifest(manifest);
    }
    void writeManifest(const ImportManifest& m) const {
        QFile file(QString::fromStdString(Helper::ImportManifestPath(directory, "GET_BRAND")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Helper::FormatImportManifest(m).c_str());
    }
    std::string lastLogbookInfo() const {
        const auto parsed = ParseLogbookLine(logbookLines().back());
        for (const auto& [key, value] : parsed.extra) {
            if (key == "info") return value;
        }
        return "";
    }

    std::string directory;
    std::string program;
    ImportManifest manifest;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(ImportedRun, VerifiedProgramWinsOverTheInstalledOne) {
    plantCommand("GET_BRAND", "echo installed");
    EXPECT_EQ(probe({"GET_BRAND"}).out, "imported\n");
    const auto parsed = ParseLogbookLine(logbookLines().back());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.extra.back(), (std::pair<std::string, std::string>{"imported", manifest.sha256.substr(0, 12)}));
    const Run detail = probe({"--detail", "GET_BRAND"});
    EXPECT_TRUE(contains(detail.out, "\"origin\":\"imported\",\"pack\":\"basepack 1.2\",\"sha12\":\"" +
                                         manifest.sha256.substr(0, 12) + "\""))
        << detail.out;
    const Run listing = probe({"-l"});
    EXPECT_TRUE(contains(listing.out, "Imported external commands (from a prodpack; run instead of an installed or "
                                      "built-in command of the same name):\nGET_BRAND  [imported, replaces "
                                      "installed]  from basepack 1.2, sha256 " +
                                      manifest.sha256.substr(0, 12) + "\n"))
        << listing.out;
}

TEST_F(ImportedRun, UnverifiedProgramIsNeverStarted) {
    const std::string marker = root() + "/started";
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"no manifest", [&] { QFile::remove(QString::fromStdString(Helper::ImportManifestPath(directory, "GET_BRAND"))); }},
        {"other cmd", [&] { writeManifest({"GET_MODEL", manifest.sha256, "p", "1", ""}); }},
        {"upper-case digest", [&] { writeManifest({"GET_BRAND", QString::fromStdString(manifest.sha256).toUpper().toStdString(), "p", "1", ""}); }},
        {"changed program", [&] { plant(IMPORTED_COMMAND_DIRECTORY + "/kvn_prod_endtest_GET_BRAND", "touch " + marker); chmod(program.c_str(), 0755); }},
        {"writable directory", [&] { chmod(directory.c_str(), 0777); }},
        {"group-writable program", [&] { chmod(program.c_str(), 0775); }},
    };
    for (const auto& [name, spoil] : cases) {
        SetUp();
        spoil();
        const Run run = probe({"GET_BRAND"});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_TRUE(contains(run.out, "\"debug_info\": \"Imported command failed verification\"")) << name << run.out;
        EXPECT_EQ(lastLogbookInfo(), "Imported command failed verification") << name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(marker))) << name;
    }
}
