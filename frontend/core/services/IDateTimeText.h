#pragma once

#include <QString>

namespace korvane::frontend {

// The device's time zone as the views show times: its offset from UTC and the local text of a
// stored date-time.
class IDateTimeText {
public:
    virtual ~IDateTimeText() = default;
    virtual int offsetInSecsFromUTC() const = 0;
    // The local date and time of a stored ISO text (see StoredTime.h: its offset applies, without one
    // it is UTC); "-" for "-" or an empty text.
    virtual QString isoDateTimeToLocalTime(const QString& iso, bool dateIncluded, bool force24h) const = 0;
};

}  // namespace korvane::frontend
