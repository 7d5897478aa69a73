/*
 * Keeps track of a system restore across a kill of the process. begin() stores the live database's
 * oid and the import request in a marker file, and end() removes it. If the marker is still there
 * at a later cleanAtStart(), comparing the stored oid with the present one tells whether the
 * restore had gone live. Steps that fail on the way return false and leave the marker, so that the
 * work can be tried again.
 */
#include "controllers/CutRestore.h"

#include "dbcore/IDBProvider.h"
#include "dbutils/DbUtils.h"
#include "dbutils/SwapRecovery.h"
#include "logging/Logger.h"
#include "projectconfig/DbConfig.h"
#include "settings/SystemImportRestore.h"
#include "utils/OS.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {

// 1 MiB; readMarker() treats a larger file as unreadable instead of loading it.
const qint64 MARKER_LIMIT = 1 << 20;

// A connection of its own to `database`, removed again at the end of `use`.
template <typename Use>
void withConnection(dbutils::IDBProvider& provider, const QString& database, Use use) {
    // Connection names are shared by the whole process, so a fresh UUID keeps this one apart.
    // `use` receives ownership of the connection: it and its queries must be gone before
    // removeDatabase(), or Qt warns that the connection is still in use.
    const QString name = "CutRestore_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    use(provider.createConnectionTo(database, name));
    QSqlDatabase::removeDatabase(name);
}

// The database's oid: a restore that went live put another database under the live name.
QString oidOf(dbutils::IDBProvider& provider, const QString& database) {
    // Stays empty when the connection or the query fails; callers take that as "unknown" and stop.
    QString oid;
    withConnection(provider, database, [&oid](std::unique_ptr<QSqlDatabase> db) {
        if (!db || !db->isOpen()) return;
        QSqlQuery q(*db);
        if (q.exec("SELECT oid::text FROM pg_database WHERE datname = current_database()") && q.next())
            oid = q.value(0).toString();
    });
    return oid;
}

}  // namespace

CutRestore::CutRestore(std::shared_ptr<dbprovider::IDBProviderFactory> providers,
                       std::shared_ptr<projectconfig::DbConfig> config,
                       std::shared_ptr<applicationsettings::SystemImportRestore> restore, QString markerPath)
    : providers(std::move(providers)),
      config(std::move(config)),
      restore(std::move(restore)),
      markerPath(std::move(markerPath)) {}

QString CutRestore::defaultMarkerPath() {
    return QFileInfo(utils::DbUtils::getTempDumpFilePath()).absolutePath() + "/restore-in-progress.json";
}

bool CutRestore::begin(const Request& request) {
    // A cut restore the start could not tell yet is told before its marker makes way.
    if (QFileInfo::exists(markerPath) && !cleanAtStart()) return false;
    auto provider = providers && config ? providers->create(config) : nullptr;
    if (!provider || !utils::DbUtils::preparePrivateDumpDirectory()) return false;
    // Taken before the restore starts, since a swap later puts a database with another oid under
    // the same name.
    const QString database = oidOf(*provider, QString::fromStdString(config->getDatabaseName()));
    std::string serialized;
    if (database.isEmpty() || !request.SerializeToString(&serialized)) return false;
    // The serialized request is binary, which a JSON string cannot carry, hence Base64.
    const QByteArray text =
        QJsonDocument(QJsonObject{{"database", database},
                                  {"request", QString::fromLatin1(QByteArray::fromStdString(serialized).toBase64())}})
            .toJson(QJsonDocument::Compact);
    const std::string path = markerPath.toStdString();
    // end() merely warns when it cannot remove the marker, so removal is checked here; O_EXCL
    // below fails on a file that still exists.
    if (!OS::remove_file_if_exists(path)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as failure, and fsync puts the text on disk before the caller may start
    // the restore.
    const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size() &&
                         ::fsync(fd) == 0;
    ::close(fd);
    // A half-written marker would be found by the next start as a cut restore.
    if (!written) OS::remove_file_if_exists(path);
    return written;
}

void CutRestore::end() {
    if (!OS::remove_file_if_exists(markerPath.toStdString()))
        logging::logWarning() << "CutRestore: the restore marker " << markerPath.toStdString() << " cannot be removed";
}

std::optional<CutRestore::Marker> CutRestore::readMarker() const {
    QFile file(markerPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MARKER_LIMIT) return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    Marker marker;
    marker.database = object.value("database").toString();
    const QByteArray request = QByteArray::fromBase64(object.value("request").toString().toLatin1());
    // Text that is not JSON yields an empty object and so ends here too, through the empty
    // database.
    if (marker.database.isEmpty() || !marker.request.ParseFromArray(request.constData(), request.size()))
        return std::nullopt;
    return marker;
}

bool CutRestore::cleanAtStart() {
    auto provider = providers && config ? providers->create(config) : nullptr;
    if (!provider || !provider->isServerReachable()) {
        logging::logWarning() << "CutRestore: the database server cannot be reached; a cut restore waits";
        return false;
    }
    const QString live = QString::fromStdString(config->getDatabaseName());
    const QString temp = dbutils::temporaryName(live);
    const bool marked = QFileInfo::exists(markerPath);
    // With a marker but no temporary database the work goes on, as the import may still have to be
    // told.
    if (!marked && !provider->databaseExists(temp)) return true;
    // A swap cut between its renames is finished or undone first.
    if (!dbutils::recoverInterruptedSwap(*provider, live)) return false;
    if (provider->databaseExists(temp)) {
        // PostgreSQL refuses to drop a database that has open sessions, so they are ended first.
        logging::logWarning() << "CutRestore: dropping " << temp.toStdString() << ", left by a cut restore";
        // A restore program the kill left behind may still hold it.
        if (!provider->terminateConnections(temp) || !provider->dropDatabase(temp)) return false;
    }
    // Without a marker there is no request to record; dropping the leftover was all.
    if (!marked) return true;
    if (const auto marker = readMarker()) {
        const QString now = oidOf(*provider, live);
        if (now.isEmpty()) return false;
        // If the marker says 16384 and the live database still has 16384, the restore never went
        // live. If it now has 16500, the swap was done and no failure is recorded.
        if (now == marker->database) {
            logging::logError() << "CutRestore: " << applicationsettings::RESTORE_CUT_TEXT;
            notDone = true;
            if (restore)
                withConnection(*provider, live, [this, &marker](std::unique_ptr<QSqlDatabase> db) {
                    restore->failedWhenCut(std::move(db), marker->request);
                });
        } else {
            logging::logInformation() << "CutRestore: the restore cut short had gone live";
        }
    } else {
        logging::logWarning() << "CutRestore: the restore marker cannot be read; it is removed";
    }
    // Reached for a told, a completed and an unreadable restore alike; a marker left here would be
    // handled again at the next start.
    end();
    return true;
}

}  // namespace korvane
