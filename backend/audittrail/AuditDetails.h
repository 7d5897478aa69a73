#pragma once

#include "korvane_datastructures_audittrail.pb.h"

#include <string>
#include <utility>
#include <vector>

namespace korvane::audittrail {

// The detail that keeps the user of an entry whose user the database does not hold (an import
// replaced the users): the user's full name and user name as the entry was written. Readers show
// it as the entry's user.
inline constexpr const char* RECORDED_USER_KEY = "Recorded User";

// "Full Name (username)"; either alone when the other is empty.
inline std::string recordedUserText(const std::string& fullName, const std::string& userName) {
    if (fullName.empty() || userName.empty() || fullName == userName) return fullName.empty() ? userName : fullName;
    return fullName + " (" + userName + ")";
}

// A user the database does not hold, as a detail names one; readers show the mark in their language.
inline constexpr const char* NOT_HELD_USER_SUFFIX = " (not in database)";
inline std::string notHeldUserText(const std::string& named) { return named + NOT_HELD_USER_SUFFIX; }

// The "User ID" of a refused log-in or approval of a name no user holds: what was typed is not
// kept (it may be a password typed into the name's field, and it has no bound).
inline constexpr const char* UNKNOWN_USER_NAME = "unknown user name";

// The detail of a served entry whose stored details did not all read, after the pairs that did:
// how many did not, of how many stored ("2 of 5"), or the size of a text that reads as no list
// of pairs ("812 bytes").
inline constexpr const char* UNREAD_DETAILS_KEY = "Details Not Read";
// The detail of a served entry of more pairs than a reply carries, after the first ones: how many
// were left out, of how many stored, with the marker of the stored details' size
// ("1398000 of 1400000 [shortened: 42000000 bytes stored]").
inline constexpr const char* LEFT_OUT_DETAILS_KEY = "Details Left Out";

// The trail's readers show an entry's details last first; these are stored so that they show in
// the order given.
inline void setDetailsShownInOrder(proto::korvane::ds::audittrail::AuditTrail& entry,
                                   const std::vector<std::pair<std::string, std::string>>& shown) {
    auto* list = entry.mutable_detailslist();
    for (auto detail = shown.rbegin(); detail != shown.rend(); ++detail) {
        auto* added = list->add_detailskeyvaluelist();
        added->set_key(detail->first);
        added->set_value(detail->second);
    }
}

}  // namespace korvane::audittrail
