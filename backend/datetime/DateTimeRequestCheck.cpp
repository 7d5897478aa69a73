#include "datetime/DateTimeRequestCheck.h"

#include <QDateTime>
#include <QRegularExpression>

#include "utils/NetworkAddress.h"

namespace korvane::datetime {

namespace {
const QString kClockFormat = "yyyy-MM-dd HH:mm:ss";
}

bool isUtcClockText(const std::string& text) {
    const QString clock = QString::fromStdString(text);
    const QDateTime parsed = QDateTime::fromString(clock, kClockFormat);
    return parsed.isValid() && parsed.toString(kClockFormat) == clock;
}

bool isTimeServerName(const std::string& text) {
    const QString name = QString::fromStdString(text);
    if (utils::isValidIpAddress(name)) return true;
    static const QRegularExpression hostName(
        "^(?=.{1,253}$)(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)*"
        "(?=[A-Za-z0-9-]*[A-Za-z-])[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\z");
    return hostName.match(name).hasMatch();
}

}  // namespace korvane::datetime
