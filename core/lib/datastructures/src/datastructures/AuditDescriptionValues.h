#pragma once

#include <string>

namespace korvane::datastructures {

// Whether a detail's value stays out of an audit-trail entry's one-line description (the list's
// summary, the PDF's and the CSV's description): "-", or an identifier (a UUID, braced or not),
// which only the entry's details list shows.
bool leftOutOfAuditDescription(const std::string& value);

}  // namespace korvane::datastructures
