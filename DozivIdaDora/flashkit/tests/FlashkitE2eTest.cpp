#include "FlashkitFixture.h"

#include <gtest/gtest.h>

using korvane::flashkit::testing::firmwareBytes;
using korvane::flashkit::testing::FlashkitFixture;

namespace {

class Flashkit : public FlashkitFixture {};

}  // namespace

TEST_F(Flashkit, UpdatesThePowerBoardByteForByte) {
    const auto bytes = firmwareBytes("v2.3.4", 5000);
    const std::string file = image("bulp", bytes);
    const Run result = flashkit({"-t", "BULP", "-p", bulp, file});
    ASSERT_EQ(result.status, 0) << result.output;
    for (const char* text : {"Starting BTL from ", " via DozivIdaDora.", "Skipping reply check for BTL start.",
                             "BTL started", "BTL found on ", "Clear device programmable flash",
                             "Validate attempt 1 succesful", "Starting app"})
        EXPECT_TRUE(has(result, text)) << text << "\n" << result.output;
    expectFlashed("bulp", bytes);
    // The started application reports the version of the image.
    const Run version = flashkit({"-t", "BULP", "-p", bulp, "--getFwVersion"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(has(version, "Software Version: 2.3.4\n")) << version.output;
}

TEST_F(Flashkit, UpdatesTheAdapterBoardByteForByte) {
    const auto bytes = firmwareBytes("v1.4.0", 3000);
    const Run result = flashkit({"-p", uartA, image("vex", bytes)});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(has(result, " via A.-commands.")) << result.output;
    expectFlashed("adapter A", bytes);
    EXPECT_EQ(history("adapter A").rfind("A.1000,A.1250,btl0,btl1,btl2,", 0), 0u);
    const Run version = flashkit({"-p", uartA, "--getFwVersion"});
    EXPECT_TRUE(has(version, "Software Version: 1.4.0\n")) << version.output;
}

TEST_F(Flashkit, ActiveBootloaderSkipsTheEntry) {
    control("bulp version=1.0.0");
    const auto bytes = firmwareBytes("v1.1.0", 600);
    // Enter the bootloader by hand, as a run that failed half-way leaves it.
    ASSERT_EQ(run(KORVANE_WIRECLI_PATH, {"-p", bulp, "-c", "20", "-1", "1"}).status, 0);
    const Run check = flashkit({"-p", bulp, "--checkBtl"});
    EXPECT_EQ(check.status, 0);
    EXPECT_TRUE(has(check, "Bootloader is active.\n\tBTL APP : KORVANE-BTL\n")) << check.output;
    const Run result = flashkit({"-t", "BULP", "-p", bulp, image("again", bytes)});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(has(result, "BTL started"));
    EXPECT_FALSE(has(result, "BTL found on "));
    expectFlashed("bulp", bytes);
}

TEST_F(Flashkit, RefusedFilesNeverReachTheBoard) {
    const auto lines = images.lines(image("good", firmwareBytes("v1.0.0", 400)));
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    auto flipped = lines;
    flipped[2][12] = flipped[2][12] == 'A' ? 'B' : 'A';
    auto cut = lines;
    cut[3].resize(cut[3].size() / 2);
    auto trailing = lines;
    trailing.push_back("S70508004000B2");
    trailing.push_back(lines[1]);
    const Case cases[] = {{"flipped.srec", flipped}, {"cut.srec", cut}, {"after-end.srec", trailing}};
    for (const auto& c : cases) {
        const std::string path = images.write(c.name, c.lines);
        const Run result = flashkit({"-t", "BULP", "-p", bulp, path});
        EXPECT_EQ(result.status, 255) << c.name;
        EXPECT_TRUE(has(result, "Invalid UpdateFile: " + path + "\nUpdate process failed!\n")) << result.output;
        EXPECT_EQ(history("bulp"), "\n") << c.name;
    }
    // A file outside the range is refused after the bootloader answered, before any erase.
    const std::string outside = images.image("outside", firmwareBytes("v1.0.0", 64), 0x08003FFF, {"-address-length=4"});
    const Run result = flashkit({"-t", "BULP", "-p", bulp, outside});
    EXPECT_EQ(result.status, 255) << result.output;
    EXPECT_TRUE(has(result, "Invalid UpdateFile or File does not fit to device" + outside)) << result.output;
    EXPECT_EQ(history("bulp").find("btl1"), std::string::npos);
}

TEST_F(Flashkit, ManifestDecidesWhetherToUpdate) {
    control("bulp version=1.2.0");
    const std::string file = image("m", firmwareBytes("v1.3.0", 300));
    struct Case {
        const char* name;
        std::string manifest;
        std::string file;
        int status;
        std::string text;
    };
    const Case cases[] = {
        {"same as running", R"({"fw_version": "v1.2.0", "hash": "x"})", image("same", firmwareBytes("v1.2.0", 300)), 0,
         "No update necessary (Firmware v1.2.0)."},
        {"file differs", R"({"fw_version": "1.4.0"})", file, 255,
         "Fw-version in update-file (v1.3.0) does not suite version from config (v1.4.0)"},
        {"no file", R"({"fw_version": "1.3.0"})", "", 255, "No update file (srec) provided!"},
        {"no version in file", R"({"fw_version": "1.3.0"})", image("nov", firmwareBytes("-", 64)), 255,
         "No version-number found in update-file (srec)!"},
        {"bad JSON", "{", file, 255, "Failed to parse JSON: "},
        {"single quotes", "{'fw_version': '1.3.0'}", file, 255, "Failed to parse JSON: Missing a name for object member."},
        {"bad version", R"({"fw_version": "1.3"})", file, 255, "Version string must be in format major.minor.patch"},
    };
    for (const auto& c : cases) {
        const std::string before = history("bulp");
        std::vector<std::string> arguments{"-t", "BULP", "-p", bulp, "-c", writeFile("manifest.json", c.manifest)};
        if (!c.file.empty()) arguments.push_back(c.file);
        const Run result = flashkit(arguments);
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.output;
        EXPECT_TRUE(has(result, c.text)) << c.name << "\n" << result.output;
        EXPECT_EQ(history("bulp"), before.substr(0, before.size() - 1) + (before.size() > 1 ? ",4\n" : "4\n"))
            << c.name;
    }
    const Run upgrade = flashkit({"-t", "BULP", "-p", bulp, "-c",
                                  writeFile("up.json", R"({"fw_version": "v1.3.0", "target_board": "BULP"})"), file});
    EXPECT_EQ(upgrade.status, 0) << upgrade.output;
    EXPECT_TRUE(has(upgrade, "\tTarget board: BULP\n")) << upgrade.output;
    EXPECT_TRUE(has(upgrade, "Upgrading Firmware from v1.2.0 to v1.3.0")) << upgrade.output;
    EXPECT_FALSE(has(upgrade, "Skipping reply check")) << upgrade.output;
    control("bulp version=2.0.0");
    const std::string older = image("older", firmwareBytes("v1.9.9", 300));
    const Run downgrade =
        flashkit({"-t", "BULP", "-p", bulp, "-c", writeFile("down.json", R"({"fw_version": "1.9.9"})"), older});
    EXPECT_TRUE(has(downgrade, "Downgrading Firmware from v2.0.0 to v1.9.9")) << downgrade.output;
}

TEST_F(Flashkit, QueriesAndTextCommands) {
    const Run bulpVersion = flashkit({"-t", "BULP", "-p", bulp, "--getFwVersion"});
    EXPECT_EQ(bulpVersion.status, 0);
    EXPECT_TRUE(has(bulpVersion, "Software Version: 1.2.0\n")) << bulpVersion.output;
    const Run vexVersion = flashkit({"-p", uartA, "--getFwVersion"});
    EXPECT_TRUE(has(vexVersion, "Software Version: 0.63.5\n")) << vexVersion.output;

    const Run store = flashkit({"-p", uartA, "--sendCmdVEX", "A.2007#PCB-4711"});
    EXPECT_EQ(store.status, 0);
    EXPECT_EQ(store.output, "!\r\n\n");
    const Run read = flashkit({"-p", uartA, "--sendCmdVEX", "A.2006"});
    EXPECT_EQ(read.output, "I.26#,PCB-4711\r\n\n");

    const Run notActive = flashkit({"-p", bulp, "--checkBtl"});
    EXPECT_EQ(notActive.status, 0);
    EXPECT_TRUE(has(notActive, "Bootloader is not active!")) << notActive.output;

    control("bulp fault=silence,count=-1");
    const Run silent = flashkit({"-t", "BULP", "-p", bulp, "--getFwVersion"});
    EXPECT_EQ(silent.status, 255);
    EXPECT_TRUE(has(silent, "Unable to read current firmware version!\nError in preprocessing!\n")) << silent.output;
}

TEST_F(Flashkit, CommandLineFailures) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* text;
    };
    const Case cases[] = {
        {{"-t", "bulp", "x.srec"}, 255, "Devicetype unknown!\nUpdate process failed!\n"},
        {{"--checkBtl"}, 255, "Unable to open com \nError in preprocessing!\n"},
        {{"-t", "BULP", "-p", "/nonexistent", "--checkBtl"}, 255, "Unable to open com /nonexistent\n"},
        {{"--sendCmdVEX", "A.2006"}, 255, "No valid UART port found!\n"},
        {{"--listPorts", "--checkBtl"}, 0, "\nPort: "},
        {{"--version"}, 0, "STM32 Updater 1.5.1"},
        {{"--help"}, 0, "Select target to update (VEX, BULP)"},
        {{"--bogus"}, 255, "Unknown option 'bogus'."},
    };
    for (const auto& c : cases) {
        const Run result = flashkit(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.front() << "\n" << result.output;
        EXPECT_TRUE(has(result, c.text)) << c.arguments.front() << "\n" << result.output;
    }
}
