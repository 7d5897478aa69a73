// With 1 000 user buffers of three versions each: CheckIfPhBufferNameExist and
// GetASpecificPhBufferset against one bound query that gives the same answer
// (limit 3 times). Creating a database through every registered schema step
// against its table statements alone (limit 2 times). All in alternated rounds.
#include "AlternatedRounds.h"
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchDatabase.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "dbschema/SchemaSteps.h"
#include "dbschema/Schema_0_0_1.h"
#include "dbschema/Schema_0_0_12.h"
#include "dbschema/Schema_0_0_13.h"
#include "dbschema/Schema_0_0_2.h"
#include "dbschema/Schema_0_0_7.h"
#include "dbschema/Schema_0_0_9.h"
#include "dbutils/PostgresDbProvider.h"
#include "logging/Logger.h"
#include "orm/Transaction.h"

namespace {

using Layer = korvane::dblayer::DbPhCalibrationManagement;
using Clock = std::chrono::steady_clock;
// The one creator id for this file's data: buffer() stamps it on each buffer version, and
// fillBuffers on the set.
const char *const kUser = "92b29708-4434-4bf8-93cf-384e53858ab2";

// Ends the process with status 1 at the first failed check, so no round goes on timing calls that
// do nothing. Used for set-up, inside timed lambdas and on the answers after the rounds.
void require(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "phbuffers_bench: %s failed\n", what);
    std::exit(1);
  }
}

// Builds one version of a user buffer with ten points, 5 to 50 in steps of 5. The pH depends on
// number and t alone: number 503 at t = 25 gives 4.0 + 3 + 0.025 = 7.025. Versions of one buffer
// therefore differ only in their name.
Layer::PhBuffer buffer(int number, int version) {
  Layer::PhBuffer b;
  auto &header = *b.mutable_header();
  // nameAndSetReads searches for a name of this form, "User buffer 500.2" in capitals, so a change
  // of the pattern has to be made there as well.
  header.set_name("User buffer " + std::to_string(number) + "." +
                  std::to_string(version));
  header.set_version("1");
  header.set_createdbyuseruuid(kUser);
  b.set_active(true);
  for (int t = 5; t <= 50; t += 5) {
    auto *point = b.add_bufferpoints();
    point->set_tempincelsius(t);
    point->set_phvalue(4.0 + number % 10 + t / 1000.0);
  }
  return b;
}

// 1 000 buffers with three versions each and one set over ten of them; returns
// the set.
QUuid fillBuffers(Layer &layer, std::vector<QUuid> &items) {
  // Gives 3 000 version rows for 1 000 items. Each answer is checked at once, because a single
  // missing row would change what the reads below are measured on.
  for (int n = 0; n < 1000; ++n) {
    const QUuid item = QUuid::createUuid();
    Layer::CreateUpateResponse created;
    // The item id is chosen here, not read back from the response, so the updates and the set can
    // refer to it.
    layer.CreatePhBuffer(buffer(n, 1), &created, item, QUuid::createUuid());
    require(created.status().successfull(), "create buffer");
    // Two updates after the create make version 3 the current one, which the answer checks in
    // nameAndSetReads rely on. The item id in the header ties the update to the buffer created
    // above.
    for (int v = 2; v <= 3; ++v) {
      Layer::PhBuffer next = buffer(n, v);
      next.mutable_header()->set_itemuuid(item.toString().toStdString());
      Layer::CreateUpateResponse updated;
      layer.UpdatePhBuffer(next, &updated, QUuid::createUuid());
      require(updated.status().successfull(), "update buffer");
    }
    items.push_back(item);
  }
  Layer::PhBufferset set;
  set.mutable_header()->set_name("Bench set");
  set.mutable_header()->set_createdbyuseruuid(kUser);
  set.set_active(true);
  // Spreads the ten members over the whole table: n * 97 picks items 0, 97, 194 up to 873. With
  // fewer than 874 items the index would run past the end.
  for (int n = 0; n < 10; ++n) {
    auto *pair = set.add_bufferuuids();
    pair->set_itemuuid(items[n * 97].toString().toStdString());
    // A member names a version as well as an item. It is looked up after all updates are done, so
    // the set points at each buffer's third version.
    pair->set_versionuuid(
        layer.GetCurrentVersionUuidOfPhBuffer(pair->itemuuid(), nullptr));
  }
  const QUuid setId = QUuid::createUuid();
  Layer::CreateUpateResponse created;
  layer.CreatePhBufferset(set, &created, setId, QUuid::createUuid());
  require(created.status().successfull(), "create set");
  return setId;
}

