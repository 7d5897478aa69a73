/*
 * Pins down which texts the two request checks accept, with one table of texts and expected
 * verdicts for each check.
 */
#include <gtest/gtest.h>

#include "datetime/DateTimeRequestCheck.h"

using namespace korvane::datetime;

TEST(DateTimeRequestCheck, ClockTextsMustBeRealTimesInTheOneForm) {
    // 2024 is a leap year and 2023 is not, so February 29 passes only in the first row. Month 13
    // and hour 24 have the right shape but are out of range; the later rows break the shape
    // itself.
    const std::pair<const char*, bool> cases[] = {{"2024-02-29 23:59:59", true},       {"2023-02-29 12:00:00", false},
                                                  {"2024-13-01 00:00:00", false},      {"2024-01-01 24:00:00", false},
                                                  {"2024-1-01 00:00:00", false},       {"2024-01-01T00:00:00", false},
                                                  {" 2024-01-01 00:00:00", false},     {"2024-01-01 00:00:00 ", false},
                                                  {"2024-01-01 00:00:00;date", false}, {"", false}};
    // EXPECT keeps the loop going after a mismatch, and the streamed text tells which row failed.
    for (const auto& [text, valid] : cases) EXPECT_EQ(isUtcClockText(text), valid) << text;
}

TEST(DateTimeRequestCheck, TimeServersAreHostNamesOrIpv4Addresses) {
    const std::pair<std::string, bool> cases[] = {{"pool.ntp.org", true},
                                                  {"ntp1", true},
                                                  {"192.168.0.10", true},
                                                  {"a-b.example.de", true},
                                                  {std::string(63, 'a') + ".de", true},
                                                  {std::string(64, 'a') + ".de", false},
                                                  {"999.1.1.1", false},
                                                  {"1.2.3", false},
                                                  {"-ntp.org", false},
                                                  {"ntp-.org", false},
                                                  {"ntp..org", false},
                                                  {"ntp.org.", false},
                                                  {"ntp.org;reboot", false},
                                                  {"$(reboot)", false},
                                                  {"ntp org", false},
                                                  {"--help", false},
                                                  {"", false},
                                                  {"ntp.org\n", false}};
    for (const auto& [text, valid] : cases) EXPECT_EQ(isTimeServerName(text), valid) << text;
}
