// 10 000 pH results added and read back through DbCalibrationManagement against the same
// statements as plain prepared queries; the latest calibration and the settings update of
// 500 known devices with 10 settings versions each against one bound query per answer.
#include "AlternatedRounds.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "BenchDatabase.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbSenorSettingManagement.h"
#include "logging/Logger.h"

#include <Poco/Message.h>

#include "korvane_datastructures_phcalibration.pb.h"

namespace {

using korvane::dblayer::DbCalibrationManagement;
using korvane::dblayer::DbSenorSettingManagement;

// The item counts should be multiples of the rounds given to sliced, 10 for results and 5 for
// devices, because a remainder would not be measured.
constexpr int kResults = 10000;
constexpr int kDevices = 500;
constexpr int kVersions = 10;
const char* const kUser = "{92b29708-4434-4bf8-93cf-384e53858ab2}";

// Runs a prepared query with the values bound so far. A database error becomes an exception, which
// ends the benchmark in main.
void check(QSqlQuery& q) {
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}
// Runs SQL text once, for set-up and for BEGIN and COMMIT. A transaction belongs to its
// connection, so db has to be the one the prepared queries use.
void run(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
}

// Builds a result with new item, version and setting version ids, so that no two messages collide
// when stored. The device it names is the one results() inserts first.
DbCalibrationManagement::CalibrationResult phResult() {
    DbCalibrationManagement::CalibrationResult r;
    auto& h = *r.mutable_header();
    h.set_itemuuid(QUuid::createUuid().toString().toStdString());
    h.set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    h.set_version("1");
    h.set_createdbyuseruuid(kUser);
    h.set_createdatts("2024-01-02T03:04:05+0100");
    h.set_editedbyuseruuid(kUser);
    h.set_editedatts("2024-01-02T03:04:05+0100");
    r.set_device_id("bench-device");
    r.set_calib_setting_version_id(QUuid::createUuid().toString().toStdString());
    r.set_calib_type(proto::korvane::ds::calibration::kPh);
    r.set_methodname("pH Calibration");
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    info.mutable_payload()->set_dslope(-58.1);
    info.mutable_payload()->set_doffset(1.5);
    // The pH message travels packed in a generic field, which also carries its type; calib_type
    // above has to name the same kind.
    r.mutable_calib_data()->PackFrom(info);
    return r;
}

// rounds alternated rounds of program against plain over consecutive slices of count items;
// a round's figure is microseconds per item.
template <class Program, class Plain>
void sliced(const std::string& label, int count, int rounds, Program program, Plain plain) {
    // Round k handles the items from k * slice up to, but not including, (k + 1) * slice. With 10
    // 000 items in 10 rounds, round 3 covers 3000 to 3999.
    const int slice = count / rounds;
    // Each side counts its own rounds, so both walk the same slices in the same order however
    // their turns alternate. A side called more than rounds times would run past count.
    int programRound = 0, plainRound = 0;
    const auto perItem = [slice](auto& side, int& round) {
        // The returned callable refers to the side and its counter in this function's frame, so it
        // may be used only until sliced returns.
        return [&side, &round, slice] {
            const auto start = std::chrono::steady_clock::now();
            side(round * slice, (round + 1) * slice);
            ++round;
            // Seconds become microseconds per item: 0.5 s for a slice of 1000 gives 500.
            return secondsSince(start) * 1e6 / slice;
        };
    };
    korvane::bench::alternatedRounds(label, rounds, perItem(program, programRound), perItem(plain, plainRound),
                                     korvane::bench::noAim(), "us/item");
}

// Results: the layer, then the statements it runs as plain prepared queries.
void results(BenchDatabase& bench) {
    QSqlDatabase& db = bench.connection();
    // The results of both sides name this device, so its row is there before the first of them.
    run(db, "INSERT INTO t_Known_devices (known_devices_id) VALUES ('bench-device')");
    // The layer takes ownership of a connection of its own, cloned under a separate name. Its
    // transactions thus stay apart from those the plain side opens on db.
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "bench_calibration"));
    if (!connection->open()) throw std::runtime_error("cannot open the layer's connection");
    DbCalibrationManagement layer(std::move(connection));

    // The messages are built ahead of the rounds, so making ids and packing payloads is not timed
    // as the layer's work.
    std::vector<DbCalibrationManagement::CalibrationResult> messages(kResults);
    for (auto& m : messages) m = phResult();
    const auto layerAdd = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            const auto& m = messages[k];
            DbCalibrationManagement::RequestStatus status;
            layer.AddNewCalibrationResult(m, &status);
            // The layer reports failure through the status, so it is checked after each call;
            // otherwise failed inserts would be timed as if they had worked.
            if (!status.successfull()) throw std::runtime_error(status.DebugString());
        }
    };
    // Looks up the items layerAdd stored, by the item ids kept in messages, so it works only on
    // slices that have been added.
    const auto layerRead = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            const auto& m = messages[k];
            DbCalibrationManagement::UniqueID id;
            id.set_uuid(m.header().itemuuid());
            DbCalibrationManagement::CalibrationResult back;
            DbCalibrationManagement::RequestStatus status;
            layer.GetASpecificCalibrationResult(id, &back, &status);
            if (!status.successfull()) throw std::runtime_error(status.DebugString());
        }
    };

    // Carries the same slope and offset as phResult, written directly as JSON text.
    const std::string payload = R"({"payloadType":"","payload":{"dSlope":-58.1,"dOffset":1.5}})";
    // Pairs of item id and version id for the plain side. They differ from the layer's, so both
    // sides can fill the same tables without clashing keys.
    std::vector<std::pair<QString, QString>> ids(kResults);
    for (auto& id : ids) id = {QUuid::createUuid().toString(), QUuid::createUuid().toString()};
    // Prepared once and executed for every item with new values, so parsing the statements is not
    // repeated in the rounds.
    QSqlQuery updateItem(db), insertItem(db), insertVersion(db), selectItem(db), selectVersion(db);
    // The ids are new, so this UPDATE matches no row and the INSERT after it creates the item. It
    // is run all the same, as part of the update-then-insert sequence being compared.
    updateItem.prepare("UPDATE t_CalibrationResults SET current_version_id = :v, created_by_user_uuid = :u, "
                       "created_at_ts = :t, type = 'Ph', sensor_internal_calibration_id = '', "
                       "relationship_with_known_device = 'bench-device' WHERE id = :i");
    insertItem.prepare("INSERT INTO t_CalibrationResults (id, current_version_id, created_by_user_uuid, created_at_ts, "
                       "type, sensor_internal_calibration_id, relationship_with_known_device) VALUES (:i, :v, :u, :t, "
                       "'Ph', '', 'bench-device')");
    insertVersion.prepare("INSERT INTO t_CalibrationResults_version (id, version, edited_by_user_uuid, edited_at_ts, "
                          "results_value, calib_setting_version_id, username, method_name, sample_id, Item_id) VALUES "
                          "(:v, '1', :u, :t, :p, :c, '', 'pH Calibration', '', :i)");
    selectItem.prepare("SELECT id, current_version_id, created_by_user_uuid, created_at_ts, type, "
                       "sensor_internal_calibration_id, relationship_with_known_device FROM t_CalibrationResults WHERE id = :i");
    selectVersion.prepare("SELECT id, version, edited_by_user_uuid, edited_at_ts, results_value, calib_setting_version_id, "
                          "username, method_name, sample_id, Item_id FROM t_CalibrationResults_version WHERE id = :v");
    const auto plainAdd = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            const auto& [item, version] = ids[k];
            // The three statements of one result share a transaction, so each result costs one
            // commit.
            run(db, "BEGIN");
            // Both statements use the same four placeholders, which lets one loop bind them. A
            // placeholder added to one of them needs its own binding.
            for (QSqlQuery* q : {&updateItem, &insertItem}) {
                q->bindValue(":i", item);
                q->bindValue(":v", version);
                q->bindValue(":u", kUser);
                q->bindValue(":t", "2024-01-02T03:04:05+0100");
                check(*q);
            }
            // The version row's id is the one the item holds as current_version_id, and :i points
            // back to the item. plainRead follows the first of these links.
            insertVersion.bindValue(":v", version);
            insertVersion.bindValue(":u", kUser);
            insertVersion.bindValue(":t", "2024-01-02T03:04:05+0100");
            insertVersion.bindValue(":p", QString::fromStdString(payload));
            insertVersion.bindValue(":c", QUuid::createUuid().toString());
            insertVersion.bindValue(":i", item);
            check(insertVersion);
            run(db, "COMMIT");
        }
    };
    const auto plainRead = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            const auto& [item, version] = ids[k];
            selectItem.bindValue(":i", item);
            check(selectItem);
            // A query stands before its first row after execution, so next() has to come before
            // value().
            selectItem.next();
            // Column 1 is current_version_id, the second in selectItem's list; reordering that
            // list would break this lookup. The second query needs the first one's answer, so a
            // read takes two statements one after the other.
            selectVersion.bindValue(":v", selectItem.value(1));
            check(selectVersion);
            selectVersion.next();
        }
    };
    // The adds have to come first, as the reads fetch the rows they stored.
    sliced("pH results added through the layer against plain prepared queries", kResults, 10, layerAdd, plainAdd);
    sliced("pH results read through the layer against plain prepared queries", kResults, 10, layerRead, plainRead);
}

