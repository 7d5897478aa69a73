#pragma once

#include "korvane_datastructures_audittrail.pb.h"

#include <cstddef>
#include <string>

namespace korvane::dblayer {

// Reads an entry's stored details: every pair that reads, in stored order, and after them the
// pair UNREAD_DETAILS_KEY when some did not (or the text is no list of pairs); an empty text is no
// details. Pure; any thread.
void readStoredDetails(const std::string& json, proto::korvane::ds::audittrail::AuditTrailDetailsList& details);

// Makes the entry's serialized size at most limit: its longest texts shortened (fitTextsWithin),
// and where that is not enough, its first detail pairs kept and the pair LEFT_OUT_DETAILS_KEY
// naming the others and the stored details' size. False, and the entry unchanged, when it
// still does not fit. Pure; any thread.
bool fitStoredEntryWithin(proto::korvane::ds::audittrail::AuditTrail& entry, std::size_t limit,
                          std::size_t storedDetailsBytes);

}  // namespace korvane::dblayer
