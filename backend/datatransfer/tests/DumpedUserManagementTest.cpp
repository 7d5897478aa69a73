// The user-management and audit-trail switches read from pg_restore's data-only text of the settings tables: the
// current version of the record in the application's schema counts, escapes are undone, what the
// text does not tell gives nothing, and a line over the cap is refused.
#include <gtest/gtest.h>

#include "datatransfer/DumpedUserManagement.h"

#include <string>

namespace {

using korvane::datatransfer::userManagementEnabledInDumpText;

// The column lists give the order of the tab-separated fields in the rows that dumpWith writes
// below each header.
const std::string ITEMS_HEADER =
    "COPY public.t_applicationsettings (applicationsettings_id, current_version_id, settings_name, predefined) FROM "
    "stdin;\n";
const std::string VERSIONS_HEADER =
    "COPY public.t_applicationsettings_version (applicationsettings_version_id, applicationsettings_id, version, "
    "settings_value) FROM stdin;\n";

// Builds both tables' data, each closed by the \. line that ends COPY data. current becomes the
// current_version_id of the user-management record {a2}, while the audit-trail record {a1} stays
// on {v0}. Each row in versions must end with its own newline, or the closing mark would run into
// it.
std::string dumpWith(const std::string& current, const std::string& versions) {
    return "--\n-- PostgreSQL database dump\n--\n\n" + ITEMS_HEADER + "{a1}\t{v0}\tAuditTrailSettings\tt\n{a2}\t" +
           current + "\tUserManagementSettings\tt\n\\.\n\n\n" + VERSIONS_HEADER + versions + "\\.\n\n";
}

TEST(DumpedUserManagement, TheCurrentVersionOfTheRecordTells) {
    const std::string versions =
        "{v0}\t{a1}\t1\t{\"auditTrailActive\":true}\n"
        "{v1}\t{a2}\t1\t{\"userManagementEnabled\":false}\n"
        "{v2}\t{a2}\t2\t{\"userManagementEnabled\":true}\n";
    EXPECT_EQ(userManagementEnabledInDumpText(dumpWith("{v2}", versions)).enabled, std::optional<bool>(true));
    // {v2} has the higher version number and is still in the text, so false here shows that
    // current_version_id decides, not the latest version.
    EXPECT_EQ(userManagementEnabledInDumpText(dumpWith("{v1}", versions)).enabled, std::optional<bool>(false));
    // The audit trail's switch alike, from its own record.
    EXPECT_EQ(userManagementEnabledInDumpText(dumpWith("{v1}", versions)).auditTrail, std::optional<bool>(true));
    // The user-management payload is an empty object here, and the audit-trail switch must still
    // be read.
    const std::string trailOff = "{v0}\t{a1}\t1\t{\"auditTrailActive\":false}\n{v1}\t{a2}\t1\t{}\n";
    EXPECT_EQ(userManagementEnabledInDumpText(dumpWith("{v1}", trailOff)).auditTrail, std::optional<bool>(false));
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
    // The empty refusal matters as much as the missing value: it keeps "not told" apart from
    // "refused".
    for (const auto& c : cases) {
        const auto dumped = userManagementEnabledInDumpText(c.text);
        EXPECT_EQ(dumped.enabled, std::nullopt) << c.what;
        EXPECT_EQ(dumped.refusal, "") << c.what;
    }
}

TEST(DumpedUserManagement, EscapesOfTheCopyTextAreUndone) {
    // The C++ literal yields a backslash and a t, which is how COPY text writes a tab. Undone, it
    // is whitespace that JSON allows before true; left as it is, the payload would not parse.
    const std::string versions = "{v1}\t{a2}\t1\t{\"userManagementEnabled\":\\ttrue}\n";
    EXPECT_EQ(userManagementEnabledInDumpText(dumpWith("{v1}", versions)).enabled, std::optional<bool>(true));
}

TEST(DumpedUserManagement, OnlyTheApplicationSchemaCounts) {
    std::string other = dumpWith("{v2}", "{v2}\t{a2}\t2\t{\"userManagementEnabled\":true}\n");
    // The trailing space keeps the first name from matching the longer _version table. Seven
    // characters are the length of "public.", so just the schema changes.
    for (const std::string table : {"t_applicationsettings ", "t_applicationsettings_version "})
        other.replace(other.find("public." + table), 7, "aaa.");
    // The other schema's tables come first and say true, so stopping at the first match would give
    // the wrong answer.
    const std::string text = other + dumpWith("{v1}", "{v1}\t{a2}\t1\t{\"userManagementEnabled\":false}\n");
    EXPECT_EQ(userManagementEnabledInDumpText(text).enabled, std::optional<bool>(false));
    EXPECT_EQ(userManagementEnabledInDumpText(other).enabled, std::nullopt);
}

TEST(DumpedUserManagement, ALineOverTheCapIsRefused) {
    using korvane::datatransfer::DUMPED_SETTINGS_ROW_CAP;
    const std::string payload = "{\"userManagementEnabled\":true,\"x\":\"";
    // size counts only the filling x characters. Around them stand 12 characters of leading
    // fields, the 35 of payload and 2 that close the JSON, before the newline.
    const auto row = [&](std::size_t size) { return "{v1}\t{a2}\t1\t" + payload + std::string(size, 'x') + "\"}\n"; };
    // The line comes to 12 + 35 + (cap - 20 - 35) + 2, which is 6 below the cap without its
    // newline. The row below with size equal to the cap is 49 over it.
    const auto atCap = userManagementEnabledInDumpText(dumpWith("{v1}", row(DUMPED_SETTINGS_ROW_CAP - 20 - payload.size())));
    EXPECT_EQ(atCap.refusal, "");
    const auto over = userManagementEnabledInDumpText(dumpWith("{v1}", row(DUMPED_SETTINGS_ROW_CAP)));
    EXPECT_EQ(over.enabled, std::nullopt);
    EXPECT_EQ(over.refusal, korvane::datatransfer::DUMPED_SETTINGS_TOO_LARGE_REFUSAL_TEXT);
}

}  // namespace