// Devices: 500 known devices with 10 settings versions each, every one linked to a result.
void devices(BenchDatabase& bench) {
    QSqlDatabase& db = bench.connection();
    // The whole set-up is one transaction: 500 devices with 3 rows and 10 versions each make 6500
    // inserts but a single commit.
    run(db, "BEGIN");
    for (int d = 0; d < kDevices; ++d) {
        const QString device = QString("device-%1").arg(d);
        const QString item = QUuid::createUuid().toString();
        const QString result = QUuid::createUuid().toString();
        // The result and all ten settings versions of the device carry this id, and it is what
        // joins them in the query for the latest calibration.
        const QString resultVersion = QUuid::createUuid().toString();
        run(db, "INSERT INTO t_Known_devices (known_devices_id, type, extended_info) VALUES ('" + device + "', '1', '{}')");
        run(db, "INSERT INTO t_CalibrationResults (id, current_version_id, relationship_with_known_device) VALUES ('" +
                    result + "', '" + resultVersion + "', '" + device + "')");
        // Chosen before the versions exist, because the settings row already names its current
        // version.
        const QString current = QUuid::createUuid().toString();
        run(db, "INSERT INTO t_Device_settings (Device_settings_id, current_version_id, predefined, "
                "relationship_with_known_devices) VALUES ('" + item + "', '" + current + "', false, '" + device + "')");
        for (int v = 1; v <= kVersions; ++v) {
            // The last version, number 10, takes the id the settings row points to; versions 1 to
            // 9 get ids of their own and serve as history that the lookups must pass over.
            const QString id = v == kVersions ? current : QUuid::createUuid().toString();
            run(db, QString("INSERT INTO t_Device_settings_version (Device_settings_version_id, version, "
                            "current_internal_calibration_version, Device_settings_id) VALUES ('%1', '%2', '%3', '%4')")
                        .arg(id)
                        .arg(v)
                        .arg(resultVersion, item));
        }
    }
    run(db, "COMMIT");
    // Refreshes the planner's statistics after the bulk insert, so that the query plans in the
    // rounds rest on the real table sizes.
    run(db, "ANALYZE t_Known_devices, t_CalibrationResults, t_Device_settings, t_Device_settings_version");

    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "bench_settings"));
    if (!connection->open()) throw std::runtime_error("cannot open the layer's connection");
    DbSenorSettingManagement layer(std::move(connection));

    const auto layerLatest = [&](int from, int to) {
        for (int d = from; d < to; ++d) {
            DbSenorSettingManagement::UniqueID id;
            // Has to be spelled exactly as the device ids inserted above, device-0 to device-499.
            id.set_uuid("device-" + std::to_string(d));
            DbSenorSettingManagement::UniqueIDResponse response;
            layer.GetLatestCalibrationUuidFromKnownDeviceId(id, &response);
            if (!response.status().successfull()) throw std::runtime_error(response.DebugString());
        }
    };
    QSqlQuery latest(db);
    // Follows the device to its settings row, from there to the current version, and from the
    // calibration version named there to the result whose id is the answer. One statement thus
    // does the whole lookup.
    latest.prepare("SELECT r.id FROM t_Device_settings i JOIN t_Device_settings_version v ON "
                   "v.Device_settings_version_id = i.current_version_id JOIN t_CalibrationResults r ON "
                   "r.current_version_id = v.current_internal_calibration_version WHERE "
                   "i.relationship_with_known_devices = :d");
    const auto plainLatest = [&](int from, int to) {
        for (int d = from; d < to; ++d) {
            latest.bindValue(":d", QString("device-%1").arg(d));
            check(latest);
            latest.next();
        }
    };

    const auto layerUpdate = [&](int from, int to) {
        for (int d = from; d < to; ++d) {
            proto::korvane::ds::sensorsetting::SensorSettingsPh ph;
            ph.mutable_sensor_setting_info()->set_unique_id("device-" + std::to_string(d));
            DbSenorSettingManagement::SensorSettingsPayload payload;
            // The declared type has to match the message packed on the next line, here the pH
            // settings.
            payload.set_sensor_type(proto::korvane::ds::sensorsmessages::TYPE_PH);
            payload.mutable_sensor_setting()->PackFrom(ph);
            payload.set_resultjsonstd("{}");
            DbSenorSettingManagement::CreateUpateResponse response;
            layer.UpdateSensorSetting(payload, &response);
            if (!response.status().successfull()) throw std::runtime_error(response.DebugString());
        }
    };
    QSqlQuery newVersion(db), moveItem(db), refreshDevice(db);
    // The new version is derived inside the database from the current one: the version text is
    // cast to a number and raised by one, so '10' becomes '11', and the calibration version is
    // copied. If the device had no current version row, the SELECT would be empty and nothing
    // would be inserted.
    newVersion.prepare("INSERT INTO t_Device_settings_version (Device_settings_version_id, version, edited_at_ts, "
                       "device_name, extended_settings, current_internal_calibration_version, Device_settings_id) "
                       "SELECT :n, (v.version::int + 1)::text, :t, '', '{}', v.current_internal_calibration_version, "
                       "i.Device_settings_id FROM t_Device_settings i JOIN t_Device_settings_version v ON "
                       "v.Device_settings_version_id = i.current_version_id WHERE i.relationship_with_known_devices = :d");
    moveItem.prepare("UPDATE t_Device_settings SET current_version_id = :n WHERE relationship_with_known_devices = :d");
    refreshDevice.prepare("UPDATE t_Known_devices SET extended_info = '{}' WHERE known_devices_id = :d");
    const auto plainUpdate = [&](int from, int to) {
        for (int d = from; d < to; ++d) {
            const QString device = QString("device-%1").arg(d);
            const QString next = QUuid::createUuid().toString();
            // The new version and the pointer to it are committed together, so other connections
            // never see one without the other.
            run(db, "BEGIN");
            newVersion.bindValue(":n", next);
            newVersion.bindValue(":t", "2024-01-02T03:04:05+0100");
            newVersion.bindValue(":d", device);
            // This has to run before moveItem, because it finds the old version through
            // current_version_id. Once the pointer had moved to the new id, which has no row yet,
            // the join would find nothing to copy.
            check(newVersion);
            moveItem.bindValue(":n", next);
            moveItem.bindValue(":d", device);
            check(moveItem);
            refreshDevice.bindValue(":d", device);
            check(refreshDevice);
            run(db, "COMMIT");
        }
    };
    std::printf("%d devices x %d versions\n", kDevices, kVersions);
    // The lookups run before the updates, so they are timed on the ten versions per device set up
    // above. Both update sides then work on the same devices, each adding to the history.
    sliced("latest calibration through the layer against one bound query", kDevices, 5, layerLatest, plainLatest);
    sliced("settings update through the layer against its statements", kDevices, 5, layerUpdate, plainUpdate);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's SQL drivers are loaded as plugins and need an application object, so it is created
    // before any database is opened.
    QCoreApplication app(argc, argv);
    // Information level, as on the instrument; the log goes to a private directory.
    char directory[] = "/tmp/korvane-calibration-bench-XXXXXX";
    // mkdtemp replaces the trailing X characters in place, which is why the name is a writable
    // array and not a pointer to a literal. It returns null on failure.
    if (!mkdtemp(directory)) return 1;
    korvane::logging::Logger::instance().initialize("calibrationbench", directory, false,
                                                    Poco::Message::PRIO_INFORMATION, Poco::Message::PRIO_WARNING,
                                                    "10 M", "2", directory, "");
    try {
        {
            // Each part has its own database in its own scope, so the first is destroyed before
            // the second is made. The layer and queries are locals of the called function and are
            // gone before their database.
            BenchDatabase bench("calibration_results_bench");
            results(bench);
        }
        {
            BenchDatabase bench("known_devices_bench");
            devices(bench);
        }
    } catch (const std::exception& e) {
        // A failed statement in either part ends up here, and the exit code 1 tells it from a
        // completed run.
        std::fprintf(stderr, "calibration_layers_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