// Times the layer's two reads against hand-written queries on the same rows. Whatever uses the
// PhBench connection lives in the inner block, since Qt wants no QSqlDatabase or query left on a
// connection when removeDatabase is called for it.
void nameAndSetReads(BenchDatabase &database) {
  {
    // The layer takes ownership of its connection, so it gets a clone under a name of its own; the
    // plain queries stay on the bench connection. A clone starts closed and has to be opened.
    auto connection = std::make_unique<QSqlDatabase>(
        QSqlDatabase::cloneDatabase(database.connection(), "PhBench"));
    require(connection->open(), "open");
    Layer layer(std::move(connection));
    std::vector<QUuid> items;
    const QUuid set = fillBuffers(layer, items);
    for (const char *table :
         {"ANALYZE t_PhBuffer", "ANALYZE t_PhBuffer_version",
          "ANALYZE t_PhBufferset_version"}) {
      // This QSqlQuery constructor runs the statement at once. Fresh statistics after the bulk
      // insert let PostgreSQL plan both sides from the real row counts.
      QSqlQuery(table, database.connection());
    }

    // An older name of the 500th buffer, in other case.
    const std::string name = "USER BUFFER 500.2";
    // Declared outside the lambda, so the last answer is still there to be checked after the
    // rounds.
    Layer::CheckNameResponse answer;
    const auto layerName = [&] {
      Layer::CheckName check;
      check.set_name(name);
      // Starts from an empty message, so a field left by an earlier call cannot make the check
      // after the rounds succeed.
      answer = Layer::CheckNameResponse();
      layer.CheckIfPhBufferNameExist(check, &answer);
    };
    // Prepared once, outside the timing; a timed call only binds, executes and fetches.
    QSqlQuery byName(database.connection());
    // v is the version whose name matches, c the current version of the same buffer. For "USER
    // BUFFER 500.2" v is version 2 and c is version 3. The join through current_version_id is what
    // makes an old name lead to the current state.
    byName.prepare("SELECT i.PhBuffer_id, c.version, c.active FROM "
                   "t_PhBuffer_version v JOIN t_PhBuffer i USING (PhBuffer_id) "
                   "JOIN t_PhBuffer_version c ON c.PhBuffer_version_id = "
                   "i.current_version_id WHERE lower(v.name) = lower(:name) "
                   "LIMIT 1");
    const auto queryName = [&] {
      byName.bindValue(":name", QString::fromStdString(name));
      // next() leaves the query on its row, from which value(1), the version, is read after the
      // rounds.
      require(byName.exec() && byName.next(), "name query");
    };

    Layer::UniqueID id;
    id.set_uuid(set.toString().toStdString());
    Layer::PhBufferSetResponse read;
    const auto layerSet = [&] {
      read = Layer::PhBufferSetResponse();
      layer.GetASpecificPhBufferset(id, &read);
    };
    QSqlQuery bySet(database.connection());
    // One row per member, with the columns of the set repeated in each. The left joins would keep
    // a set without members as a single row with null buffer columns. ctid is the row's physical
    // place in the table, which stands in for the order of insertion.
    bySet.prepare("SELECT i.PhBufferset_id, i.created_by_user_uuid, "
                  "i.created_at_ts, i.predefined, v.PhBufferset_version_id, "
                  "v.version, v.name, v.edited_by_user_uuid, v.edited_at_ts, "
                  "v.active, b.PhBuffer_version_id, b.PhBuffer_id "
                  "FROM t_PhBufferset i JOIN t_PhBufferset_version v ON "
                  "v.PhBufferset_version_id = i.current_version_id "
                  "LEFT JOIN t_qxee_PhBufferset_version_PhBuffer_version l ON "
                  "l.PhBufferset_version_id = "
                  "v.PhBufferset_version_id LEFT JOIN t_PhBuffer_version b ON "
                  "b.PhBuffer_version_id = l.PhBuffer_version_id "
                  "WHERE i.PhBufferset_id = :id ORDER BY l.ctid");
    const auto querySet = [&] {
      bySet.bindValue(":id", set.toString());
      // Fetching the rows belongs to the measured work, as the layer's read has to deliver the
      // members too. Ten rows are expected because fillBuffers put ten buffers in the set.
      require(bySet.exec(), "set query");
      int rows = 0;
      while (bySet.next())
        ++rows;
      require(rows == 10, "set query rows");
    };

    std::printf("1 000 user buffers of three versions each\n");
    using korvane::bench::alternatedRounds;
    using korvane::bench::medianOfCallsUs;
    alternatedRounds("  CheckIfPhBufferNameExist against one query", 8,
                     medianOfCallsUs(25, layerName), medianOfCallsUs(25, queryName),
                     korvane::bench::ratioAtMost(3), "us");
    // A fast but wrong answer must not count: the search has to ignore case, find the older name
    // and still report version 3, the current one.
    require(answer.nameexist() && answer.header().version() == "3",
            "name test");
    require(byName.value(1).toString() == "3", "name query answer");
    alternatedRounds("  GetASpecificPhBufferset against one query", 10,
                     medianOfCallsUs(50, layerSet), medianOfCallsUs(50, querySet),
                     korvane::bench::ratioAtMost(3), "us");
    require(read.status().successfull() &&
                read.bufferset().bufferuuids_size() == 10,
            "set read");
  }
  QSqlDatabase::removeDatabase("PhBench");
}

