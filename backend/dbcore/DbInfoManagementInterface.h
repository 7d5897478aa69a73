#pragma once

#include <QSqlDatabase>

#include "utils/TlVersion.h"

namespace korvane::dbcore {

// The stored schema version of the application database.
class DbInfoManagementInterface {
public:
    virtual ~DbInfoManagementInterface() = default;
    // Throws korvane::utils::DatabaseException when the version row cannot be read.
    virtual TlVersion getSchemaVersion() = 0;
    // Writes 0.0.0 when the stored version cannot be read.
    virtual void initializeSchemaVersion() = 0;
    virtual void setSchemaVersion(const TlVersion& version) = 0;
    // Writes the version on the given connection, inside the transaction open there, so that
    // it commits together with a schema step.
    virtual void setSchemaVersion(const TlVersion& version, QSqlDatabase& connection) = 0;
};

}  // namespace korvane::dbcore
