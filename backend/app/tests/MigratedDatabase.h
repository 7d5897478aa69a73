#pragma once

#include <memory>
#include <string>

#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbschema/SchemaSteps.h"
#include "dbutils/PostgresDbProvider.h"

namespace korvane::testing {

// The test cluster's database of that name, brought to the schema the backend starts with;
// null when the migration fails.
inline std::shared_ptr<dbcore::DbCoreManager> migratedDatabase(const std::string& name) {
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(name);
    auto db = std::make_shared<dbcore::DbCoreManager>(configFactory,
                                                      std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    tessaro::dblayer::registerSchemaUpdaters(db);
    if (!db->initialize(tessaro::dblayer::startupTargetVersion(*db),
                        std::make_shared<dblayer::DbInfoManagement>(db->createConnection("info"))))
        return nullptr;
    return db;
}

}  // namespace korvane::testing
