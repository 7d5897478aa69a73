/*
 * Forwards both checks unchanged to the utils validators, so the accepted forms are decided there
 * alone.
 */
#include "datetime/DateTimeRequestCheck.h"

#include "utils/DateTimeUtils.h"
#include "utils/NetworkAddress.h"

namespace korvane::datetime {

bool isUtcClockText(const std::string& text) { return utils::isUtcClockText(text); }

bool isTimeServerName(const std::string& text) { return utils::isHostNameOrIpv4(text); }

}  // namespace korvane::datetime
