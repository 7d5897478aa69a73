#include "dbschema/SchemaSteps.h"

#include "dbschema/MethodSettingSteps.h"
#include "dbschema/PermissionSteps.h"
#include "dbschema/SchemaUpdater_0_0_1.h"
#include "dbschema/SchemaUpdater_0_0_10.h"
#include "dbschema/SchemaUpdater_0_0_11.h"
#include "dbschema/SchemaUpdater_0_0_12.h"
#include "dbschema/SchemaUpdater_0_0_13.h"
#include "dbschema/SchemaUpdater_0_0_15.h"
#include "dbschema/SchemaUpdater_0_0_3.h"
#include "dbschema/SchemaUpdater_0_0_4.h"
#include "dbschema/SchemaUpdater_0_0_5.h"
#include "dbschema/SchemaUpdater_0_0_6.h"
#include "dbschema/SchemaUpdater_0_0_17.h"
#include "dbschema/SchemaUpdater_0_0_2.h"
#include "dbschema/SchemaUpdater_0_0_21.h"

namespace korvane::tessaro::dblayer {

namespace {
template <class Step>
dbcore::SchemaUpdaterFactory factoryOf(const std::shared_ptr<dbcore::DbCoreManager>& manager) {
    return [manager]() -> std::unique_ptr<dbcore::SchemaUpdaterInterface> { return std::make_unique<Step>(manager); };
}
}  // namespace

void registerSchemaUpdaters(const std::shared_ptr<dbcore::DbCoreManager>& manager) {
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_1>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_2>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_3>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_4>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_5>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_6>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_7>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_8>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_9>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_10>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_11>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_12>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_13>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_14>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_15>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_16>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_17>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_18>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_19>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_20>(manager));
    manager->registerSchemaUpdater(factoryOf<SchemaUpdater_0_0_21>(manager));
}

TlVersion startupTargetVersion(const dbcore::DbCoreManager& manager) {
    const auto& registry = manager.getUpdaterRegistry();
    TlVersion target(0, 0, 0);
    for (std::int32_t patch = 1; patch <= kTargetSchemaVersion.getPatch(); ++patch) {
        const TlVersion step(0, 0, patch);
        if (registry.count(step) == 0) break;
        target = step;
    }
    return target;
}

}  // namespace korvane::tessaro::dblayer
