#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>

namespace korvane::applicationsettings {

// The users a restored database holds, for the user links of audit-trail entries: an entry stays
// its user's wherever the database holds that user, whichever version of the user it names.
class RestoredUsers {
public:
    // A link in the restored database's own identifiers; an empty version links none.
    struct Link {
        QString user;
        QString version;
    };

    // Reads the users and their versions; false when they cannot be read.
    bool read(QSqlDatabase& restored);
    // The user with the version named when the database holds it, else with the user's current
    // version there; nothing when the database does not hold the user.
    std::optional<Link> linkOf(const QString& user, const QString& version) const;

private:
    struct Held {
        QString id;
        QString currentVersion;
    };
    std::map<QUuid, Held> users;
    std::map<QUuid, QString> versions;
};

}  // namespace korvane::applicationsettings
