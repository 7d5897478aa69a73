/*
 * Rejects a null manager at construction, so a step's getDbManager never returns null.
 */
#include "dbcore/SchemaUpdaterBase.h"

#include <stdexcept>

namespace korvane::dbcore {

SchemaUpdaterBase::SchemaUpdaterBase(std::shared_ptr<DbCoreManager> m) : manager(std::move(m)) {
    if (!manager) throw std::invalid_argument("DbManager cannot be null");
}

}  // namespace korvane::dbcore
