#include "systeminfo/SystemInfoFactory.h"
#include "systeminfo/SystemInfoLinux.h"
#include "systeminfo/TrelliumSystemInfo.h"
#include "utils/ProgramTable.h"

#include "TestFiles.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>

namespace {

using korvane::systeminfo::InfoTable;
using korvane::systeminfo::ISystemInfo;
using korvane::systeminfo::OptionalText;
using korvane::systeminfo::SystemInfoFactory;
using korvane::utils::ProgramTable;
using korvane::systeminfo::test::TestRoot;

// Both constants start with a slash because TestRoot joins paths by plain concatenation.
const std::string RELEASE_DIR = "/etc/korvane-release";
const std::string DEVICE_FILE = "/mnt/emmc_config/dev_info/kvn_device_info.ini";

struct utsname kernel() {
    // Value-initialised, so the fields are empty strings should uname fail.
    struct utsname name {};
    ::uname(&name);
    return name;
}

// Leads the factory to the test's files through rootPrefix. The result can be queried at once,
// without a call to load().
std::unique_ptr<ISystemInfo> create(const TestRoot& root, bool targetHardware) {
    korvane::utils::Platform platform;
    platform.targetHardware = targetHardware;
    platform.rootPrefix = QString::fromStdString(root.path());
    return SystemInfoFactory(platform).create();
}

std::unique_ptr<ISystemInfo> createOnInstrument(const TestRoot& root) { return create(root, true); }
std::unique_ptr<ISystemInfo> createOnDevelopment(const TestRoot& root) { return create(root, false); }

TEST(TrelliumSystemInfo, ReadsReleaseFilesAndDeviceFile) {
    TestRoot root;
    // EXTRA_KEY has no getter of its own; it is there to show that unknown keys stay in the
    // release table.
    root.write(RELEASE_DIR + "/korvane_release_image",
               "IMAGE_NAME=\"kvn-image\"\nIMAGE_VERSION = \"3.4.5\"\nIMAGE_RELEASE_DATE=\"2024-02-01\"\n"
               "IMAGE_BUILD_TIMESTAMP=\"20240201123000\"\nIMAGE_CODE_NAME=\"birch\"\nHARDWARE_NAME=\"imx8mp\"\n"
               "DISTRO_NAME=\"ampliphy\"\nDISTRO_VERSION=\"4.0\"\nEXTRA_KEY=\"kept\"\n");
    root.write(DEVICE_FILE, "serial_number=ABC123\ndevice_type=2\nbrand=Orvel Trellium\n[factory]\nline=7\n");

    ::testing::internal::CaptureStderr();
    // The factory logs while creating, so the capture has to surround this call.
    const auto info = createOnInstrument(root);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "SystemInfoFactory: Creating TrelliumSystemInfo for Yocto hardware"),
              std::string::npos);

    EXPECT_EQ(info->getImageName(), "kvn-image");
    EXPECT_EQ(info->getImageVersion(), "3.4.5");
    EXPECT_EQ(info->getImageReleaseDate(), "2024-02-01");
    EXPECT_EQ(info->getImageBuildTimestamp(), "20240201123000");
    EXPECT_EQ(info->getImageCodeName(), "birch");
    EXPECT_EQ(info->getHardwareName(), "imx8mp");
    EXPECT_EQ(info->getDistroName(), "ampliphy");
    EXPECT_EQ(info->getDistroVersion(), "4.0");
    EXPECT_EQ(info->getSerialNumber(), "ABC123");
    EXPECT_EQ(info->getDeviceType(), "2");
    // The device file holds no device_name, so the name is derived from device_type 2.
    EXPECT_EQ(info->getDeviceName(), "Velantor Bench 4");
    EXPECT_EQ(info->getBrand(), "Orvel Trellium");
    EXPECT_EQ(info->getHostname(), std::string(kernel().nodename));
    EXPECT_EQ(info->getReleaseInfo().at("EXTRA_KEY"), "kept");
    EXPECT_EQ(info->getReleaseInfo().at("NODENAME"), std::string(kernel().nodename));
    // A key inside an ini section is stored under "section/key"; keys before the first section
    // keep their plain name.
    EXPECT_EQ(info->getDeviceInfo().at("factory/line"), "7");
}

