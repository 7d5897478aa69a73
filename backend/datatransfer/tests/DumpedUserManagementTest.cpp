// The user-management switch read from pg_restore's data-only text of the settings tables: the
// current version of the record counts, escapes are undone, and what the text does not tell
// gives nothing.
#include <gtest/gtest.h>

#include "datatransfer/DumpedUserManagement.h"

#include <string>

namespace {

using korvane::datatransfer::userManagementEnabledInDumpText;

const std::string ITEMS_HEADER =
    "COPY public.t_applicationsettings (applicationsettings_id, current_version_id, settings_name, predefined) FROM "
    "stdin;\n";
const std::string VERSIONS_HEADER =
    "COPY public.t_applicationsettings_version (applicationsettings_version_id, applicationsettings_id, version, "
    "settings_value) FROM stdin;\n";

std::string dumpWith(const std::string& current, const std::string& versions) {
    return "--\n-- PostgreSQL database dump\n--\n\n" + ITEMS_HEADER + "{a1}\t{v0}\tAuditTrailSettings\tt\n{a2}\t" +
           current + "\tUserManagementSettings\tt\n\\.\n\n\n" + VERSIONS_HEADER + versions + "\\.\n\n";
}

TEST(DumpedUserManagement, TheCurrentVersionOfTheRecordTells) {
    const std::string versions =
        "{v0}\t{a1}\t1\t{\"auditTrailActive\":true}\n"
        "{v1}\t{a2}\t1\t{\"userManagementEnabled\":false}\n"
        "{v2}\t{a2}\t2\t{\"userManagementEnabled\":true}\n";
    EXPECT_EQ(userManagementEnabledInDumpText(dumpWith("{v2}", versions)), std::optional<bool>(true));
    EXPECT_EQ(userManagementEnabledInDumpText(dumpWith("{v1}", versions)), std::optional<bool>(false));
}

TEST(DumpedUserManagement, WhatTheTextDoesNotTellGivesNothing) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no settings tables", "COPY public.t_user (user_id) FROM stdin;\n{u}\n\\.\n"},
        {"no current version", dumpWith("\\N", "{v1}\t{a2}\t1\t{\"userManagementEnabled\":false}\n")},
        {"a version not held", dumpWith("{v9}", "{v1}\t{a2}\t1\t{\"userManagementEnabled\":false}\n")},
        {"an unreadable payload", dumpWith("{v1}", "{v1}\t{a2}\t1\tnot json\n")},
    };
    for (const auto& c : cases) EXPECT_EQ(userManagementEnabledInDumpText(c.text), std::nullopt) << c.what;
}

TEST(DumpedUserManagement, EscapesOfTheCopyTextAreUndone) {
    const std::string versions = "{v1}\t{a2}\t1\t{\"userManagementEnabled\":\\ttrue}\n";
    EXPECT_EQ(userManagementEnabledInDumpText(dumpWith("{v1}", versions)), std::optional<bool>(true));
}

}  // namespace
