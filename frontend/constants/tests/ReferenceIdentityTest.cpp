#include "ReferenceNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Reference {
    const char* name;
    const void* interfaceObject;
    const void* frameworkObject;
};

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

}  // namespace
