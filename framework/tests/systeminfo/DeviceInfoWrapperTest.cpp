/*
 * Checks that DeviceInfoWrapper reads and writes an ini file of device values, and what it answers
 * when that file is missing, empty, malformed or out of reach. Each test works below its own
 * TestRoot, writes the file by hand or through SetValue, and reads it back through GetValue and
 * GetAllValues.
 */
#include "systeminfo/DeviceInfoWrapper.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using korvane::systeminfo::test::TestRoot;
using korvane::tools::prod::DeviceInfoWrapper;
using Values = std::map<std::string, std::string>;

const std::string FILE_PATH = "/mnt/emmc_config/dev_info/kvn_device_info.ini";

TEST(DeviceInfoWrapper, ReadsGeneralAndSectionKeys) {
    TestRoot root;
    root.write(FILE_PATH,
               "serial_number=ABC123\ndevice_type=2\nbrand=\"Orvel Trellium\"\n"
               "[factory]\ndate=2024-05-01\n");
    DeviceInfoWrapper info(root(FILE_PATH));
    // Keys ahead of the first section keep their plain name, and keys in a section get its name in
    // front, as in "factory/date". The quotes around the brand are not part of the value.
    EXPECT_EQ(info.GetAllValues(), (Values{{"serial_number", "ABC123"},
                                           {"device_type", "2"},
                                           {"brand", "Orvel Trellium"},
                                           {"factory/date", "2024-05-01"}}));
    EXPECT_EQ(info.GetValue("serial_number"), "ABC123");
    EXPECT_EQ(info.GetValue("factory/date"), "2024-05-01");
    EXPECT_EQ(info.GetValue("device_name"), std::nullopt);
}

TEST(DeviceInfoWrapper, WrittenValuesRoundTripThroughANewInstance) {
    TestRoot root;
    const std::string path = root(FILE_PATH);  // its directories do not exist yet
    // The values hold what an ini format could misread: a comma, an equals sign, a semicolon,
    // quotes, a backslash and a letter outside ASCII.
    const Values written{{"serial_number", "SN-0042"},
                         {"device_name", "Velantor Bench 4 Ü"},
                         {"brand", "Orvel, Trellium"},
                         {"note", "a=b; \"quoted\" \\ back"},
                         {"factory/line", "3"}};
    // Every value is written by a new instance, so each write has to keep what the earlier ones
    // left in the file. The first write must also create the directories.
    for (const auto& [key, value] : written) EXPECT_TRUE(DeviceInfoWrapper(path).SetValue(key, value)) << key;

    DeviceInfoWrapper reader(path);
    for (const auto& [key, value] : written) EXPECT_EQ(reader.GetValue(key), value) << key;
    EXPECT_EQ(reader.GetAllValues(), written);

    // Writing an existing key replaces its value.
    EXPECT_TRUE(DeviceInfoWrapper(path).SetValue("serial_number", "SN-0043"));
    EXPECT_EQ(DeviceInfoWrapper(path).GetValue("serial_number"), "SN-0043");
}

TEST(DeviceInfoWrapper, CommaValueWrittenByHandIsKeptAsText) {
    TestRoot root;
    root.write(FILE_PATH, "brand=Orvel, Trellium\n");
    // A comma without quotes must not split the value into a list.
    EXPECT_EQ(DeviceInfoWrapper(root(FILE_PATH)).GetValue("brand"), "Orvel, Trellium");
}

TEST(DeviceInfoWrapper, MissingOrEmptyFileIsEmptyWithoutMessage) {
    TestRoot root;
    root.write("/empty.ini", "");
    for (const std::string& path : {root("/missing.ini"), root("/empty.ini")}) {
        ::testing::internal::CaptureStderr();
        // The capture already runs when the object is built, so a message from the constructor
        // would be noticed too. No file and an empty file both count as having no values, which is
        // not an error.
        DeviceInfoWrapper info(path);
        EXPECT_TRUE(info.GetAllValues().empty());
        EXPECT_EQ(info.GetValue("serial_number"), std::nullopt);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << path;
    }
    // Reading must not create the file.
    EXPECT_FALSE(std::filesystem::exists(root("/missing.ini")));
}

TEST(DeviceInfoWrapper, UnreadableOrMalformedFileFailsCleanly) {
    TestRoot root;
    // The section header lacks its closing bracket, so the file cannot be parsed even though the
    // key below it looks fine.
    root.write("/broken.ini", "[factory\nserial_number=ABC\n");
    // A directory where the file should be gives a path that exists but cannot be read as a file.
    std::filesystem::create_directories(root("/directory.ini"));
    for (const std::string& path : {root("/broken.ini"), root("/directory.ini")}) {
        DeviceInfoWrapper info(path);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(info.GetAllValues().empty());
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("Error in getting all values from device info file: " +
                                                                path),
                  std::string::npos);
        EXPECT_EQ(info.GetValue("serial_number"), std::nullopt);
        // SetValue must refuse when the present content cannot be read. Writing anyway would lose
        // that content, and the comparison after the loop shows that it is unchanged.
        EXPECT_FALSE(info.SetValue("serial_number", "X"));
    }
    EXPECT_EQ(root.read("/broken.ini"), "[factory\nserial_number=ABC\n");
}

TEST(DeviceInfoWrapper, SetValueFailsWhereNoFileCanBeMade) {
    TestRoot root;
    // A plain file stands where a directory is needed, so the path below it cannot be created.
    root.write("/plain", "not a directory");
    EXPECT_FALSE(DeviceInfoWrapper(root("/plain/dev_info/kvn_device_info.ini")).SetValue("serial_number", "X"));
}

}  // namespace