TEST(TrelliumSystemInfo, ReleaseNodeNameReplacesTheKernelsInTheTable) {
    TestRoot root;
    root.write(RELEASE_DIR + "/korvane_release_host", "NODENAME=\"from-file\"\n");
    const auto info = createOnInstrument(root);
    // The table and getHostname() part ways here: a NODENAME in a release file replaces the
    // kernel's table entry, while the host name still comes from the kernel.
    EXPECT_EQ(info->getReleaseInfo().at("NODENAME"), "from-file");
    EXPECT_EQ(info->getHostname(), std::string(kernel().nodename));
}

struct NameCase {
    const char* deviceFile;
    OptionalText expected;
};

class DeviceName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceName, ComesFromTheFileOrTheTypeCode) {
    TestRoot root;
    root.write(RELEASE_DIR + "/korvane_release_image", "IMAGE_NAME=\"x\"\n");
    root.write(DEVICE_FILE, GetParam().deviceFile);
    EXPECT_EQ(createOnInstrument(root)->getDeviceName(), GetParam().expected);
}

// Codes 1 to 3 have names, others give none; 12 makes sure that the whole text is compared and not
// just its first digit. A device_name in the file wins over the code, even when it is empty:
// device_type=1 with "device_name=" gives "" and not "Velantor Bench 2".
INSTANTIATE_TEST_SUITE_P(Types, DeviceName,
                         ::testing::Values(NameCase{"device_type=1\n", "Velantor Bench 2"},
                                           NameCase{"device_type=2\n", "Velantor Bench 4"},
                                           NameCase{"device_type=3\n", "Velantor Bench Hub"},
                                           NameCase{"device_type=4\n", std::nullopt},
                                           NameCase{"device_type=12\n", std::nullopt},
                                           NameCase{"device_type=\n", std::nullopt},
                                           NameCase{"serial_number=1\n", std::nullopt},
                                           NameCase{"device_type=12\ndevice_name=Custom\n", "Custom"},
                                           NameCase{"device_type=1\ndevice_name=\n", ""}));

TEST(TrelliumSystemInfo, DeviceNameUsesAnOverriddenDeviceType) {
    // No device file is written in this test, so the expected name can only appear if
    // getDeviceName() asks the virtual getDeviceType() and not the loaded table.
    class Hub : public korvane::TrelliumSystemInfo {
    public:
        using TrelliumSystemInfo::TrelliumSystemInfo;
        OptionalText getDeviceType() const override { return std::string("3"); }
    };
    TestRoot root;
    root.write(RELEASE_DIR + "/korvane_release_image", "IMAGE_NAME=\"x\"\n");
    Hub hub(root(RELEASE_DIR), root(DEVICE_FILE));
    hub.load();
    EXPECT_EQ(hub.getDeviceName(), "Velantor Bench Hub");
}

TEST(TrelliumSystemInfo, MissingReleaseDirectoryKeepsOnlyTheNodeName) {
    TestRoot root;
    root.write(DEVICE_FILE, "serial_number=ABC123\n");
    ::testing::internal::CaptureStderr();
    const auto info = createOnInstrument(root);
    // Creation logs the file-system error and still returns a usable object; the exception does
    // not reach the caller.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Error in Parsing System info: Filesystem error: "),
              std::string::npos);
    // The kernel's node name is entered in spite of the failure.
    EXPECT_EQ(info->getReleaseInfo(), (InfoTable{{"NODENAME", kernel().nodename}}));
    // The device file exists, yet its serial number is absent: a failure on the release directory
    // leaves the device data unread.
    EXPECT_TRUE(info->getDeviceInfo().empty());
    EXPECT_EQ(info->getImageName(), std::nullopt);
    EXPECT_EQ(info->getSerialNumber(), std::nullopt);
    EXPECT_EQ(info->getDeviceName(), std::nullopt);
}

