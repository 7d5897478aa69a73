#pragma once

#include <Poco/AutoPtr.h>
#include <Poco/Formatter.h>
#include <Poco/PatternFormatter.h>
#include <Poco/Timestamp.h>

#include <string>
#include <vector>

namespace korvane::logging {

// Poco's pattern formatter with one more specifier, "%J": the operating-system thread id of
// the thread that logged the line. The id is carried in the message parameter "tid", set at
// the call site, because the file channels format on their own background threads.
//
// A pattern of literals and the specifiers %Y %m %d %H %M %S %i %Z %P %J %q %t (time in UTC,
// as Poco's formatter keeps it without properties) is formatted here directly, with the same
// text as Poco's formatter gives; any other pattern goes through Poco's formatter.
class LogLineFormatter : public Poco::Formatter {
public:
    static constexpr const char* THREAD_ID_PARAMETER = "tid";

    explicit LogLineFormatter(const std::string& pattern);
    void format(const Poco::Message& message, std::string& text) override;

    // The fields of one line, as a message of this process would carry them.
    struct Line {
        Poco::Timestamp time;
        int priority;
        const std::string& text;
        const std::string& threadId;
    };
    // Appends the line without a Poco::Message; false (and nothing appended) when the pattern
    // needs Poco's formatter.
    bool format(const Line& line, std::string& text) const;

    static std::string currentThreadId();

private:
    // One piece of the pattern: a specifier's letter, or 0 for the literal text.
    struct Step {
        char field;
        std::string literal;
    };
    static bool compile(const std::string& pattern, std::vector<Step>& steps);
    void append(const Line& line, long pid, std::string& text) const;

    std::vector<Step> steps;  // empty when the pattern needs Poco's formatter
    Poco::AutoPtr<Poco::PatternFormatter> patternFormatter;
};

}  // namespace korvane::logging
