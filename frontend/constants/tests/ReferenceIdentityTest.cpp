/*
 * Checks that each interface name in the reference list is the framework object itself rather than
 * a copy with equal text, and that a second source file sees the same addresses. The two X-macro
 * lists are expanded here into tables of names and addresses; addressesSeenBySecondUnit() expands
 * them again in its own translation unit for comparison. The last test scans the interface's
 * sources for framework names that have an interface name of their own.
 */
#include "ReferenceNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

namespace {

struct Reference {
    const char* name;
    const void* interfaceObject;
    const void* frameworkObject;
};

// The # operator turns the listed name into its text, so TlVar::PH_UNIT gives the key
// "TlVar::PH_UNIT" along with the address of that object.
#define KORVANE_UI_REFERENCE_ROW(name, framework) {#name, &ui::name, &framework},
const std::vector<Reference> REFERENCES = {KORVANE_UI_REFERENCES(KORVANE_UI_REFERENCE_ROW)};

#define KORVANE_UI_OWN_ROW(name) {#name, &ui::name},
const std::map<std::string, const void*> OWN_OBJECTS = {KORVANE_UI_OWN_OBJECTS(KORVANE_UI_OWN_ROW)};

TEST(ReferenceIdentity, EveryInterfaceNameIsTheFrameworkObject)
{
    for (const auto& reference : REFERENCES) {
        EXPECT_EQ(reference.interfaceObject, reference.frameworkObject) << reference.name;
    }
}

TEST(ReferenceIdentity, AnotherSourceFileSeesTheSameObjects)
{
    const auto seen = addressesSeenBySecondUnit();
    // A name listed twice among the references, or in both lists, collapses to one key in the
    // returned map and fails this count. ASSERT stops the test here, before at() could throw on a
    // missing name.
    ASSERT_EQ(seen.size(), REFERENCES.size() + OWN_OBJECTS.size());
    for (const auto& reference : REFERENCES) {
        EXPECT_EQ(seen.at(reference.name), reference.interfaceObject) << reference.name;
    }
    for (const auto& [name, address] : OWN_OBJECTS) {
        EXPECT_EQ(seen.at(name), address) << name;
    }
}

TEST(ReferenceIdentity, EqualTextsOfDifferentRecordsStayApart)
{
    EXPECT_EQ(&ui::PREDEFINED_USER_UUID, &ui::DEFAULT_USER_UUID);
    EXPECT_EQ(ui::OUR_SOUR_METHOD_UUID, ui::DEFAULT_USER_UUID);
    EXPECT_NE(&ui::OUR_SOUR_METHOD_UUID, &ui::DEFAULT_USER_UUID);
    EXPECT_EQ(ui::PREDEFINED_ITEM_CREATOR_UUID, ui::ADMIN_ROLE_UUID);
    EXPECT_NE(&ui::PREDEFINED_ITEM_CREATOR_UUID, &ui::ADMIN_ROLE_UUID);
    // The pH sensor type and the pH quantity key: one text, two constants.
    EXPECT_EQ(ui::TlVar::SENSOR_TYPE_PH, ui::TlVar::PH_KEY);
    EXPECT_NE(&ui::TlVar::SENSOR_TYPE_PH, &ui::TlVar::PH_KEY);
}

// The framework's names of the values the interface names itself: predefined items, languages,
// sensor types and quantity texts. Outside this folder the interface reads its own names only.
TEST(ReferenceIdentity, InterfaceSourcesReadTheInterfaceNames)
{
    namespace fs = std::filesystem;
    // The closing word boundary keeps the interface's names out: O2_CALIBRATION_SETTING_ID
    // matches, O2_CALIBRATION_SETTING_UUID does not.
    static const std::regex frameworkName(
        R"(\b(SENSOR_TYPE_NAME_\w+|QUANTITY_\w+_(NAME|SYMBOL|LABEL|UNIT|UNIT_2|UNIT_3)|METHOD_DATA_LOGGER_NAME|)"
        R"(SUPPORTED_LOCALES|PREDEFINED_RECORD_\w+|(O2|COND|TURB)_CALIBRATION_SETTING(_VERSION)?_ID|)"
        R"(AUDIT_TRAIL_SETTINGS_ID|DATA_TRANSFER_SETTING_ID|METHOD_(OUR_SOUR|FREE_MEASUREMENT|LYR_CHECK|DATA_LOGGER)(_VERSION)?_ID)\b)");
    const fs::path interface = fs::path(KORVANE_SOURCE_DIR) / "frontend";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(interface)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
        // The first path component decides: constants/TlVar.h is skipped, while a constants folder
        // deeper down is still read.
        if (fs::relative(path, interface).begin()->string() == "constants") continue;
        ++files;
        std::ifstream in(path);
        std::string line;
        // Lines are matched as plain text, so a framework name in a comment or string fails too.
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch found;
            EXPECT_FALSE(std::regex_search(line, found, frameworkName))
                << path.string() << ":" << number << " reads " << found.str();
        }
    }
    // Keeps the test from passing because the scan found next to nothing to read.
    EXPECT_GT(files, 100);
}

}  // namespace