TEST(TrelliumSystemInfo, MissingDeviceFileLeavesIdentityEmpty) {
    TestRoot root;
    root.write(RELEASE_DIR + "/korvane_release_image", "IMAGE_NAME=\"x\"\n");
    // The reverse of a missing release directory: without the device file the release data is
    // still complete, and the identity getters return nothing.
    const auto info = createOnInstrument(root);
    EXPECT_EQ(info->getImageName(), "x");
    EXPECT_TRUE(info->getDeviceInfo().empty());
    EXPECT_EQ(info->getSerialNumber(), std::nullopt);
    EXPECT_EQ(info->getDeviceName(), std::nullopt);
    EXPECT_EQ(info->getBrand(), std::nullopt);
}

TEST(TrelliumSystemInfo, NothingBeforeLoadAndNoReloadAfter) {
    TestRoot root;
    root.write(RELEASE_DIR + "/korvane_release_image", "IMAGE_VERSION=\"1.0.0\"\n");
    root.write(DEVICE_FILE, "serial_number=A\n");
    // Constructed directly, since the factory would already have loaded it. The constructor only
    // takes the two paths and reads nothing.
    korvane::TrelliumSystemInfo info(root(RELEASE_DIR), root(DEVICE_FILE));
    EXPECT_EQ(info.getImageVersion(), std::nullopt);
    EXPECT_EQ(info.getSerialNumber(), std::nullopt);

    info.load();
    // Both files change between the two calls, so a second load() that read either of them would
    // show up as 2.0.0 or B.
    root.write(RELEASE_DIR + "/korvane_release_image", "IMAGE_VERSION=\"2.0.0\"\n");
    root.write(DEVICE_FILE, "serial_number=B\n");
    info.load();
    EXPECT_EQ(info.getImageVersion(), "1.0.0");
    EXPECT_EQ(info.getSerialNumber(), "A");
}

TEST(SystemInfoLinux, ReadsOsReleaseKernelAndFixedIdentity) {
    TestRoot root;
    root.write("/etc/os-release",
               "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
               "VERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\nID=debian\n");
    ::testing::internal::CaptureStderr();
    const auto info = createOnDevelopment(root);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "SystemInfoFactory: Creating SystemInfoLinux for generic Linux"),
              std::string::npos);

    const struct utsname k = kernel();
    // There is no release directory below this root, so the image name is the built-in text.
    EXPECT_EQ(info->getImageName(), "Trellium Generic Linux System");
    EXPECT_EQ(info->getImageReleaseDate(), "N/A");
    EXPECT_EQ(info->getImageCodeName(), "bookworm");
    EXPECT_EQ(info->getDistroName(), "Debian GNU/Linux");
    // Taken from VERSION_ID. The VERSION key would not do, because its table entry ends up holding
    // the kernel's text.
    EXPECT_EQ(info->getDistroVersion(), "12");
    EXPECT_EQ(info->getHardwareName(), std::string(k.machine));
    EXPECT_EQ(info->getHostname(), std::string(k.nodename));
    // The kernel's version text replaces the distribution's.
    EXPECT_EQ(info->getReleaseInfo().at("VERSION"), std::string(k.version));
    EXPECT_EQ(info->getReleaseInfo().at("SYSNAME"), std::string(k.sysname));
    EXPECT_EQ(info->getReleaseInfo().at("RELEASE"), std::string(k.release));
    // The serial number, type, name and brand are constants for a development computer; no file
    // written here contains them.
    EXPECT_EQ(info->getSerialNumber(), "0000000001");
    EXPECT_EQ(info->getDeviceType(), "GenericLinux");
    EXPECT_EQ(info->getDeviceName(), "DevEnvironment");
    EXPECT_EQ(info->getBrand(), "Orvel Trellium");
}

