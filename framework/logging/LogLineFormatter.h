#pragma once

#include <Poco/Formatter.h>
#include <Poco/PatternFormatter.h>
#include <Poco/AutoPtr.h>

#include <string>

namespace korvane::logging {

// Poco's pattern formatter with one more specifier, "%J": the operating-system thread id of
// the thread that logged the line. The id is carried in the message parameter "tid", set at
// the call site, because the file channels format on their own background threads.
class LogLineFormatter : public Poco::Formatter {
public:
    static constexpr const char* THREAD_ID_PARAMETER = "tid";

    explicit LogLineFormatter(const std::string& pattern);
    void format(const Poco::Message& message, std::string& text) override;

    static std::string currentThreadId();

private:
    Poco::AutoPtr<Poco::PatternFormatter> patternFormatter;
};

}  // namespace korvane::logging
