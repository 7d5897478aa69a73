#include <gtest/gtest.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbschema/LookupIndexes.h"
#include "dbschema/SchemaSteps.h"
#include "dbutils/PostgresDbProvider.h"
#include "utils/DateTimeUtils.h"

using namespace korvane;
using tessaro::dblayer::lookupIndexes;
using tessaro::dblayer::lookupIndexName;

namespace {

// The whole schema chain on a database of the test's own, then the look-up indexes.
class LookupIndexes : public ::testing::Test {
protected:
    void SetUp() override {
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(scratch.name);
        manager = std::make_shared<dbcore::DbCoreManager>(
            configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
        tessaro::dblayer::registerSchemaUpdaters(manager);
        ASSERT_TRUE(manager->initialize(tessaro::dblayer::startupTargetVersion(*manager),
                                        std::make_shared<dblayer::DbInfoManagement>(manager->createConnection("info"))));
        db = manager->createConnection("indexes");
        ASSERT_TRUE(db);
    }

    dbtest::ScratchDatabase scratch{"lookup_indexes"};
    std::shared_ptr<dbcore::DbCoreManager> manager;
    std::unique_ptr<QSqlDatabase> db;
};

TEST_F(LookupIndexes, EveryIndexIsMadeOnceWithADistinctNameOnItsLookUpColumn) {
    QString error;
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(*db, &error)) << error.toStdString();
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(*db, &error)) << error.toStdString();  // a second start

    QSet<QString> names;
    QSqlQuery q(*db);
    for (const auto& index : lookupIndexes()) {
        const QString name = lookupIndexName(index);
        EXPECT_LE(name.size(), 63);
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        // One b-tree index of that name, on the look-up's table and column.
        ASSERT_TRUE(q.exec("SELECT indexdef FROM pg_indexes WHERE indexname = '" + name + "'"));
        ASSERT_TRUE(q.next()) << name.toStdString();
        const QString expected = QStringLiteral("ON public.%1 USING btree (%2)")
                                     .arg(QString::fromLatin1(index.table).toLower(), tessaro::dblayer::indexedExpression(index).toLower());
        EXPECT_TRUE(q.value(0).toString().contains(expected)) << q.value(0).toString().toStdString();
        EXPECT_FALSE(q.next()) << name.toStdString();
    }
}

}  // namespace

namespace {

// Statements one after the other on the connection; the first value of the last, or the
// database's error.
QString firstValue(QSqlDatabase& db, const QString& statements) {
    QSqlQuery q(db);
    for (const QString& sql : statements.split("; "))
        if (!q.exec(sql)) return "error: " + q.lastError().text();
    return q.next() ? q.value(0).toString() : QString();
}

// A database an earlier release made: its instant function read a text without an offset in the
// session's zone (here New York), and the instant index holds that reading. A start replaces the
// function and rebuilds the index, so the index and a fresh reading agree on UTC.
TEST_F(LookupIndexes, AStartRebuildsTheInstantIndexesOfAnEarlierFunction) {
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(*db));
    ASSERT_EQ(firstValue(*db, "SET TimeZone TO 'America/New_York'; "
                              "CREATE OR REPLACE FUNCTION text_instant(text) RETURNS timestamptz LANGUAGE sql "
                              "IMMUTABLE PARALLEL SAFE AS $$SELECT NULLIF($1, '')::timestamptz$$; "
                              "INSERT INTO t_MeasurementResults (MeasurementResults_id, created_at_ts) VALUES "
                              "('older', '2026-03-29T23:30:00'), ('offset', '2026-03-29T23:00:00+0000'), ('empty', '')"),
              "");
    const QString window = "SELECT string_agg(MeasurementResults_id, ',' ORDER BY MeasurementResults_id) "
                           "FROM t_MeasurementResults WHERE text_instant(created_at_ts) "
                           "BETWEEN '2026-03-29T00:00:00Z' AND '2026-03-29T23:59:59Z'";
    const QString byIndex = "SET enable_seqscan TO off; " + window;
    const QString fileOfIndex =
        "SELECT relfilenode FROM pg_class WHERE relname = 'ix_t_measurementresults_created_at_ts_instant'";
    EXPECT_EQ(firstValue(*db, byIndex), "offset");  // the earlier reading put the older row on the 30th
    const QString earlierFile = firstValue(*db, fileOfIndex);

    QString error;
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(*db, &error)) << error.toStdString();
    EXPECT_EQ(firstValue(*db, byIndex), "offset,older");
    EXPECT_EQ(firstValue(*db, "SET enable_seqscan TO on; SET enable_indexscan TO off; SET enable_bitmapscan TO off; " +
                                  window),
              "offset,older");
    EXPECT_EQ(firstValue(*db, "SELECT text_instant('2026-03-29T23:30:00') = '2026-03-29T23:30:00Z'"), "true");
    const QString rebuiltFile = firstValue(*db, fileOfIndex);
    EXPECT_NE(rebuiltFile, earlierFile);
    // The same function again is no news: nothing is rebuilt.
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(*db, &error)) << error.toStdString();
    EXPECT_EQ(firstValue(*db, fileOfIndex), rebuiltFile);
}