TEST(SystemInfoLinux, DistroNameFallsBackToId) {
    TestRoot root;
    root.write("/etc/os-release", "ID=debian\n");
    // ID serves only when NAME is absent; with both present, as in the test before, NAME is
    // returned.
    EXPECT_EQ(createOnDevelopment(root)->getDistroName(), "debian");
}

TEST(SystemInfoLinux, MissingOsReleaseIsAWarning) {
    TestRoot root;
    ::testing::internal::CaptureStderr();
    const auto info = createOnDevelopment(root);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("SystemInfoLinux: Could not open " + root("/etc/os-release")),
              std::string::npos);
    // Nothing is invented for the missing distribution, while the fixed identity remains
    // available.
    EXPECT_EQ(info->getDistroName(), std::nullopt);
    EXPECT_EQ(info->getSerialNumber(), "0000000001");
}

// A release directory below the root, as a run writes it, names the image before the
// repository and the executable do; the development identity stays.
TEST(SystemInfoLinux, ReleaseFilesBelowTheRootNameTheImage) {
    TestRoot root;
    // This git would answer v9.9.9, so a version taken from the repository could not pass for the
    // one in the release file.
    ProgramTable::setStandIn(korvane::utils::PROGRAM_GIT, root.script("/bin/git", "echo v9.9.9"));
    root.write("/etc/os-release", "ID=debian\nVERSION_CODENAME=bookworm\n");
    root.write(RELEASE_DIR + "/korvane_release_image",
               "IMAGE_NAME=\"korvane-tessaro-image\"\nIMAGE_VERSION=\"1.0.0-3-gabc\"\n"
               "IMAGE_BUILD_TIMESTAMP=\"2026-12-30T10:00:00\"\n");
    const auto info = createOnDevelopment(root);
    EXPECT_EQ(info->getImageName(), "korvane-tessaro-image");
    EXPECT_EQ(info->getImageVersion(), "1.0.0-3-gabc");
    EXPECT_EQ(info->getImageBuildTimestamp(), "2026-12-30T10:00:00");
    // The release file gives neither a date nor a code name, so these keep their usual sources:
    // the fixed text and os-release.
    EXPECT_EQ(info->getImageReleaseDate(), "N/A");
    EXPECT_EQ(info->getImageCodeName(), "bookworm");
    EXPECT_EQ(info->getSerialNumber(), "0000000001");
    ProgramTable::clearStandIns();

    // Without a prefix of its own it looks below KORVANE_ROOT.
    const char* const before = std::getenv("KORVANE_ROOT");
    // Copied because setenv may invalidate the pointer returned by getenv; afterwards the pointer
    // is only tested for null.
    const std::string kept = before ? before : "";
    ::setenv("KORVANE_ROOT", root.path().c_str(), 1);
    korvane::SystemInfoLinux unprefixed;
    unprefixed.load();
    // A variable that was unset is removed again and not left empty. This happens before the
    // getter is called, so the release data must have been read by load().
    if (before) ::setenv("KORVANE_ROOT", kept.c_str(), 1); else ::unsetenv("KORVANE_ROOT");
    EXPECT_EQ(unprefixed.getImageVersion(), "1.0.0-3-gabc");
}

struct GitCase {
    const char* name;
    const char* script;  // body of the stand-in for git
    OptionalText expected;
    const char* calls;   // the argument lines it was called with
};

std::ostream& operator<<(std::ostream& out, const GitCase& c) { return out << c.name; }

class ImageVersion : public ::testing::TestWithParam<GitCase> {
protected:
    void TearDown() override { ProgramTable::clearStandIns(); }
};

TEST_P(ImageVersion, AsksGitForTheTagThenAnyName) {
    TestRoot root;
    // Every call appends its arguments to a file "calls" beside the script. Comparing that file as
    // a whole checks the order of the calls and also that no further call was made.
    ProgramTable::setStandIn(korvane::utils::PROGRAM_GIT,
                             root.script("/bin/git", "echo \"$@\" >> \"$(dirname \"$0\")/calls\"\n" +
                                                         std::string(GetParam().script)));
    root.write("/etc/os-release", "ID=debian\n");
    const auto info = createOnDevelopment(root);
    EXPECT_EQ(info->getImageVersion(), GetParam().expected);
    EXPECT_EQ(root.read("/bin/calls"), GetParam().calls);
}

