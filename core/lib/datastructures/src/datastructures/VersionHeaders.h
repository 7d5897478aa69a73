#pragma once

#include "korvane_datastructures_common.pb.h"

#include <ctime>
#include <optional>
#include <string>

namespace korvane::datastructures {

// Creator and time of every record created with the database: constants/PredefinedRecords.h.
inline const std::string FIRST_VERSION = "1";

// The given instant (default: now) as record time text in the local zone
// (constants::TIMESTAMP_FORMAT).
std::string recordTimeText(std::time_t instant = std::time(nullptr));

// A new identifier: 36 lower-case characters, in braces when asked (38 then).
std::string newUuidText(bool braced);

// Identifier text in either form as 36 lower-case characters; nothing when it is no UUID.
std::optional<std::string> canonicalUuidText(const std::string& text);

// True when both texts name the same UUID, braces and case aside.
bool sameUuid(const std::string& left, const std::string& right);

// The version that follows the given decimal version text ("9" gives "10"); nothing for
// a text that is not a non-negative decimal number.
std::optional<std::string> nextVersionText(const std::string& version);

// Header of a newly created item: new item and version identifiers, version "1", creation
// and edit time now; the creator (createdByUserUuid as sent) edits the first version.
void fillCreatedHeader(proto::korvane::ds::common::VersionHeader& header, const std::string& itemUuid,
                       const std::string& versionUuid, const std::string& now);

// Header of a new version of the edited one: new version identifier, version one higher,
// the editor and the edit time. False, and the header unchanged, when the edited version is
// not a decimal number.
bool fillNewVersionHeader(proto::korvane::ds::common::VersionHeader& header, const std::string& versionUuid,
                          const std::string& editorUuid, const std::string& now);

// Header of a record created with the database.
proto::korvane::ds::common::VersionHeader factoryHeader(const std::string& itemUuid, const std::string& name,
                                                        const std::optional<std::string>& versionUuid = std::nullopt);

}  // namespace korvane::datastructures
