#pragma once

#include <QUuid>

#include "dbcore/DbInfoManagementInterface.h"
#include "dblayer/BaseDbManagementLayer.h"

namespace korvane::dblayer {

// The schema version store: one row of t_Trellium_db_info under a fixed id.
class DbInfoManagement : public BaseDbManagementLayer, public dbcore::DbInfoManagementInterface {
public:
    static const QUuid kSchemaVersionRowId;

    explicit DbInfoManagement(std::unique_ptr<QSqlDatabase> connection);

    TlVersion getSchemaVersion() override;
    void initializeSchemaVersion() override;
    void setSchemaVersion(const TlVersion& version) override;
    void setSchemaVersion(const TlVersion& version, QSqlDatabase& connection) override;

private:
    QSqlDatabase& connection();
};

}  // namespace korvane::dblayer
