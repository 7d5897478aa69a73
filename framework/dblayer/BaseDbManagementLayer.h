#pragma once

#include <QSqlDatabase>
#include <memory>
#include <mutex>

namespace korvane::dblayer {

// Base of the database layers that own one connection and serialise their work on it. A
// layer locks getMutex() around each operation; the lock is recursive, so an operation may
// call another operation of the same layer.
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
