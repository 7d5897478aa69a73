#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QVariant>

#include <vector>

namespace korvane::applicationsettings {

class RestoredUsers;

// One entry of an audit trail as stored, with the full name of the user version it links and the
// user name of the user.
struct TrailEntry {
    QVariant id;
    QVariant tsAt;
    QVariant item;
    QVariant event;
    QVariant details;
    QVariant description;
    QVariant comment;
    QVariant user;
    QVariant version;
    QVariant fullName;
    QVariant userName;
    QDateTime at;  // tsAt as an instant; invalid when it is none
};

// Every entry of a trail in the order of its numbers; false when it cannot be read (a database
// without the table has an empty trail).
bool readTrail(QSqlDatabase& db, std::vector<TrailEntry>& entries);

// Both trails as one: an entry both hold (the same id) once, each trail's own order kept. Before an
// entry both hold come the entries either trail holds alone before it; of two entries each held by
// one trail alone, the earlier instant comes first (the live one when the instants are equal or
// not both known).
std::vector<const TrailEntry*> mergedTrail(const std::vector<TrailEntry>& live, const std::vector<TrailEntry>& restored);

// Replaces the restored database's trail by `entries`, numbered from 1 in their order, in one
// transaction; an entry keeps its user where the restored database holds the user, and records the
// user (full name and user name) in its details otherwise. False leaves the trail as it was.
bool writeTrail(QSqlDatabase& restored, const std::vector<const TrailEntry*>& entries, const RestoredUsers& users);

}  // namespace korvane::applicationsettings