const char* const BOTH = "describe --tags --abbrev=0\ndescribe --tags --always\n";

// The output is trimmed, so "  v1.4.0" and a line feed become "v1.4.0", and one call is enough.
// The second command follows when the first fails, or when it succeeds with nothing but blanks. If
// both fail there is no version.
INSTANTIATE_TEST_SUITE_P(
    Answers, ImageVersion,
    ::testing::Values(GitCase{"tag", "printf '  v1.4.0\\n'", "v1.4.0", "describe --tags --abbrev=0\n"},
                      GitCase{"noTag", "case \"$*\" in *abbrev*) exit 128;; esac; echo 3f2a1bc", "3f2a1bc", BOTH},
                      GitCase{"blankTag", "case \"$*\" in *abbrev*) echo '  ';; *) echo 3f2a1bc;; esac", "3f2a1bc",
                              BOTH},
                      GitCase{"noRepository", "exit 128", std::nullopt, BOTH}));

// Uses the fixture for its clean-up only; GetParam() must not be called in a test without
// parameters.
TEST_F(ImageVersion, WithoutGitIsNothing) {
    TestRoot root;
    // Nothing exists at this path, so the program cannot even be started; that counts the same as
    // a git without an answer.
    ProgramTable::setStandIn(korvane::utils::PROGRAM_GIT, root("/bin/no-such-git"));
    EXPECT_EQ(createOnDevelopment(root)->getImageVersion(), std::nullopt);
}

TEST(SystemInfoLinux, BuildTimestampIsTheExecutablesModificationTime) {
    TestRoot root;
    root.write("/opt/app/korvane-ledgerd", "binary");
    // Local time in whole seconds, since the expected text carries neither a zone nor a fraction.
    const QDateTime modified(QDate(2024, 1, 31), QTime(13, 45, 0), Qt::LocalTime);
    QFile executable(QString::fromStdString(root("/opt/app/korvane-ledgerd")));
    // Qt sets a file time only on an open file; ReadWrite keeps the content.
    ASSERT_TRUE(executable.open(QFile::ReadWrite));
    ASSERT_TRUE(executable.setFileTime(modified, QFileDevice::FileModificationTime));
    executable.close();
    std::filesystem::create_directories(root("/proc/self"));
    // Takes the place of the link Linux keeps to the running executable. The time must come from
    // the link's target.
    std::filesystem::create_symlink(root("/opt/app/korvane-ledgerd"), root("/proc/self/exe"));

    EXPECT_EQ(createOnDevelopment(root)->getImageBuildTimestamp(), "2024-01-31T13:45:00");
}

TEST(SystemInfoLinux, BuildTimestampOfAMissingExecutableIsNothing) {
    TestRoot root;
    EXPECT_EQ(createOnDevelopment(root)->getImageBuildTimestamp(), std::nullopt);
    std::filesystem::create_directories(root("/proc/self"));
    // First there was no link at all, now there is one that leads nowhere; both have to give
    // nothing instead of an error.
    std::filesystem::create_symlink(root("/opt/gone"), root("/proc/self/exe"));
    EXPECT_EQ(createOnDevelopment(root)->getImageBuildTimestamp(), std::nullopt);
}

TEST(SystemInfoLinux, RealProcessHasABuildTimestamp) {
    // No prefix is given, so the stamp belongs to the test program itself. Its value is unknown,
    // hence only the ISO format is checked.
    korvane::SystemInfoLinux info;
    info.load();
    const OptionalText stamp = info.getImageBuildTimestamp();
    ASSERT_TRUE(stamp.has_value());
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(*stamp), Qt::ISODate).isValid()) << *stamp;
}

}  // namespace
