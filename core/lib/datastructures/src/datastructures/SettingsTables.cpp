#include "datastructures/SettingsTables.h"

#include <algorithm>
#include <array>

namespace korvane::datastructures {

namespace {

struct ScreenTimeRow {
    const char* key;
    ScreenTime time;
};

const std::array<ScreenTimeRow, 8> SCREEN_TIMES{{
    {"ONE_MIN", {false, 1, "1 min"}},
    {"TWO_MIN", {false, 2, "2 min"}},
    {"FIVE_MIN", {false, 5, "5 min"}},
    {"TEN_MIN", {false, 10, "10 min"}},
    {"TWENTY_MIN", {false, 20, "20 min"}},
    {"THIRTY_MIN", {false, 30, "30 min"}},
    {"SIXTY_MIN", {false, 60, "60 min"}},
    {"NEVER", {true, 0, "never"}},
}};

struct NameRow {
    const char* name;
    const char* character;
};

constexpr std::array<NameRow, 5> CSV_CHARACTERS{{
    {"COMMA", ","},
    {"SEMICOLON", ";"},
    {"TABULATOR", "\\t"},
    {"PIPE", "|"},
    {"DOT", "."},
}};

}  // namespace

std::optional<ScreenTime> screenTime(const std::string& key) {
    const auto row = std::find_if(SCREEN_TIMES.begin(), SCREEN_TIMES.end(),
                                  [&key](const ScreenTimeRow& r) { return key == r.key; });
    if (row == SCREEN_TIMES.end()) return std::nullopt;
    return row->time;
}

ExportLocationKind exportLocationKind(const std::string& dataLocation) {
    if (dataLocation.empty()) return ExportLocationKind::None;
    if (dataLocation == "USB") return ExportLocationKind::Usb;
    if (dataLocation == "MTP") return ExportLocationKind::Internal;
    return ExportLocationKind::NetworkShare;
}

std::optional<int> scheduleIntervalDays(int scheduleType) {
    namespace common = proto::korvane::ds::common;
    switch (scheduleType) {
        case common::kDaily: return 1;
        case common::kWeekly: return 7;
        case common::kMonthly: return 30;
        case common::kQuaterly: return 90;
        case common::kYearly: return 365;
        default: return std::nullopt;
    }
}

std::string csvCharacterOfName(const std::string& name) {
    const auto row = std::find_if(CSV_CHARACTERS.begin(), CSV_CHARACTERS.end(),
                                  [&name](const NameRow& r) { return name == r.name; });
    return row == CSV_CHARACTERS.end() ? name : row->character;
}

char csvSeparatorOf(const std::string& text) {
    if (text.empty() || text == "\\t") return '\t';
    return text.front();
}

std::optional<char> csvDecimalMarkOf(const std::string& text) {
    if (text == "," || text == ".") return text.front();
    return std::nullopt;
}

}  // namespace korvane::datastructures
