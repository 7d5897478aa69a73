/*
 * Holds each entity mapping against the table that the schema SQL creates for it in a real
 * PostgreSQL database. One templated check does the work and is called once per entity: it finds
 * the class in the registry, compares the table names, fetches by an id that no row has, and
 * counts the table's columns. The fetch shows that the database accepts the mapped column names,
 * and the count shows that no column is left over. Both are needed, because neither notices the
 * other kind of mismatch.
 */
#include <gtest/gtest.h>

#include "EntityTables.h"
#include "entities/CalibrationResults.h"
#include "entities/CalibrationSettings.h"
#include "entities/KnownDevices.h"
#include "entities/MeasurementLog.h"
#include "entities/MeasurementResults.h"
#include "entities/MethodSetting.h"
#include "entities/O2CalibrationSetting.h"
#include "entities/PhBuffer.h"
#include "entities/UserManagement.h"
#include "orm/ClassRegistry.h"
#include "orm/Dao.h"

namespace orm = korvane::orm;
using korvane::entitytest::EntityDb;

namespace {

class MappingMatchesTables : public EntityDb {
protected:
    // GoogleTest runs this once before the first test of the suite, so the checks share a single
    // database.
    static void SetUpTestSuite() { createDatabase("entity_mapping"); }

    // Every mapped column exists in the table made by the schema SQL, and the table has no
    // column the mapping leaves out (the older oxygen mapping lacks zero_cal by design, and the
    // append positions the database assigns are read in SQL only).
    template <class T>
    void expectMatches(const QString& className, int unmappedColumns = 0) {
        const orm::ClassDef<T>& def = orm::ClassDef<T>::instance();
        // Failures inside the template report the same lines for every entity; the trace adds the
        // class name that tells them apart.
        SCOPED_TRACE(className.toStdString());
        const orm::ClassInfo* info = orm::ClassRegistry::instance().find(className);
        // ASSERT leaves only this helper, before info is dereferenced, and the test goes on with
        // the next entity.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->table(), def.tableName);
        T probe;
        def.idColumn.write(probe, QVariant(QString("{00000000-0000-4000-8000-00000000ffff}")));
        const QSqlError e = orm::fetch_by_id(probe, &db);
        EXPECT_EQ(e.type(), QSqlError::UnknownError) << e.text().toStdString();  // no row, not a statement error
        // PostgreSQL folds unquoted names to lower case, hence lower() around the mixed-case table
        // name. The 1 stands for the id column, which the definition keeps apart from its columns:
        // with 5 mapped columns and 1 unmapped, the table must have 7.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.columns WHERE table_name = lower('" +
                         def.tableName + "')")
                      .toInt(),
                  static_cast<int>(def.columns.size()) + 1 + unmappedColumns);
    }
};

// Each entity is given twice, as a type and as its registered name. The table comparison in the
// helper ties the two together, so a new entity needs both spelled for the same class.
TEST_F(MappingMatchesTables, EveryEntityMapsExactlyTheColumnsOfItsTable) {
    expectMatches<MethodSetting>("MethodSetting");
    expectMatches<MethodSetting_version>("MethodSetting_version");
    expectMatches<PhBuffer>("PhBuffer");
    expectMatches<PhBuffer_version>("PhBuffer_version");
    expectMatches<PhBufferset>("PhBufferset");
    expectMatches<PhBufferset_version>("PhBufferset_version");
    expectMatches<PhCalibrationSetting>("PhCalibrationSetting");
    expectMatches<PhCalibrationSetting_version>("PhCalibrationSetting_version");
    expectMatches<ConductivityCalibrationSetting>("ConductivityCalibrationSetting");
    expectMatches<ConductivityCalibrationSetting_version>("ConductivityCalibrationSetting_version");
    expectMatches<TurbidityCalibrationSetting>("TurbidityCalibrationSetting");
    expectMatches<TurbidityCalibrationSetting_version>("TurbidityCalibrationSetting_version");
    expectMatches<O2CalibrationSetting>("O2CalibrationSetting");
    expectMatches<O2CalibrationSetting_version>("O2CalibrationSetting_version");
    expectMatches<O2CalibrationSetting_version_v1>("O2CalibrationSetting_version_v1", 1);
    expectMatches<CalibrationResults>("CalibrationResults");
    expectMatches<CalibrationResults_version>("CalibrationResults_version");
    expectMatches<MeasurementResults>("MeasurementResults");
    expectMatches<MeasurementResults_version>("MeasurementResults_version");
    expectMatches<MeasurementLogSession>("MeasurementLogSession");
    expectMatches<MeasurementLogRecord>("MeasurementLogRecord", 1);  // append_seq, read in SQL only
    expectMatches<Known_devices>("Known_devices");
    expectMatches<Device_settings>("Device_settings");
    expectMatches<Device_settings_version>("Device_settings_version");
    expectMatches<User>("User");
    expectMatches<User_version>("User_version");
    expectMatches<Role>("Role");
    expectMatches<Role_version>("Role_version");
    expectMatches<Permission>("Permission");
    expectMatches<Policy>("Policy");
    expectMatches<Policy_version>("Policy_version");
    expectMatches<User_auth_log>("User_auth_log", 1);  // append_seq, read in SQL only
    expectMatches<Audit_trail>("Audit_trail");
}

}  // namespace
