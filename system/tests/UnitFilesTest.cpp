/*
 * Copies the unit named by KORVANE_SYSGOVD_UNIT into the test root with its binary path replaced,
 * then expects systemd-analyze to accept it without printing anything.
 */
#include "SysgovTestRoot.h"

#include "common/CommandRun.h"
#include "utils/TextUtils.h"

#include <QStandardPaths>

namespace {

// systemd-analyze verify on the unit files in a directory; skipped where systemd is absent.
class UnitFilesTest : public SysgovTestRoot {
protected:
    void SetUp() override {
        SysgovTestRoot::SetUp();
        analyzer = QStandardPaths::findExecutable("systemd-analyze").toStdString();
        if (analyzer.empty()) GTEST_SKIP() << "systemd-analyze is not installed";
    }
    korvane::system::CommandResult verify(const std::vector<std::string>& units) {
        korvane::system::CommandSpec spec;
        spec.program = analyzer;
        spec.arguments = {"verify"};
        spec.arguments.insert(spec.arguments.end(), units.begin(), units.end());
        // The analyzer reports its findings on standard error, so without the merge the check for
        // empty output would miss them.
        spec.mergeStandardError = true;
        return korvane::system::runCommand(spec);
    }
    std::string analyzer;
};

}  // namespace

TEST_F(UnitFilesTest, ServiceUnitIsAcceptedBySystemd) {
    const std::string unit = root + "/korvane-sysgovd.service";
    // verify also checks that the unit's command exists and is executable, so the installed path
    // gives way to KORVANE_SYSGOVD_PATH.
    writeFile(unit, korvane::utils::replaceAll(readFile(KORVANE_SYSGOVD_UNIT), "/usr/bin/korvane-sysgovd",
                                               KORVANE_SYSGOVD_PATH));
    const auto result = verify({unit});
    EXPECT_TRUE(result.succeeded()) << result.output;
    EXPECT_EQ(result.output, "");
}