// An imported database without the function or its indexes, whose rows hold times of every
// length: the start makes both, and the long texts read as no instant.
TEST_F(LookupIndexes, AStartBuildsTheInstantIndexesOverTimesOfAnyLength) {
    const QString fraction(150, QLatin1Char('0'));
    ASSERT_EQ(firstValue(*db, "DROP FUNCTION text_instant(text) CASCADE; "
                              "INSERT INTO t_MeasurementResults (MeasurementResults_id, created_at_ts) VALUES "
                              "('long', '2026-01-04T01:00:01." + fraction + "'), ('longer', '2026-01-04T01:00:01." +
                                  fraction + fraction + "Z'), ('sound', '2026-01-04T01:00:01.000000'), ('empty', '')"),
              "");
    QString error;
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(*db, &error)) << error.toStdString();
    EXPECT_EQ(firstValue(*db, "SET enable_seqscan TO off; SELECT string_agg(MeasurementResults_id, ',') FROM "
                              "t_MeasurementResults WHERE text_instant(created_at_ts) < '2027-01-01Z'"),
              "sound");
    EXPECT_EQ(firstValue(*db, "SELECT count(*) FROM t_MeasurementResults WHERE text_instant(created_at_ts) IS NULL"),
              "3");
}

// The database reads a text as the services do, on a session in New York: the same instant, or
// none, and never an error, also for fractions and texts of any length.
TEST_F(LookupIndexes, TheDatabaseReadsEveryTextAsTheServicesDo) {
    const char* const texts[] = {
        "2024-03-05T13:07:00", "2024-03-05T13:07:00Z", "2024-03-05T13:07:00.250+01:00", "2024-03-05T14:07:00+0100",
        "2024-03-05T08:07:00-05", "2024-03-05 13:07:00", "2024-03-10T02:30:00", "2024-02-29T23:59:59",
        "2000-02-29T00:00:00", "2024-03-06T03:07:00+14:00", "9999-12-31T23:59:59-12:00", "0001-01-01T00:00:00Z",
        "2024-03-05T13:07:00.5-05", "2024-03-05T13:07:00.125+0530", "2024-03-05T13:07:00.75Z", "2024-03-05T13:07:00.5",
        "2024-03-05T13:07:00-00:30", "2024-03-05T13:07:00+14", "2024-01-31T13:07:00+0000", "2024-02-30T00:00:00",
        "", "yesterday", "2024-03-05", "2024-03-05T13:07:00+01:00Z", "2024-03-05T13:07:00+24:00",
        "2024-03-05T13:07:00+14:01", "2024-03-05T13:07:00+01:60", "2024-03-05T13:07:00+01:00:30",
        "2024-03-05T13:07:00junk", "2024-03-05T24:00:00", "2023-02-29T00:00:00", "1900-02-29T00:00:00",
        "2024-04-31T00:00:00", "0000-01-01T00:00:00Z", "2024-03-05T13:07:00,5", "now",
        "2024-03-05T13:07:00.999999", "2024-03-05T23:59:59.999999-05", "2024-03-05T13:07:00.9999995"};
    QStringList all;
    for (const char* text : texts) all << QString::fromLatin1(text);
    // Fractions of every length up to well past what the database's own reader takes, bare and
    // before each form of offset, and a word as long.
    for (int digits : {0, 1, 2, 3, 4, 5, 6, 7, 9, 20, 140, 150, 151, 160, 1000, 100000})
        for (const char* offset : {"", "Z", "+05:30", "-0800", "+14"})
            all << "2026-01-04T01:00:01." + QString(digits, QLatin1Char(digits % 2 ? '9' : '0')) + offset;
    all << "2026-01-04T01:00:01" + QString(200, QLatin1Char('Z')) << QString(100000, QLatin1Char('1'));
    // The calendar's ends of every month, in a common and a leap year, and February 29 by century.
    for (const char* year : {"2023", "2024"})
        for (int month = 0; month <= 13; ++month)
            for (const char* day : {"00", "01", "28", "29", "30", "31", "32"})
                all << QString::asprintf("%s-%02d-%sT12:00:00", year, month, day);
    for (const char* year : {"1900", "2000", "2024", "2100", "0400", "0100"}) all << QString(year) + "-02-29 00:00:00Z";
    // Every form of offset around its bounds.
    for (const char* sign : {"+", "-"})
        for (const char* hours : {"00", "1", "13", "14", "15", "99"})
            for (const char* minutes : {"", "00", ":00", "01", ":01", "59", ":59", "60", ":60", ":", ":5", "5", ":000"})
                all << QString("2024-03-05T13:07:00.5") + sign + hours + minutes;
    all << "2024-03-05T13:07:00z" << "2024-03-05t13:07:00" << "2024-03-05T13:07:00 " << " 2024-03-05T13:07:00"
        << "2024-03-05T13:07:00+05:30 " << QString::fromUtf8("\u0662\u0660\u0662\u0664-03-05T13:07:00")
        << QString::fromUtf8("2024-03-05T13:07:0\uff10") << QString::fromUtf8("2024-03-05T13:07:00.\u0665")
        << QString::fromUtf8("2024-03-05T13:07:00+0\u0661:00");
    QSqlQuery q(*db);
    ASSERT_TRUE(q.exec("SET TimeZone TO 'America/New_York'"));
    int read = 0;
    for (const QString& text : all) {
        const std::string shown = text.left(60).toStdString() + " (" + std::to_string(text.size()) + ")";
        ASSERT_TRUE(q.prepare("SELECT floor(extract(epoch FROM text_instant(?)) * 1000)"));
        q.addBindValue(text);
        ASSERT_TRUE(q.exec() && q.next()) << shown << ": " << q.lastError().text().toStdString();
        const QDateTime instant = utils::storedTimeInstant(text);
        EXPECT_EQ(q.value(0).isNull(), !instant.isValid()) << shown;
        if (instant.isValid()) EXPECT_EQ(q.value(0).toLongLong(), instant.toMSecsSinceEpoch()) << shown;
        read += instant.isValid();
    }
    EXPECT_EQ(read, 195);
    EXPECT_EQ(firstValue(*db, "SELECT text_instant(NULL) IS NULL"), "true");
}

}  // namespace
