/*
 * Takes ownership of a connection and, on destruction, releases its cached statements under the
 * lock before the connection member is destroyed.
 */
#include "dblayer/BaseDbManagementLayer.h"

#include "orm/Statements.h"

namespace korvane::dblayer {

BaseDbManagementLayer::BaseDbManagementLayer(std::unique_ptr<QSqlDatabase> db) : database(std::move(db)) {}

BaseDbManagementLayer::~BaseDbManagementLayer() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (database) orm::releaseStatements(*database);
}

}  // namespace korvane::dblayer
