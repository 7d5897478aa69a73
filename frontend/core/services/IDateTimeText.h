#pragma once

#include <QString>

namespace korvane::frontend {

// The device's time zone as the views show times: its offset from UTC and the local text of a
// UTC date-time.
class IDateTimeText {
public:
    virtual ~IDateTimeText() = default;
    virtual int offsetInSecsFromUTC() const = 0;
    // The local date and time of an ISO text in UTC; "-" for "-" or an empty text.
    virtual QString isoDateTimeToLocalTime(const QString& isoUtc, bool dateIncluded, bool force24h) const = 0;
};

}  // namespace korvane::frontend
