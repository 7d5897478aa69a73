#pragma once

#include <QSqlDatabase>
#include <memory>
#include <mutex>

namespace korvane::dblayer {

// Base of the database layers that own one connection and serialise their work on it.
//
// Thread rule. The synchronous gRPC server calls a layer from any thread of its pool, while
// Qt hands a connection out by name (QSqlDatabase::database) only to the thread that added it,
// and the mapper keeps its prepared statements per connection. So:
//  - every layer owns exactly one connection, added and opened on the start-up thread by
//    DbCoreManager::createConnection and never shared with another layer;
//  - every use of that connection (queries, the mapper's cached statements, transactions)
//    happens inside one of the layer's operations, which holds getMutex() from its first use
//    to its last; so one thread at a time uses it, whichever thread that is;
//  - a layer reaches its connection only through getDatabase(), never by name.
// The lock is recursive, so an operation may call another operation of the same layer. A
// layer is as fast as its one connection: calls to one layer run one after the other.
class BaseDbManagementLayer {
public:
    explicit BaseDbManagementLayer(std::unique_ptr<QSqlDatabase> database);
    ~BaseDbManagementLayer();
    BaseDbManagementLayer(const BaseDbManagementLayer&) = delete;
    BaseDbManagementLayer& operator=(const BaseDbManagementLayer&) = delete;

    // The layer's connection (null when none was handed in); ownership stays with the layer.
    QSqlDatabase* getDatabase() const { return database.get(); }
    std::recursive_mutex& getMutex() const { return mutex; }

protected:
    std::unique_ptr<QSqlDatabase> database;
    mutable std::recursive_mutex mutex;
};

}  // namespace korvane::dblayer