// A fresh empty database on a connection of its own.
QSqlDatabase freshDatabase(BenchDatabase &bench, const QString &name) {
  // Removes a database of this name first, since CREATE DATABASE fails if it exists. FORCE ends
  // sessions still connected to it, which would otherwise block the drop.
  BenchDatabase::maintenance(
      QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
  BenchDatabase::maintenance(QString("CREATE DATABASE \"%1\"").arg(name));
  // Connection and database share one name, and dropDatabase depends on it: it takes a single name
  // for both.
  QSqlDatabase db = QSqlDatabase::cloneDatabase(bench.connection(), name);
  db.setDatabaseName(name);
  require(db.open(), "open fresh database");
  return db;
}

// Expects that no QSqlDatabase or QSqlQuery on this connection is alive, which is why callers keep
// theirs in an inner block. The connection goes first, then the database.
void dropDatabase(const QString &name) {
  QSqlDatabase::removeDatabase(name);
  BenchDatabase::maintenance(
      QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

void databaseCreation(BenchDatabase &bench) {
  auto configFactory = bench.configFactory();
  auto manager = std::make_shared<korvane::dbcore::DbCoreManager>(
      configFactory,
      std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(
          configFactory));
  korvane::tessaro::dblayer::registerSchemaUpdaters(manager);
  // Both sides use the same name in turn; this works because each run drops its database before it
  // returns.
  const QString name = QString::fromStdString(bench.name() + "_steps");
  int steps = 0;
  const auto throughSteps = [&] {
    {
      QSqlDatabase db = freshDatabase(bench, name);
      // Reset in each run, so the figure printed at the end is the steps of one run and not the
      // sum over the rounds.
      steps = 0;
      // As the framework runs each step: in a transaction, committed on
      // success.
      for (const auto &[version, factory] : manager->getUpdaterRegistry()) {
        auto step = factory();
        // One transaction per step, so this side also pays one commit per step, while tablesAlone
        // commits once for all its statements.
        require(korvane::orm::beginTransaction(db), "begin");
        require(step->update(db), "schema step");
        require(korvane::orm::commitTransaction(db), "commit");
        ++steps;
      }
    }
    dropDatabase(name);
  };
  namespace schema = korvane::tessaro::dblayer;
  const auto tablesAlone = [&] {
    {
      QSqlDatabase db = freshDatabase(bench, name);
      require(korvane::orm::beginTransaction(db), "begin");
      for (const char *sql :
           {schema::kSchema_0_0_1,
            schema::kConductivityCalibrationSettingTables,
            schema::kMethodSettingTables,
            schema::kMethodSettingVersionActiveColumn,
            schema::kTurbidityCalibrationSettingTables,
            schema::kO2CalibrationSettingVersionZeroCalColumn}) {
        QSqlQuery q(db);
        require(q.exec(sql), "table statements");
      }
      require(korvane::orm::commitTransaction(db), "commit");
    }
    dropDatabase(name);
  };
  std::printf("Creating a database (drop and create of the database included "
              "in both)\n");
  // Drop and create weigh on both sides and pull the ratio towards 1: with 100 ms for them, 80 ms
  // of steps against 20 ms of statements reads as 180 / 120 = 1.5, not 4.
  korvane::bench::alternatedRounds("  every registered step against the table statements alone", 5,
                                   throughSteps, tablesAlone, korvane::bench::ratioAtMost(2));
  std::printf("  %d registered steps\n", steps);
}

} // namespace

int main(int argc, char **argv) {
  // Qt loads its SQL drivers as plugins and needs an application object for that, so it comes
  // before the database.
  QCoreApplication application(argc, argv);
  // The steps log their rows; into a file of the run, not onto the terminal.
  Poco::TemporaryFile logDirectory;
  logDirectory.createDirectories();
  korvane::logging::Logger::instance().initialize(
      "phbuffersbench", logDirectory.path(), false,
      Poco::Message::PRIO_INFORMATION, Poco::Message::PRIO_WARNING, "10 M", "2",
      logDirectory.path(), "");
  BenchDatabase database("phbuffers_bench");
  nameAndSetReads(database);
  databaseCreation(database);
  // Comes before the return, where the TemporaryFile destructor deletes the log directory.
  korvane::logging::Logger::instance().shutdown();
  return 0; // a missed target is reported, the other benchmarks still run
}
