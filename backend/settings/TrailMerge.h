#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace korvane::applicationsettings {

class RestoredUsers;

// Replaces the restored database's trail by both trails as one, numbered from 1, in one transaction
// of `restored`; `live` may be null or lack the table (an empty trail). An entry both hold (the
// same id) comes once, each trail's own order kept. Before an entry both hold come the entries
// either trail holds alone before it; of two entries each held by one trail alone, the earlier
// instant comes first (the live one when the instants are equal or not both known). An entry keeps
// its user where the restored database holds the user, and records the user (full name and user
// name) in its details otherwise. The trails are staged in temporary tables of the restored
// database and walked in batches, so memory does not grow with them. False leaves the trail as it
// was. An exported entry whose id the live trail holds with another content is left out, the live
// entry standing for it: `leftOut`, when given, counts such entries and names the first
// LEFT_OUT_NAMED of their ids in the restored trail's order.
struct LeftOutEntries {
    qint64 count = 0;
    QStringList firstIds;
};
inline constexpr int LEFT_OUT_NAMED = 10;
bool carryTrails(QSqlDatabase* live, QSqlDatabase& restored, const RestoredUsers& users,
                 LeftOutEntries* leftOut = nullptr);

}  // namespace korvane::applicationsettings
