/*
 * Checks the JSON form of buffer point lists, then stores buffers, buffer sets and calibration
 * settings in a PostgreSQL database through the ORM and reads them back. The fixture helpers write
 * an item together with one version of it, the two linked by id, and the tests reload by those ids
 * into fresh objects, so what they compare comes from the database. Buffers have to exist before
 * the set that lists them, and a set before the setting that links it. The last test needs no
 * database and sends one item through a Qt data stream instead.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "EntityTables.h"
#include "constants/PredefinedPhBuffers.h"
#include "dbutils/DbUtils.h"
#include "entities/BufferPointsJson.h"
#include "entities/CalibrationSettings.h"
#include "entities/PhBuffer.h"
#include "orm/Dao.h"

namespace orm = korvane::orm;
namespace ent = korvane::entities;
using korvane::entitytest::EntityDb;

namespace {

// Each pair is pH first, temperature second, so {4.01, 10} means pH 4.01 at 10 °C. The order of
// the list is kept.
ent::BufferPoints points(std::initializer_list<std::pair<double, double>> list) {
    ent::BufferPoints out;
    for (const auto& p : list) {
        auto* point = out.Add();
        point->set_phvalue(p.first);
        point->set_tempincelsius(p.second);
    }
    return out;
}

std::string pairs(const ent::BufferPoints& list) {
    std::string text;
    for (const auto& p : list) text += std::to_string(p.phvalue()) + "@" + std::to_string(p.tempincelsius()) + ";";
    return text;
}

TEST(BufferPointsJson, WriteAndReadRules) {
    const auto three = points({{4.01, 10}, {4.0, 25}, {4.03, 40.5}});
    const std::string text = ent::writeBufferPointsJson(three);
    // The exact text is pinned: phValue comes before tempInCelsius, and whole numbers keep a
    // decimal, so 25 is written as 25.0.
    EXPECT_EQ(text, R"({"bufferPoints":[{"phValue":4.01,"tempInCelsius":10.0},{"phValue":4.0,"tempInCelsius":25.0},)"
                    R"({"phValue":4.03,"tempInCelsius":40.5}]})");
    EXPECT_EQ(pairs(ent::readBufferPointsJson(text)), pairs(three));
    // An empty list still writes the array; it does not become empty text.
    EXPECT_EQ(ent::writeBufferPointsJson({}), R"({"bufferPoints":[]})");
    // A point at 0 °C keeps both members.
    EXPECT_EQ(ent::readBufferPointsJson(ent::writeBufferPointsJson(points({{7.1, 0}}))).size(), 1);

    // Each row holds an input and the pairs() text expected from it. Bad points are dropped one by
    // one while good neighbours survive: the first row loses {"phValue":2}, which has no
    // temperature, and ignores the extra "x"; the last loses the bare 7 and the pH given as a
    // string. Text that does not parse, or has no bufferPoints array at the top, reads as an empty
    // list. Because incomplete points are dropped, a writer that left out zero values would lose
    // the 0 °C point checked above.
    const std::pair<std::string, std::string> reads[] = {
        {R"({"bufferPoints":[{"phValue":1,"tempInCelsius":5},{"phValue":2},{"phValue":3.5,"tempInCelsius":15,"x":1}]})",
         pairs(points({{1, 5}, {3.5, 15}}))},
        {"", ""},
        {"not json", ""},
        {R"({"points":[]})", ""},
        {R"([1,2])", ""},
        {R"({"bufferPoints":{"phValue":1}})", ""},
        {R"({"bufferPoints":[7,{"phValue":"7","tempInCelsius":25},{"phValue":7,"tempInCelsius":25}]})",
         pairs(points({{7, 25}}))},
    };
    // The input is appended to the message because all rows fail on this same line.
    for (const auto& r : reads) EXPECT_EQ(pairs(ent::readBufferPointsJson(r.first)), r.second) << r.first;
}

TEST(BufferPointsJson, PredefinedTableHasItsReferencePointAt25Degrees) {
    ent::BufferPoints list;
    for (const auto& p : korvane::constants::BUFFER_DIN_4_006_TABLE) {
        auto* point = list.Add();
        point->set_phvalue(p.ph);
        point->set_tempincelsius(p.temperatureCelsius);
    }
    // The index is applied after a full write and read. A point dropped or moved on the way would
    // shift the reference point and show up below.
    const auto back = ent::readBufferPointsJson(ent::writeBufferPointsJson(list));
    const auto& reference = back.Get(korvane::constants::BUFFER_REFERENCE_POINT_INDEX);
    // Both values are compared exactly, so the JSON text must carry enough digits to give back the
    // same double.
    EXPECT_EQ(reference.tempincelsius(), 25.0);
    EXPECT_EQ(reference.phvalue(), 4.006);
}

class BufferEntities : public EntityDb {
protected:
    // GoogleTest calls this once, before the first test of the suite, not before each test.
    static void SetUpTestSuite() { createDatabase("buffer_entities"); }

    // A buffer item with one version of the given name; returns the version.
    std::shared_ptr<PhBuffer_version> addBuffer(const std::string& name, double ph) {
        auto item = std::make_shared<PhBuffer>(QUuid::createUuid());
        auto version = std::make_shared<PhBuffer_version>(QUuid::createUuid());
        // Item and version refer to each other: the item keeps the version's id as a plain value,
        // the version keeps a pointer to the item. Creating both ids up front lets the two be
        // linked before either is stored.
        item->setcurrent_version_id(version->getPhBuffer_version_id());
        item->setcreated_at_ts("2023-12-15T12:09:37+0000");
        version->setversion("1");
        version->setname(name);
        // The index is stored as a plain number. The list below has a single point, yet the round
        // trip test expects 4 back unchanged.
        version->setrefrence_bufferpoint_index(4);
        version->setbufferpoints_json(ent::writeBufferPointsJson(points({{ph, 25}})));
        version->setactive(true);
        version->setPhBuffer_id(item);
        // The ORM returns an error object, so isValid() being true means failure. Naming
        // PhBuffer_id stores the item along with the version; a version whose item is not stored
        // is refused by the foreign key. EXPECT is used since ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_FALSE(orm::insert_with_relation(QStringList{"PhBuffer_id"}, *version, &db).isValid());
        return version;
    }
    std::shared_ptr<PhBufferset_version> addSet(const std::string& name,
                                                const std::vector<std::shared_ptr<PhBuffer_version>>& buffers) {
        auto item = std::make_shared<PhBufferset>(QUuid::createUuid());
        auto version = std::make_shared<PhBufferset_version>(QUuid::createUuid());
        item->setcurrent_version_id(version->getPhBufferset_version_id());
        version->setversion("1");
        version->setname(name);
        version->setactive(true);
        version->setPhBufferset_id(item);
        // The order of this vector is part of the data: readSet must give the buffers back in the
        // same order.
        version->setrelationship_with_buffers(buffers);
        EXPECT_FALSE(
            orm::insert_with_relation(QStringList{"PhBufferset_id", "relationship_with_buffers"}, *version, &db)
                .isValid());
        return version;
    }
    static std::vector<std::string> namesOf(const PhBufferset_version& set) {
        std::vector<std::string> names;
        for (const auto& b : set.getrelationship_with_buffers()) names.push_back(b->getname());
        return names;
    }
    // Takes the connection as a parameter so that the same read can run on the restored copy as
    // well. The object starts with only its id, and the arrow in the relation path goes one step
    // further, from the buffers to the item of each one.
    static std::vector<std::string> readSet(QSqlDatabase& connection, const QUuid& id) {
        PhBufferset_version set(id);
        EXPECT_FALSE(
            orm::fetch_by_id_with_relation(QStringList{"PhBufferset_id", "relationship_with_buffers->PhBuffer_id"}, set,
                                           &connection)
                .isValid());
        for (const auto& b : set.getrelationship_with_buffers()) EXPECT_TRUE(b->getPhBuffer_id());
        return namesOf(set);
    }
};

TEST_F(BufferEntities, BufferRoundTripsEveryColumn) {
    const auto version = addBuffer("DIN/NIST 4.006", 4.006);
    PhBuffer_version loaded(version->getPhBuffer_version_id());
    ASSERT_FALSE(orm::fetch_by_id_with_relation(QStringList{"PhBuffer_id"}, loaded, &db).isValid());
    EXPECT_EQ(loaded.getname(), "DIN/NIST 4.006");
    EXPECT_EQ(loaded.getversion(), "1");
    EXPECT_EQ(loaded.getrefrence_bufferpoint_index(), 4u);
    EXPECT_TRUE(loaded.getactive());
    EXPECT_EQ(loaded.getbufferpoints_json(), version->getbufferpoints_json());
    ASSERT_TRUE(loaded.getPhBuffer_id());
    EXPECT_EQ(loaded.getPhBuffer_id()->getcurrent_version_id(), version->getPhBuffer_version_id());
    EXPECT_EQ(loaded.getPhBuffer_id()->getcreated_at_ts(), "2023-12-15T12:09:37+0000");
    // Reads the column with plain SQL, past the ORM's own mapping. The comparison with
    // QUuid::toString() means the id is stored as text with braces.
    EXPECT_EQ(scalar("SELECT PhBuffer_id FROM t_PhBuffer_version WHERE PhBuffer_version_id = '" +
                     version->getPhBuffer_version_id().toString() + "'"),
              version->getPhBuffer_id()->getPhBuffer_id().toString());

    // Built from the id alone, so the version counted next has to come from the database.
    PhBuffer item(version->getPhBuffer_id()->getPhBuffer_id());
    EXPECT_EQ(item.relationship_with_version(true, QString(), &db).size(), 1u);
}

TEST_F(BufferEntities, SetKeepsTheOrderOfItsBuffersAlsoAfterDumpAndRestore) {
    const auto four = addBuffer("TEC 4.01", 4.01);
    const auto seven = addBuffer("TEC 7.00", 7.0);
    const auto ten = addBuffer("TEC 10.01", 10.01);
    // The buffers were created as 4, 7, 10 but are listed as 7, 4, 10, so a read in creation order
    // would fail. The second set has 10 before 7, the reverse of the first, which shows that the
    // order belongs to each set and not to the buffers.
    const auto set = addSet("My set", {seven, four, ten});
    const auto again = addSet("Other set", {ten, seven});
    const std::vector<std::string> expected{"TEC 7.00", "TEC 4.01", "TEC 10.01"};
    EXPECT_EQ(readSet(db, set->getPhBufferset_version_id()), expected);
    EXPECT_EQ(readSet(db, again->getPhBufferset_version_id()), (std::vector<std::string>{"TEC 10.01", "TEC 7.00"}));

    // The buffer version names both sets that hold it.
    PhBuffer_version shared(seven->getPhBuffer_version_id());
    EXPECT_EQ(shared.list_of_PhBufferset_version(true, QString(), &db).size(), 2u);

    QTemporaryDir dir;
    const QString dumpPath = dir.filePath("entities.dump");
    korvane::dbtest::ScratchDatabase restored("buffer_order_restore");
    // The import needs an existing target, so an empty database is created first. An empty string
    // from the call means success.
    ASSERT_EQ(korvane::testsupport::PgTestDatabase::runOnMaintenance(
                  pg->server(), QString("CREATE DATABASE \"%1\"").arg(QString::fromStdString(restored.name))),
              "");
    // Builds the utility for one database name. The same configuration factory goes into both
    // constructors, so both work from the same settings.
    auto utilsFor = [](const std::string& name) {
        auto configFactory = std::make_shared<korvane::dbtest::ClusterConfigFactory>(name);
        return std::make_unique<korvane::utils::DbUtils>(
            configFactory, std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(configFactory));
    };
    ASSERT_TRUE(utilsFor(pg->name().toStdString())->exportDatabaseToFile(dumpPath, pg->name()));
    ASSERT_TRUE(utilsFor(restored.name)->importDatabaseFromFile(dumpPath, QString::fromStdString(restored.name)));
    {
        // The clone takes over the settings of db, including its database name, so the name must
        // be changed before open() or the check would read the source database again. The block
        // makes sure the handle is gone before removeDatabase, which Qt requires of a connection
        // being removed.
        QSqlDatabase copy = QSqlDatabase::cloneDatabase(db, "restored");
        copy.setDatabaseName(QString::fromStdString(restored.name));
        ASSERT_TRUE(copy.open());
        EXPECT_EQ(readSet(copy, set->getPhBufferset_version_id()), expected);
        orm::releaseStatements(copy);
        copy.close();
    }
    QSqlDatabase::removeDatabase("restored");
}

TEST_F(BufferEntities, ForeignKeysRefuseOrphans) {
    PhBuffer_version orphan(QUuid::createUuid());
    orphan.setPhBuffer_id(std::make_shared<PhBuffer>(QUuid::createUuid()));
    // Plain insert writes no related rows, so the version points to an item that is not in the
    // database and an error is the expected result.
    EXPECT_TRUE(orm::insert(orphan, &db).isValid());
    // Here the result is error text, so a non-empty string means the row was refused.
    EXPECT_NE(korvane::entitytest::runSql(db, "INSERT INTO t_qxee_PhBufferset_version_PhBuffer_version VALUES "
                                              "('{00000000-0000-0000-0000-000000000001}', NULL)"),
              "");
    PhCalibrationSetting_version setting(QUuid::createUuid());
    setting.setrelationship_with_bufferset(std::make_shared<PhBufferset_version>(QUuid::createUuid()));
    EXPECT_TRUE(orm::insert(setting, &db).isValid());
}

TEST_F(BufferEntities, PhCalibrationSettingLinksItsBufferSetVersion) {
    const auto set = addSet("HMK", {addBuffer("HMK 4", 4.0)});
    auto item = std::make_shared<PhCalibrationSetting>(QUuid::createUuid());
    PhCalibrationSetting_version version(QUuid::createUuid());
    item->setcurrent_version_id(version.getPhCalibrationSetting_version_id());
    item->setcreated_at_ts("2024-01-01T00:00:00+0000");
    version.setversion("1");
    version.setauto_cal(true);
    version.sethmk(true);
    version.setcalibration_type("4");
    version.setname("HMK setting");
    version.setPhCalibrationSetting_id(item);
    version.setrelationship_with_bufferset(set);
    // Only the item is named as a relation, because addSet has already stored the buffer-set
    // version and this row just has to refer to it.
    ASSERT_FALSE(orm::insert_with_relation(QStringList{"PhCalibrationSetting_id"}, version, &db).isValid());

    PhCalibrationSetting_version loaded(version.getPhCalibrationSetting_version_id());
    ASSERT_FALSE(orm::fetch_by_id_with_relation(
                     QStringList{"PhCalibrationSetting_id", "relationship_with_bufferset->PhBufferset_id"}, loaded, &db)
                     .isValid());
    EXPECT_TRUE(loaded.getauto_cal());
    EXPECT_TRUE(loaded.gethmk());
    EXPECT_EQ(loaded.getcalibration_type(), "4");
    EXPECT_EQ(loaded.getname(), "HMK setting");
    // ASSERT stops the test here on a null pointer; the next lines dereference it.
    ASSERT_TRUE(loaded.getrelationship_with_bufferset());
    EXPECT_EQ(loaded.getrelationship_with_bufferset()->getname(), "HMK");
    ASSERT_TRUE(loaded.getrelationship_with_bufferset()->getPhBufferset_id());
    EXPECT_EQ(loaded.getrelationship_with_bufferset()->getPhBufferset_id()->getPhBufferset_id(),
              set->getPhBufferset_id()->getPhBufferset_id());
    ASSERT_TRUE(loaded.getPhCalibrationSetting_id());
    EXPECT_EQ(loaded.getPhCalibrationSetting_id()->getcreated_at_ts(), "2024-01-01T00:00:00+0000");

    // The other way: the buffer-set version names the setting version in its keyed collection.
    PhBufferset_version back(set->getPhBufferset_version_id());
    // The result is held by reference, so back has to stay alive while it is used. The set was
    // created in this test and linked once, hence the count of one.
    const auto& settings = back.list_of_PhCalibrationSetting_version(true, QString(), &db);
    ASSERT_EQ(settings.count(), 1);
    EXPECT_TRUE(settings.exist(version.getPhCalibrationSetting_version_id()));

    // Copies share the linked buffer-set version.
    PhCalibrationSetting_version copy(loaded);
    // Copying duplicates plain fields but only the pointer to the linked object. The rename
    // through the copy therefore shows in loaded, while the change to auto_cal does not. Neither
    // is written to the database.
    copy.getrelationship_with_bufferset()->setname("renamed");
    EXPECT_EQ(loaded.getrelationship_with_bufferset()->getname(), "renamed");
    copy.setauto_cal(false);
    EXPECT_TRUE(loaded.getauto_cal());
}

TEST_F(BufferEntities, ConductivityAndTurbiditySettingsRoundTrip) {
    auto cond = std::make_shared<ConductivityCalibrationSetting>(QUuid::createUuid());
    ConductivityCalibrationSetting_version condVersion(QUuid::createUuid());
    EXPECT_EQ(condVersion.getcell_constant(), 0.0);
    condVersion.setversion("2");
    condVersion.setcalib_type("COND_CALIB_AUTO");
    condVersion.setstandard("COND_CALIB_STANDARD_5");
    condVersion.setreference_temp("COND_CALIB_TEMP_25");
    condVersion.settemp_compensation("COND_CALIB_TEMP_COMP_LIN");
    condVersion.setcell_constant(0.475);
    condVersion.settemp_comp_in_percent(2.0);
    condVersion.settemp_comp_factor(1.25);
    condVersion.setConductivityCalibrationSetting_id(cond);
    ASSERT_FALSE(
        orm::insert_with_relation(QStringList{"ConductivityCalibrationSetting_id"}, condVersion, &db).isValid());
    ConductivityCalibrationSetting_version condLoaded(condVersion.getConductivityCalibrationSetting_version_id());
    // No relation is requested, yet the parent pointer checked below is set and carries the
    // parent's id.
    ASSERT_FALSE(orm::fetch_by_id(condLoaded, &db).isValid());
    EXPECT_EQ(condLoaded.getstandard(), "COND_CALIB_STANDARD_5");
    EXPECT_EQ(condLoaded.gettemp_compensation(), "COND_CALIB_TEMP_COMP_LIN");
    EXPECT_EQ(condLoaded.getcell_constant(), 0.475);
    EXPECT_EQ(condLoaded.gettemp_comp_factor(), 1.25);
    EXPECT_EQ(condLoaded.getConductivityCalibrationSetting_id()->getConductivityCalibrationSetting_id(),
              cond->getConductivityCalibrationSetting_id());

    auto turb = std::make_shared<TurbidityCalibrationSetting>(QUuid::createUuid());
    TurbidityCalibrationSetting_version turbVersion(QUuid::createUuid());
    turbVersion.setcalib_type("THREE_POINT");
    turbVersion.setTurbidityCalibrationSetting_id(turb);
    ASSERT_FALSE(orm::insert_with_relation(QStringList{"TurbidityCalibrationSetting_id"}, turbVersion, &db).isValid());
    // Reads from the item's side: only the id is given, and the version is found through the
    // relation.
    TurbidityCalibrationSetting turbLoaded(turb->getTurbidityCalibrationSetting_id());
    const auto versions = turbLoaded.getrelationship_with_version(true, QString(), &db);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions.front()->getcalib_type(), "THREE_POINT");
}

}  // namespace

TEST(TurbiditySettingStream, SavedAndLoadedThroughTheRegisteredColumns) {
    TurbidityCalibrationSetting item(QUuid::createUuid());
    item.setcurrent_version_id(QUuid::createUuid());
    item.setcreated_by_user_uuid(QUuid::createUuid());
    item.setcreated_at_ts("2023-12-15T12:09:37+0000");
    item.setpredefined(true);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << item;
    }
    TurbidityCalibrationSetting back;
    QDataStream in(bytes);
    in >> back;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(back.getTurbidityCalibrationSetting_id(), item.getTurbidityCalibrationSetting_id());
    EXPECT_EQ(back.getcurrent_version_id(), item.getcurrent_version_id());
    EXPECT_EQ(back.getcreated_by_user_uuid(), item.getcreated_by_user_uuid());
    EXPECT_EQ(back.getcreated_at_ts(), item.getcreated_at_ts());
    EXPECT_TRUE(back.getpredefined());

    // A cut stream leaves the object as it was.
    TurbidityCalibrationSetting untouched;
    // Half of the bytes make the read run out of data. Since the id and timestamp must still be
    // empty afterwards, the operator may not assign fields to the target before the whole record
    // has been read successfully.
    QDataStream cut(bytes.left(bytes.size() / 2));
    cut >> untouched;
    EXPECT_NE(cut.status(), QDataStream::Ok);
    EXPECT_TRUE(untouched.getTurbidityCalibrationSetting_id().isNull());
    EXPECT_TRUE(untouched.getcreated_at_ts().empty());
}
