#pragma once

#include "korvane_datastructures_common.pb.h"

#include <optional>
#include <string>

namespace korvane::datastructures {

// Idle time of a screen-time key ("ONE_MIN" ... "SIXTY_MIN", "NEVER").
struct ScreenTime {
    bool off;     // "NEVER": the timer is switched off
    int minutes;  // idle minutes otherwise
    std::string shownAs;
};

// The screen time of a key; nothing for a key outside the table.
std::optional<ScreenTime> screenTime(const std::string& key);

// Where a scheduled export goes by its data location.
enum class ExportLocationKind {
    None,          // "": the scheduled export does not run
    Usb,           // "USB": first mounted USB storage device
    Internal,      // "MTP": the device's own export storage
    NetworkShare,  // any other text: the share of that connection name
};

ExportLocationKind exportLocationKind(const std::string& dataLocation);

// Days between two scheduled exports; nothing for kNone and for numbers outside the table.
std::optional<int> scheduleIntervalDays(int scheduleType);

// The character text that the touch interface sends for a stored separator or decimal-mark
// name ("COMMA" ",", "SEMICOLON" ";", "TABULATOR" backslash and "t", "PIPE" "|", "DOT" ".");
// any other text unchanged.
std::string csvCharacterOfName(const std::string& name);

// The field separator the CSV writer uses for a request's text: a tab for the empty text and
// for backslash-t, otherwise the first character.
char csvSeparatorOf(const std::string& text);

// The decimal mark the CSV writer uses: "," or "."; nothing for any other text (the writer
// then logs it and uses ".").
std::optional<char> csvDecimalMarkOf(const std::string& text);

}  // namespace korvane::datastructures
