/*
 * Runs the mapper in korvane::orm against a PostgreSQL database and compares what it wrote, read
 * or refused with plain SQL on the same connection. The fixture keeps one database for the suite
 * and empties the Gadget tables before each test, so tests share a connection and its session. Its
 * helpers build entities in memory, and the test decides which call stores them. Calls that return
 * a QSqlError signal failure by isValid(), hence the ASSERT_FALSE around those that must succeed.
 * Several tests end the server session on purpose, to see which statements are run again and which
 * are not.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>

#include "OrmTestEntities.h"
#include "PgTestDatabase.h"
#include "orm/ClassRegistry.h"
#include "orm/Dao.h"
#include "orm/Statements.h"

namespace orm = korvane::orm;
using korvane::testsupport::PgTestDatabase;

namespace {

class OrmDao : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pg = new PgTestDatabase("orm_dao");
        QSqlQuery q(pg->database());
        ASSERT_TRUE(q.exec(kGadgetSchema)) << q.lastError().text().toStdString();
    }
    static void TearDownTestSuite() {
        // The connection is taken from pg, so this has to come before the delete.
        orm::releaseStatements(pg->database());
        delete pg;
    }
    void SetUp() override {
        db = pg->database();
        QSqlQuery q(db);
        // PostgreSQL refuses to truncate a table that a foreign key of another refers to, unless
        // both are named in one statement or CASCADE is given.
        ASSERT_TRUE(q.exec("TRUNCATE t_qxee_Gadget_version_Tag, t_Gadget_version, t_Gadget_tag, t_Gadget CASCADE"));
    }
    // A table name cannot be a bound value, so it is joined into the SQL; pass literals. Returns
    // -1 when there is no row to read, which no real count can equal.
    long rows(const QString& table) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM " + table));
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // Gives the first column of the first row as text. No row gives a null QString, which compares
    // equal to an empty one, so an expected empty text would not tell the two apart.
    QString scalar(const QString& sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }
    static std::shared_ptr<Gadget> gadget(const QString& label) {
        auto g = std::make_shared<Gadget>();
        g->setGadget_id(QUuid::createUuid());
        g->setlabel(label.toStdString());
        return g;
    }
    // Sets the link from the version to its item and stores neither. The payload is built from the
    // label, so "1" gives {"v":"1"}, the text that a later check expects.
    static std::shared_ptr<Gadget_version> version(const std::shared_ptr<Gadget>& item, const std::string& label) {
        auto v = std::make_shared<Gadget_version>();
        v->setGadget_version_id(QUuid::createUuid());
        v->setversion(label);
        v->setpayload("{\"v\":\"" + label + "\"}");
        v->setGadget_id(item);
        return v;
    }
    // The id comes from the caller, so two calls with "c" give two objects that stand for the same
    // row. The tests use this to rename a stored tag or list it again.
    static std::shared_ptr<Gadget_tag> tag(const std::string& id) {
        auto t = std::make_shared<Gadget_tag>();
        t->setGadget_tag_id(id);
        t->setname("tag " + id);
        return t;
    }

    // Owned by the suite: made in SetUpTestSuite and deleted in TearDownTestSuite, not per test.
    static PgTestDatabase* pg;
    // Copies of a QSqlDatabase refer to the same connection, so a transaction opened through this
    // handle also covers queries made through pg->database().
    QSqlDatabase db;
};
PgTestDatabase* OrmDao::pg = nullptr;

TEST_F(OrmDao, EveryColumnTypeRoundTrips) {
    Gadget g;
    const QUuid id = QUuid::createUuid();
    g.setGadget_id(id);
    g.setcurrent_version_id("{abc}");
    // The quote, semicolon and comment marks would break the statement if the label were spliced
    // into it. The umlaut here and the Greek note below test the encoding as well.
    g.setlabel("Läbel ' ; DROP TABLE t_Gadget; --");
    g.setnote(QString::fromUtf8("κΩ"));
    g.setpredefined(true);
    g.setsmall(-42);
    g.setcount(4000000u);
    // 9000000000 lies beyond the unsigned 32-bit maximum of 4294967295, so narrowing it on the way
    // would change it. The 0.125 below is exact in binary and survives without rounding.
    g.setbig(9000000000L);
    g.setratio(0.125);
    ASSERT_FALSE(orm::insert(g, &db).isValid());

    EXPECT_EQ(scalar("SELECT Gadget_id FROM t_Gadget"), id.toString());  // braced, lower case
    Gadget back(g);
    // Replaced by a blank Gadget that gets nothing but the id, so the values compared below must
    // come from the row and not from the copy.
    back = Gadget();
    back.setGadget_id(id);
    ASSERT_FALSE(orm::fetch_by_id(back, &db).isValid());
    EXPECT_EQ(back.getcurrent_version_id(), "{abc}");
    EXPECT_EQ(back.getlabel(), g.getlabel());
    EXPECT_EQ(back.getnote(), g.getnote());
    EXPECT_TRUE(back.getpredefined());
    EXPECT_EQ(back.getsmall(), -42);
    EXPECT_EQ(back.getcount(), 4000000u);
    EXPECT_EQ(back.getbig(), 9000000000L);
    EXPECT_DOUBLE_EQ(back.getratio(), 0.125);
    EXPECT_EQ(rows("t_Gadget"), 1);

    // Ids stored without braces still read back.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("UPDATE t_Gadget SET Gadget_id = trim(both '{}' from Gadget_id)"));
    std::vector<std::shared_ptr<Gadget>> all;
    ASSERT_FALSE(orm::fetch_all(all, &db).isValid());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->getGadget_id(), id);
}

TEST_F(OrmDao, FetchByIdReportsMissingRowAndLimitsColumns) {
    Gadget missing;
    missing.setGadget_id(QUuid::createUuid());
    EXPECT_TRUE(orm::fetch_by_id(missing, &db).isValid());

    auto g = gadget("limited");
    g->setcurrent_version_id("cv");
    ASSERT_FALSE(orm::insert(*g, &db).isValid());
    Gadget partial;
    partial.setGadget_id(g->getGadget_id());
    // The list limits what is read: the row holds the label "limited", yet partial keeps its empty
    // default. A column name that does not exist is an error and is not skipped.
    ASSERT_FALSE(orm::fetch_by_id(partial, &db, {"current_version_id"}).isValid());
    EXPECT_EQ(partial.getcurrent_version_id(), "cv");
    EXPECT_EQ(partial.getlabel(), "");
    EXPECT_TRUE(orm::fetch_by_id(partial, &db, {"no_such_column"}).isValid());
}

TEST_F(OrmDao, InsertWithRelationSavesItemFirstAndFetchesBothWays) {
    auto item = gadget("item");
    auto v1 = version(item, "1");
    v1->setGadget_version_id(QUuid("{00000000-0000-4000-8000-000000000001}"));  // first by id
    item->setcurrent_version_id(v1->getGadget_version_id().toString().toStdString());
    { QSqlError e = orm::insert_with_relation("Gadget_id", *v1, &db); ASSERT_FALSE(e.isValid()) << e.text().toStdString(); }
    auto v2 = version(item, "2");
    // The item changes in memory between the two inserts, so the second call has something to
    // write to a row that exists: it must end with the id of v2 and still be one row.
    item->setcurrent_version_id(v2->getGadget_version_id().toString().toStdString());
    ASSERT_FALSE(orm::insert_with_relation("Gadget_id", *v2, &db).isValid());  // item updated, not duplicated
    EXPECT_EQ(rows("t_Gadget"), 1);
    EXPECT_EQ(rows("t_Gadget_version"), 2);
    EXPECT_EQ(scalar("SELECT current_version_id FROM t_Gadget"), v2->getGadget_version_id().toString());

    Gadget loaded;
    loaded.setGadget_id(item->getGadget_id());
    // The braces name the columns wanted of the entity itself, and the part after the bar names
    // the relation to follow. Both versions are therefore loaded in full while the item's own
    // label stays empty.
    ASSERT_FALSE(orm::fetch_by_id_with_relation("{Gadget_id} | relationship_with_version", loaded, &db).isValid());
    EXPECT_EQ(loaded.getlabel(), "");  // only the id of the item itself
    ASSERT_EQ(loaded.getrelationship_with_version().size(), 2u);
    EXPECT_EQ(loaded.getrelationship_with_version()[0]->getpayload(), "{\"v\":\"1\"}");

    Gadget_version only;
    only.setGadget_version_id(v1->getGadget_version_id());
    // The same form from the version's side. Here the link is followed, so the item comes with its
    // label and current version, unlike the plain fetch_by_id below.
    ASSERT_FALSE(orm::fetch_by_id_with_relation("{Gadget_version_id} | Gadget_id", only, &db).isValid());
    ASSERT_TRUE(only.getGadget_id());
    EXPECT_EQ(only.getGadget_id()->getlabel(), "item");
    EXPECT_EQ(only.getGadget_id()->getcurrent_version_id(), item->getcurrent_version_id());

    Gadget_version plain;
    plain.setGadget_version_id(v1->getGadget_version_id());
    ASSERT_FALSE(orm::fetch_by_id(plain, &db).isValid());
    ASSERT_TRUE(plain.getGadget_id());  // a link without its row: the id only
    EXPECT_EQ(plain.getGadget_id()->getGadget_id(), item->getGadget_id());
    EXPECT_EQ(plain.getGadget_id()->getlabel(), "");
}

TEST_F(OrmDao, SaveWithRelationLeavesExactlyTheListedJoinRows) {
    auto item = gadget("tags");
    auto v = version(item, "1");
    v->setrelationship_with_tag({tag("a"), tag("b"), tag("c")});
    // One call stores the item, the version, the three tags and the three join rows that connect
    // them.
    ASSERT_FALSE(orm::insert_with_relation(QStringList{"Gadget_id", "relationship_with_tag"}, *v, &db).isValid());
    EXPECT_EQ(rows("t_qxee_Gadget_version_Tag"), 3);

    // A separate object with the id of a stored tag. The new list keeps a, keeps c under another
    // name, leaves out b and adds d, so the join rows must go from a,b,c to a,c,d.
    auto renamed = tag("c");
    renamed->setname("renamed");
    v->setrelationship_with_tag({tag("a"), renamed, tag("d")});
    v->setpayload("changed");
    ASSERT_FALSE(orm::save_with_relation("relationship_with_tag", *v, &db).isValid());
    EXPECT_EQ(rows("t_Gadget_version"), 1);
    // Joined into one sorted text, so a missing row and a left-over row both show in a single
    // comparison.
    EXPECT_EQ(scalar("SELECT string_agg(Gadget_tag_id, ',' ORDER BY Gadget_tag_id) FROM t_qxee_Gadget_version_Tag"),
              "a,c,d");
    EXPECT_EQ(scalar("SELECT name FROM t_Gadget_tag WHERE Gadget_tag_id = 'c'"), "renamed");

    Gadget loaded;
    loaded.setGadget_id(item->getGadget_id());
    // The arrow goes one relation further: from the item to its versions, and from each version to
    // its tags.
    ASSERT_FALSE(
        orm::fetch_by_id_with_relation("relationship_with_version->relationship_with_tag", loaded, &db).isValid());
    ASSERT_EQ(loaded.getrelationship_with_version().size(), 1u);
    const auto tags = loaded.getrelationship_with_version()[0]->getrelationship_with_tag();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(loaded.getrelationship_with_version()[0]->getpayload(), "changed");

    Gadget_tag a;
    a.setGadget_tag_id("a");
    // Reads the join table from the tag's side. Tag a was in both lists, yet it must show the
    // version once.
    ASSERT_FALSE(orm::fetch_by_id_with_relation("list_of_Gadget_version", a, &db).isValid());
    ASSERT_EQ(a.getlist_of_Gadget_version().count(), 1);
    EXPECT_TRUE(a.getlist_of_Gadget_version().exist(v->getGadget_version_id()));
}

TEST_F(OrmDao, FailingMultiRowWriteLeavesNothingBehind) {
    auto first = gadget("first");
    // A copy keeps the id, so the third row of the batch clashes with the second. A count of 0
    // afterwards means that "ok" and "first", which come before the clash, were undone too.
    auto duplicate = std::make_shared<Gadget>(*first);
    std::vector<std::shared_ptr<Gadget>> batch{gadget("ok"), first, duplicate};
    EXPECT_TRUE(orm::insert(batch, &db).isValid());
    EXPECT_EQ(rows("t_Gadget"), 0);

    auto item = gadget("item");
    auto v = version(item, "1");
    EXPECT_TRUE(orm::insert(*v, &db).isValid());  // a version row without its item is refused
    EXPECT_EQ(rows("t_Gadget_version"), 0);
    auto clash = version(item, "1");
    // The refused insert above stored nothing, so this call still has to store the item along with
    // its version.
    ASSERT_FALSE(orm::insert_with_relation("Gadget_id", *clash, &db).isValid());
    auto again = std::make_shared<Gadget_version>(*clash);
    auto other = gadget("other");
    // The version keeps its stored id but now points to a new item. That item is saved first and
    // the version then clashes, so without a rollback the count would be 2.
    again->setGadget_id(other);
    EXPECT_TRUE(orm::insert_with_relation("Gadget_id", *again, &db).isValid());  // same version id
    EXPECT_EQ(rows("t_Gadget"), 1);  // the other item's row was rolled back
}

TEST_F(OrmDao, CallerTransactionIsNeverCommittedByTheMapper) {
    ASSERT_TRUE(orm::beginTransaction(db));
    EXPECT_FALSE(orm::beginTransaction(db));  // no nested transaction
    auto kept = gadget("kept");
    ASSERT_FALSE(orm::insert(*kept, &db).isValid());
    auto clash = std::make_shared<Gadget>(*kept);
    // "new" comes before the row that clashes with kept. After an error PostgreSQL refuses further
    // statements in the transaction until it is rolled back, at least to a savepoint, so without
    // one the fetch below would fail.
    std::vector<std::shared_ptr<Gadget>> batch{gadget("new"), clash};
    EXPECT_TRUE(orm::insert(batch, &db).isValid());  // rolled back to its savepoint
    EXPECT_TRUE(orm::inTransaction(db));
    std::vector<std::shared_ptr<Gadget>> inside;
    ASSERT_FALSE(orm::fetch_all(inside, &db).isValid());  // the transaction is still usable
    EXPECT_EQ(inside.size(), 1u);
    // Takes kept away as well, which would be impossible if one of the writes above had committed.
    ASSERT_TRUE(orm::rollbackTransaction(db));
    EXPECT_EQ(rows("t_Gadget"), 0);
}

// The layers open transactions on the connection itself; the mapper's writes join them.
TEST_F(OrmDao, WritesJoinTheTransactionTheCallerOpenedOnTheConnection) {
    // A second connection does not see uncommitted rows, so it shows whether a write of the mapper
    // was committed. The first connection sees its own rows either way and could not tell.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(db, "orm_dao_observer");
    ASSERT_TRUE(other.open());
    auto visibleToOthers = [&] {
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM t_Gadget"));
        return q.next() ? q.value(0).toLongLong() : -1;
    };
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        // The second round needs empty tables too. This runs before db.transaction(), so the
        // TRUNCATE is not part of what the round rolls back or commits.
        SetUp();
        ASSERT_TRUE(db.transaction());
        EXPECT_TRUE(orm::inTransaction(db));
        EXPECT_TRUE(orm::inTransaction(pg->database()));  // every handle of the connection
        std::vector<std::shared_ptr<Gadget>> batch{gadget("a"), gadget("b")};
        ASSERT_FALSE(orm::insert(batch, &db).isValid());
        auto item = gadget("item");
        ASSERT_FALSE(orm::insert_with_relation("Gadget_id", *version(item, "1"), &db).isValid());
        auto clash = std::make_shared<Gadget>(*item);
        std::vector<std::shared_ptr<Gadget>> failing{gadget("c"), clash};
        EXPECT_TRUE(orm::insert(failing, &db).isValid());  // undone to its savepoint only
        EXPECT_TRUE(orm::inTransaction(db));
        // The rows a, b and item make 3; c was undone together with the clash that followed it.
        EXPECT_EQ(rows("t_Gadget"), 3);
        EXPECT_EQ(visibleToOthers(), 0);  // nothing committed by the mapper
        // The caller's own call decides for both tables at once: 3 items and 1 version after a
        // commit, none of either after a rollback.
        ASSERT_TRUE(commit ? db.commit() : db.rollback());
        EXPECT_FALSE(orm::inTransaction(db));
        EXPECT_EQ(visibleToOthers(), commit ? 3 : 0);
        EXPECT_EQ(rows("t_Gadget_version"), commit ? 1 : 0);
    }
    other.close();
    // Qt expects no handle to be in use when a connection is removed, so the last one is replaced
    // by an empty handle first.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("orm_dao_observer");
}

TEST_F(OrmDao, ALostSessionFailsItsStatementAndTheNextWritesRunInANewOne) {
    ASSERT_TRUE(db.transaction());
    ASSERT_FALSE(orm::insert(*gadget("lost with its transaction"), &db).isValid());
    // The process id of the server names the session. Ending that process also ends the open
    // transaction, and the row just inserted goes with it.
    const QString pid = scalar("SELECT pg_backend_pid()");
    ASSERT_EQ(PgTestDatabase::runOnMaintenance(pg->server(), "SELECT pg_terminate_backend(" + pid + ")"), "");
    // pg_terminate_backend may return before the process has gone. The DO block raises an error
    // for as long as the pid is listed, so an empty result means the session has ended. Up to 500
    // rounds with 10 ms of sleep bound the wait to about 5 seconds plus the queries.
    for (int i = 0; i < 500 && !PgTestDatabase::runOnMaintenance(
                                   pg->server(), "DO $$BEGIN IF EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = " +
                                                     pid + ") THEN RAISE 'alive'; END IF; END$$")
                                    .isEmpty();
         ++i) {
        QThread::msleep(10);
    }

    // Fails and is not repeated, because the transaction it belonged to is gone: a second run in a
    // new session would store this row without the one before it.
    EXPECT_TRUE(orm::insert(*gadget("meets the lost session"), &db).isValid());
    EXPECT_FALSE(orm::inTransaction(db));
    std::vector<std::shared_ptr<Gadget>> batch{gadget("a"), gadget("b")};
    const QSqlError afterLoss = orm::insert(batch, &db);
    ASSERT_FALSE(afterLoss.isValid()) << afterLoss.text().toStdString();
    EXPECT_NE(scalar("SELECT pg_backend_pid()"), pid);
    // The rows a and b alone. Neither the row lost with its transaction nor the one that met the
    // lost session was stored.
    EXPECT_EQ(rows("t_Gadget"), 2);

    ASSERT_TRUE(db.transaction());  // and the caller's transactions work again
    std::vector<std::shared_ptr<Gadget>> undone{gadget("c"), gadget("d")};
    ASSERT_FALSE(orm::insert(undone, &db).isValid());
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(rows("t_Gadget"), 2);
}

// Outside a transaction the statement that meets the lost session runs once more in a new one,
// through the mapper, a layer's own query and a text read alike.
TEST_F(OrmDao, OutsideATransactionTheStatementThatMeetsALostSessionRunsAgain) {
    enum Way { Mapper, OwnQuery, TextRead };
    for (const Way way : {Mapper, OwnQuery, TextRead}) {
        SCOPED_TRACE(way == Mapper ? "mapper" : way == OwnQuery ? "own query" : "text read");
        // Asked again in each round, since the round before ended in a new session with another
        // pid.
        const QString pid = scalar("SELECT pg_backend_pid()");
        ASSERT_EQ(PgTestDatabase::runOnMaintenance(pg->server(), "SELECT pg_terminate_backend(" + pid + ")"), "");
        // Waits until the old session is gone; otherwise the statement below could still be served
        // by it, and the pid would not change.
        for (int i = 0; i < 500 && !PgTestDatabase::runOnMaintenance(
                                       pg->server(), "DO $$BEGIN IF EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = " +
                                                         pid + ") THEN RAISE 'alive'; END IF; END$$")
                                        .isEmpty();
             ++i) {
            QThread::msleep(10);
        }
        if (way == TextRead) {
            orm::TextRows read;
            const QSqlError error = orm::readText(db, "SELECT pg_backend_pid()", {}, read);
            ASSERT_FALSE(error.isValid()) << error.text().toStdString();
            ASSERT_EQ(read.size(), 1);
            // Built from pointer and length, so the text needs no terminating zero.
            EXPECT_NE(QString::fromUtf8(read.value(0, 0).data(), static_cast<int>(read.value(0, 0).size())), pid);
        } else if (way == OwnQuery) {
            QSqlQuery query;
            const QSqlError error = orm::executeQuery(db, query, "SELECT pg_backend_pid()");
            ASSERT_FALSE(error.isValid()) << error.text().toStdString();
            ASSERT_TRUE(query.next());
            EXPECT_NE(query.value(0).toString(), pid);
        } else {
            const QSqlError error = orm::insert(*gadget("after the loss"), &db);
            ASSERT_FALSE(error.isValid()) << error.text().toStdString();
            EXPECT_NE(scalar("SELECT pg_backend_pid()"), pid);
        }
    }
    // Of the three rounds the mapper's is the one that writes, so a single row shows that its
    // insert was applied once.
    EXPECT_EQ(rows("t_Gadget"), 1);
}

// A statement whose own session ends while it runs: a read runs once more in a new session; a
// write, which might have been applied before the end, is run once and its failure returned.
TEST_F(OrmDao, OnlyAReadRunsAgainWhenTheSessionEndsUnderIt) {
    // The function draws a number from the sequence and ends its own session if that number is 1;
    // the sleep leaves time for the signal to arrive. A sequence is not set back by a rollback, so
    // it counts runs across sessions: the first run draws 1 and dies, a repeat draws 2 and returns
    // it.
    for (const char* definition :
         {"CREATE SEQUENCE session_end_runs",
          "CREATE TABLE t_session_end (n bigint)",
          "CREATE FUNCTION ends_session_once() RETURNS bigint LANGUAGE plpgsql AS $$ DECLARE n bigint := "
          "nextval('session_end_runs'); BEGIN IF n = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
          "PERFORM pg_sleep(10); END IF; RETURN n; END $$"})
        ASSERT_FALSE(orm::executeUnprepared(db, definition).isValid()) << definition;
    // Reads the last number drawn: "1" after a single run, "2" after a repeat. It goes through
    // readText, which also opens a new session if the case before lost its own.
    const auto runs = [&] {
        orm::TextRows read;
        EXPECT_FALSE(orm::readText(db, "SELECT last_value FROM session_end_runs", {}, read).isValid());
        return read.size() == 1 ? std::string(read.value(0, 0)) : std::string();
    };
    enum Way { Execute, TextRead };
    const struct {
        Way way;
        const char* sql;
        bool succeeds;
        const char* runs;
    } cases[] = {
        {Execute, "SELECT ends_session_once()", true, "2"},
        {TextRead, "SELECT ends_session_once()", true, "2"},
        {Execute, "INSERT INTO t_session_end VALUES (ends_session_once())", false, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Back to the start, so the first run of each case draws 1 again and loses its session.
        // Without it the second case would draw 3 and succeed at once.
        ASSERT_FALSE(orm::executeUnprepared(db, "ALTER SEQUENCE session_end_runs RESTART").isValid());
        orm::TextRows rows;
        const QSqlError error = c.way == Execute ? orm::execute(db, c.sql, {}) : orm::readText(db, c.sql, {}, rows);
        EXPECT_EQ(error.isValid(), !c.succeeds) << error.text().toStdString();
        EXPECT_EQ(runs(), c.runs);
    }
    orm::TextRows stored;
    ASSERT_FALSE(orm::readText(db, "SELECT count(*) FROM t_session_end", {}, stored).isValid());
    // The insert lost its session before its row was complete, and a repeat would have drawn 2 and
    // stored it, so 0 confirms that there was no second run.
    EXPECT_EQ(std::string(stored.value(0, 0)), "0");
    // The TRUNCATE in SetUp does not cover these objects, and they would stay in the suite's
    // database for the tests that follow.
    for (const char* drop : {"DROP FUNCTION ends_session_once()", "DROP TABLE t_session_end", "DROP SEQUENCE session_end_runs"})
        EXPECT_FALSE(orm::executeUnprepared(db, drop).isValid()) << drop;
}

TEST_F(OrmDao, RelationListsComeInADefinedOrder) {
    auto item = gadget("ordered");
    ASSERT_FALSE(orm::insert(*item, &db).isValid());
    // Ids and labels are mixed so that the possible orders differ: by insertion the labels read
    // 2,3,1, by id (a, b, c) they read 3,1,2, and by falling version 3,2,1.
    const char* ids[] = {"{00000000-0000-4000-8000-00000000000c}", "{00000000-0000-4000-8000-00000000000a}",
                         "{00000000-0000-4000-8000-00000000000b}"};
    const char* labels[] = {"2", "3", "1"};
    for (int i = 0; i < 3; ++i) {
        auto v = version(item, labels[i]);
        v->setGadget_version_id(QUuid(ids[i]));
        ASSERT_FALSE(orm::insert(*v, &db).isValid());
    }
    auto order = [&](const char* relation) {
        Gadget loaded(*item);
        EXPECT_FALSE(orm::fetch_by_id_with_relation(relation, loaded, &db).isValid());
        std::string labels;
        for (const auto& v : loaded.getrelationship_with_version()) labels += v->getversion();
        return labels;
    };
    EXPECT_EQ(order("relationship_with_version"), "312");  // by id
    EXPECT_EQ(order("newest_version_first"), "321");       // the order the relation names

    // Many-to-many: the order the join rows were written, also after the list is replaced.
    auto v = version(item, "4");
    // The second list drops t3, adds t4 and turns t1 and t2 around. It follows neither the tag ids
    // nor the first list, so an order kept from the old join rows would show.
    for (const auto& list : {std::vector<std::string>{"t3", "t1", "t2"}, std::vector<std::string>{"t2", "t4", "t1"}}) {
        std::vector<std::shared_ptr<Gadget_tag>> tags;
        for (const std::string& id : list) tags.push_back(tag(id));
        v->setrelationship_with_tag(tags);
        // The version is new in the first round and stored in the second, so the same call has to
        // insert it once and update it once.
        ASSERT_FALSE(orm::save_with_relation(QStringList{"Gadget_id", "relationship_with_tag"}, *v, &db).isValid());
        Gadget_version loaded;
        loaded.setGadget_version_id(v->getGadget_version_id());
        ASSERT_FALSE(orm::fetch_by_id_with_relation("relationship_with_tag", loaded, &db).isValid());
        std::vector<std::string> read;
        for (const auto& t : loaded.getrelationship_with_tag()) read.push_back(t->getGadget_tag_id());
        EXPECT_EQ(read, list);
    }
}

TEST_F(OrmDao, QueriesCountsAndRawStatementsBindEveryValue) {
    // The last label would make a condition true for every row if it were spliced into the SQL.
    // Counting exactly 1 match for it below shows that it was compared as a value.
    for (const char* label : {"alpha", "alphabet", "beta", "x' OR '1'='1"}) {
        auto g = gadget(label);
        g->setpredefined(QString(label).startsWith("alpha"));
        ASSERT_FALSE(orm::insert(*g, &db).isValid());
    }
    long n = -1;
    ASSERT_FALSE(orm::count<Gadget>(n, orm::SqlQuery().where("label").containsString("lph"), &db).isValid());
    EXPECT_EQ(n, 2);
    ASSERT_FALSE(orm::count<Gadget>(n, orm::SqlQuery().where("label").isEqualTo("x' OR '1'='1"), &db).isValid());
    EXPECT_EQ(n, 1);

    std::vector<std::shared_ptr<Gadget>> found;
    // A condition written by hand names the table's columns directly and binds its own
    // placeholder. Both alpha labels match, and the descending order puts "alphabet" first.
    orm::SqlQuery byFlag("WHERE t_Gadget.predefined = :flag ORDER BY t_Gadget.label DESC");
    byFlag.bind(":flag", true);
    ASSERT_FALSE(orm::fetch_by_query(byFlag, found, &db, {"label"}).isValid());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->getlabel(), "alphabet");
    EXPECT_FALSE(found[0]->getpredefined());  // not read

    orm::SqlQuery raw("SELECT label, predefined FROM t_Gadget WHERE label LIKE :p ORDER BY label");
    raw.bind(":p", "%ta");
    ASSERT_FALSE(orm::call_query(raw, &db).isValid());
    ASSERT_EQ(raw.getSqlResultRowCount(), 1);
    EXPECT_EQ(raw.getSqlResultAt(0, "label").toString(), "beta");
    // A result column can be read by name or by position from zero; position 1 is predefined,
    // which is false for "beta".
    EXPECT_FALSE(raw.getSqlResultAt(0, 1).toBool());

    // The double colon must not be taken for a placeholder. As points in time 03:30 at +02:00 is
    // 01:30 UTC and lies before 02:00 UTC, so the result is true; compared as plain texts it would
    // be false.
    orm::SqlQuery cast("SELECT CAST(:a AS timestamptz) < :b::timestamptz");  // casts beside placeholders
    cast.bind(":a", "2024-03-31T03:30:00+0200").bind(":b", "2024-03-31T02:00:00+0000");
    ASSERT_FALSE(orm::call_query(cast, &db).isValid());
    EXPECT_TRUE(cast.getSqlResultAt(0, 0).toBool());

    Gadget victim = *found[0];
    victim.setGadget_id(found[0]->getGadget_id());
    // found[0] was read with the label alone, yet it carries its id, and that is what the delete
    // needs. Of the four rows three remain.
    ASSERT_FALSE(orm::delete_by_id(victim, &db).isValid());
    EXPECT_FALSE(orm::exist(victim, &db));
    EXPECT_EQ(rows("t_Gadget"), 3);
}

TEST_F(OrmDao, RowsCarryTheServersTextInOrder) {
    // Non-ASCII text, a NULL, an empty text and bound values; every row once, in the query's order.
    const QString sql =
        "SELECT n, CASE WHEN n = 2 THEN NULL ELSE :word || n END, '', CAST(:at AS timestamptz) "
        "FROM generate_series(1, 3) AS n ORDER BY n DESC";
    const orm::Bindings bindings{{":word", QString::fromUtf8("Gr\u00fc\u00dfe ")}, {":at", "2024-03-31T03:30:00+0200"}};
    std::vector<std::vector<std::string>> rows;
    // The callback gets the query standing on the current row, so the texts are copied out here.
    // toString makes the NULL of row 2 an empty text, equal to the empty third column.
    ASSERT_FALSE(orm::execute(db, sql, bindings, [&](const QSqlQuery& row) {
                     rows.push_back({row.value(0).toString().toStdString(), row.value(1).toString().toStdString(),
                                     row.value(2).toString().toStdString()});
                 }).isValid());
    const std::vector<std::vector<std::string>> expected{
        {"3", "Gr\u00fc\u00dfe 3", ""}, {"2", "", ""}, {"1", "Gr\u00fc\u00dfe 1", ""}};
    EXPECT_EQ(rows, expected);
    // A failing statement reports its error and calls for no row.
    int called = 0;
    EXPECT_TRUE(orm::execute(db, "SELECT * FROM no_such_table", {}, [&](const QSqlQuery&) { ++called; }).isValid());
    EXPECT_EQ(called, 0);
}

// The text read gives the same texts as the rows above: a name bound once and used twice, a cast
// and a quoted colon beside the placeholders, a NULL and a null binding.
TEST_F(OrmDao, TextReadCarriesTheServersTextAndBindsEveryName) {
    const QString sql =
        "SELECT n, CASE WHEN n = 2 THEN NULL ELSE :word || n END, ':word', :at::timestamptz < :at::timestamptz + "
        "interval '1 second', CAST(:none AS text) IS NULL FROM generate_series(1, 3) AS n ORDER BY n DESC";
    const orm::Bindings bindings{{":word", QString::fromUtf8("Gr\u00fc\u00dfe ")},
                                 {":at", "2024-03-31T03:30:00+0200"},
                                 {":none", QVariant()}};
    orm::TextRows rows;
    const QSqlError read = orm::readText(db, sql, bindings, rows);
    ASSERT_FALSE(read.isValid()) << read.text().toStdString();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(rows.columns(), 5);
    std::vector<std::vector<std::string>> texts;
    for (int r = 0; r < rows.size(); ++r) {
        auto& row = texts.emplace_back();
        for (int c = 0; c < rows.columns(); ++c) row.emplace_back(rows.value(r, c));
    }
    // Booleans arrive in the server's text form, "t" for true. The NULL of row 2 reads as an empty
    // text, as it does in the row callback.
    const std::vector<std::vector<std::string>> expected{{"3", "Gr\u00fc\u00dfe 3", ":word", "t", "t"},
                                                         {"2", "", ":word", "t", "t"},
                                                         {"1", "Gr\u00fc\u00dfe 1", ":word", "t", "t"}};
    EXPECT_EQ(texts, expected);
    // A bound value is never spliced into the statement.
    ASSERT_FALSE(orm::readText(db, "SELECT :v", {{":v", "x' OR '1'='1"}}, rows).isValid());
    EXPECT_EQ(rows.value(0, 0), "x' OR '1'='1");

    // A failing statement and a name without a value report an error and leave the rows as they were.
    const QSqlError failed = orm::readText(db, "SELECT * FROM no_such_table", {}, rows);
    EXPECT_TRUE(failed.isValid());
    // The server's own error code comes through, so a caller can tell one failure from another.
    EXPECT_EQ(failed.nativeErrorCode(), "42P01");
    // A placeholder without a binding is an error, unlike :none above, which is bound to a null
    // value and reaches the server as NULL.
    EXPECT_TRUE(orm::readText(db, "SELECT :missing", {}, rows).isValid());
    EXPECT_EQ(rows.value(0, 0), "x' OR '1'='1");
    // The connection is usable afterwards.
    EXPECT_EQ(scalar("SELECT 7"), "7");
}

// Rows read in batches come in the statement's order as the server sends them; an error after
// the first batch ends the read without running the statement again.
TEST_F(OrmDao, RowsReadInBatchesComeInOrderAndAFailureMidwayEndsTheRead) {
    std::vector<std::size_t> sizes;
    std::vector<int> numbers;
    // A batch is a list of one-row TextRows, so its size is a number of rows and value(0, 0) is
    // the first column of each.
    const auto collect = [&](std::vector<orm::TextRows>&& batch) {
        sizes.push_back(batch.size());
        for (const orm::TextRows& row : batch) numbers.push_back(std::stoi(std::string(row.value(0, 0))));
    };
    // The number at index i has to be i + 1, so a gap, a swap or a repeat fails. Rows handed over
    // by a second run would start from 1 again and be caught here.
    const auto inOrderFromOne = [&] {
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i] != static_cast<int>(i) + 1) return false;
        return true;
    };
    QSqlError error = orm::readTextInBatches(db, "SELECT n FROM generate_series(1, :last) AS n ORDER BY n",
                                             {{":last", 2500}}, 1000, collect);
    ASSERT_FALSE(error.isValid()) << error.text().toStdString();
    // 2500 rows in batches of 1000 make two full ones and a rest of 500, with no empty batch at
    // the end.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1000, 1000, 500}));
    EXPECT_EQ(numbers.size(), 2500u);
    EXPECT_TRUE(inOrderFromOne());

    // The statement fails after the server sent rows: they were handed over, then the error ends the read.
    sizes.clear();
    numbers.clear();
    // The division fails at n = 5000, so fewer than 5000 rows can come before the error, while
    // batches of 100 let some be handed over first.
    error = orm::readTextInBatches(db, "SELECT n, 1 / (5000 - n) FROM generate_series(1, 6000) AS n", {}, 100, collect);
    ASSERT_TRUE(error.isValid());
    EXPECT_EQ(error.nativeErrorCode(), "22012");
    EXPECT_GT(numbers.size(), 0u);
    EXPECT_LT(numbers.size(), 5000u);
    EXPECT_TRUE(inOrderFromOne());
    EXPECT_EQ(scalar("SELECT 7"), "7");

    // The session is lost after the first batch: no second run hands the rows over again.
    sizes.clear();
    numbers.clear();
    const QString pid = scalar("SELECT pg_backend_pid()");
    // The result has to be so large that the server is still sending when the first batch arrives;
    // a small one could be complete before the session is ended, and the read would succeed.
    error = orm::readTextInBatches(db, "SELECT n, repeat('x', 40) FROM generate_series(1, 2000000) AS n", {}, 100,
                                   [&](std::vector<orm::TextRows>&& batch) {
                                       // sizes is empty until collect has run, so the session is
                                       // ended once, during the first batch, and that batch is
                                       // still counted.
                                       if (sizes.empty()) {
                                           EXPECT_EQ(PgTestDatabase::runOnMaintenance(
                                                         pg->server(), "SELECT pg_terminate_backend(" + pid + ")"),
                                                     "");
                                       }
                                       collect(std::move(batch));
                                   });
    EXPECT_TRUE(error.isValid());
    EXPECT_LT(numbers.size(), 2000000u);
    EXPECT_TRUE(inOrderFromOne());
    orm::TextRows seven;  // the next statement opens a new session
    ASSERT_FALSE(orm::readText(db, "SELECT 7", {}, seven).isValid());
    EXPECT_EQ(seven.value(0, 0), "7");
}

TEST_F(OrmDao, InnerRelationDropsRowsWithoutRelatedRows) {
    auto with = gadget("with");
    auto v = version(with, "1");
    ASSERT_FALSE(orm::insert_with_relation("Gadget_id", *v, &db).isValid());
    ASSERT_FALSE(orm::insert(*gadget("without"), &db).isValid());
    std::vector<std::shared_ptr<Gadget>> all;
    // Followed without a prefix, the relation keeps the item that has no version, so both come
    // back.
    ASSERT_FALSE(orm::fetch_all_with_relation({"relationship_with_version"}, all, &db).isValid());
    EXPECT_EQ(all.size(), 2u);
    std::vector<std::shared_ptr<Gadget>> inner;
    // The >> before the relation asks for items that have a related row. The SqlQuery is empty and
    // adds no condition, so the step from 2 items to 1 comes from the prefix alone.
    ASSERT_FALSE(orm::fetch_by_query_with_relation(">>relationship_with_version", orm::SqlQuery(), inner, &db).isValid());
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0]->getlabel(), "with");
}

TEST(OrmRegistry, CreatesRegisteredClassesByName) {
    auto g = orm::create<Gadget>("Gadget");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->getGadget_id().isNull());
    // The name is registered, as the lookup below shows, but its class is not a Gadget, so the
    // result is empty just as for an unknown name.
    EXPECT_FALSE(orm::create<Gadget>("Gadget_version"));  // another type
    EXPECT_FALSE(orm::create<Gadget>("Nothing"));
    const orm::ClassInfo* info = orm::ClassRegistry::instance().find("Gadget_version");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->table(), "t_Gadget_version");
}

}  // namespace
