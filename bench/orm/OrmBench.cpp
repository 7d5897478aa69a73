// Insert and fetch of 10 000 versioned records (an application setting item with its first
// version) through the mapper and through the same statements as plain prepared queries.
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "AlternatedRounds.h"
#include "BenchDatabase.h"
#include "entities/ApplicationSettings.h"
#include "orm/Dao.h"

namespace {
constexpr int kRecords = 10000;

struct Record {
    std::shared_ptr<ApplicationSettings> item;
    std::shared_ptr<ApplicationSettings_version> version;
};

std::vector<Record> makeRecords() {
    std::vector<Record> records;
    for (int i = 0; i < kRecords; ++i) {
        auto item = std::make_shared<ApplicationSettings>(QUuid::createUuid());
        auto version = std::make_shared<ApplicationSettings_version>(QUuid::createUuid());
        item->setcurrent_version_id(version->getApplicationSettings_version_id().toString().toStdString());
        item->setcreated_at_ts("2023-12-15T12:09:37+0000");
        item->setcreated_by_user_uuid(QUuid::createUuid());
        item->setsettings_name("Setting" + std::to_string(i));
        version->setversion("1");
        version->setedited_by_user_uuid(item->getcreated_by_user_uuid());
        version->setedited_at_ts(item->getcreated_at_ts());
        version->setsettings_value("{\"value\":" + std::to_string(i) + "}");
        version->setApplicationSettings_id(item);
        records.push_back({item, version});
    }
    return records;
}

void check(bool ok, const QSqlError& e) {
    if (!ok) throw std::runtime_error(e.text().toStdString());
}

double mapperInsert(QSqlDatabase& db, std::vector<Record>& records) {
    const auto start = std::chrono::steady_clock::now();
    for (Record& r : records) {
        const QSqlError e = korvane::orm::insert_with_relation("ApplicationSettings_id", *r.version, &db);
        check(!e.isValid(), e);
    }
    return secondsSince(start);
}

double mapperFetch(QSqlDatabase& db, const std::vector<Record>& records) {
    const auto start = std::chrono::steady_clock::now();
    for (const Record& r : records) {
        ApplicationSettings_version v(r.version->getApplicationSettings_version_id());
        const QSqlError e = korvane::orm::fetch_by_id(v, &db);
        check(!e.isValid(), e);
    }
    return secondsSince(start);
}

// The statements the mapper runs for one record, prepared once.
double plainInsert(QSqlDatabase& db, std::vector<Record>& records) {
    QSqlQuery updateItem(db), insertItem(db), insertVersion(db);
    check(updateItem.prepare("UPDATE t_ApplicationSettings SET current_version_id = :a, created_at_ts = :b, "
                             "created_by_user_uuid = :c, settings_name = :d, predefined = :e WHERE "
                             "ApplicationSettings_id = :id"),
          updateItem.lastError());
    check(insertItem.prepare("INSERT INTO t_ApplicationSettings (ApplicationSettings_id, current_version_id, "
                             "created_at_ts, created_by_user_uuid, settings_name, predefined) VALUES "
                             "(:id, :a, :b, :c, :d, :e)"),
          insertItem.lastError());
    check(insertVersion.prepare("INSERT INTO t_ApplicationSettings_version (ApplicationSettings_version_id, version, "
                                "edited_by_user_uuid, edited_at_ts, settings_value, ApplicationSettings_id) VALUES "
                                "(:id, :a, :b, :c, :d, :e)"),
          insertVersion.lastError());
    const auto start = std::chrono::steady_clock::now();
    for (Record& r : records) {
        const ApplicationSettings& i = *r.item;
        const ApplicationSettings_version& v = *r.version;
        check(db.transaction(), db.lastError());
        for (QSqlQuery* q : {&updateItem, &insertItem}) {
            q->bindValue(":id", i.getApplicationSettings_id().toString());
            q->bindValue(":a", QString::fromStdString(i.getcurrent_version_id()));
            q->bindValue(":b", QString::fromStdString(i.getcreated_at_ts()));
            q->bindValue(":c", i.getcreated_by_user_uuid().toString());
            q->bindValue(":d", QString::fromStdString(i.getsettings_name()));
            q->bindValue(":e", i.getpredefined());
            check(q->exec(), q->lastError());
            if (q == &updateItem && q->numRowsAffected() > 0) break;
        }
        insertVersion.bindValue(":id", v.getApplicationSettings_version_id().toString());
        insertVersion.bindValue(":a", QString::fromStdString(v.getversion()));
        insertVersion.bindValue(":b", v.getedited_by_user_uuid().toString());
        insertVersion.bindValue(":c", QString::fromStdString(v.getedited_at_ts()));
        insertVersion.bindValue(":d", QString::fromStdString(v.getsettings_value()));
        insertVersion.bindValue(":e", i.getApplicationSettings_id().toString());
        check(insertVersion.exec(), insertVersion.lastError());
        check(db.commit(), db.lastError());
    }
    return secondsSince(start);
}

double plainFetch(QSqlDatabase& db, const std::vector<Record>& records) {
    QSqlQuery select(db);
    select.setForwardOnly(true);
    check(select.prepare("SELECT t_ApplicationSettings_version.ApplicationSettings_version_id, "
                         "t_ApplicationSettings_version.version, t_ApplicationSettings_version.edited_by_user_uuid, "
                         "t_ApplicationSettings_version.edited_at_ts, t_ApplicationSettings_version.settings_value, "
                         "t_ApplicationSettings_version.ApplicationSettings_id FROM t_ApplicationSettings_version "
                         "WHERE t_ApplicationSettings_version.ApplicationSettings_version_id = :id"),
          select.lastError());
    const auto start = std::chrono::steady_clock::now();
    for (const Record& r : records) {
        select.bindValue(":id", r.version->getApplicationSettings_version_id().toString());
        check(select.exec(), select.lastError());
        if (!select.next()) throw std::runtime_error("row missing");
        ApplicationSettings_version v(QUuid::fromString(select.value(0).toString()));
        v.setversion(select.value(1).toString().toStdString());
        v.setedited_by_user_uuid(QUuid::fromString(select.value(2).toString()));
        v.setedited_at_ts(select.value(3).toString().toStdString());
        v.setsettings_value(select.value(4).toString().toStdString());
        v.setApplicationSettings_id(
            std::make_shared<ApplicationSettings>(QUuid::fromString(select.value(5).toString())));
        select.finish();
    }
    return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        BenchDatabase bench("orm_bench");
        QSqlDatabase& db = bench.connection();
        auto warm = makeRecords();
        warm.resize(500);
        mapperInsert(db, warm);
        plainFetch(db, warm);
        // Ten rounds a side of a tenth of the records each; a round's figure is microseconds per record.
        constexpr int kRounds = 10;
        constexpr int kSlice = kRecords / kRounds;
        auto plainRecords = makeRecords();
        auto mapperRecords = makeRecords();
        const auto slice = [](std::vector<Record>& all, int& round) {
            const auto begin = all.begin() + (round++ % kRounds) * kSlice;
            return std::vector<Record>(begin, begin + kSlice);
        };
        int mapperRound = 0, plainRound = 0;
        const auto perRecordUs = [](double seconds) { return seconds * 1e6 / kSlice; };
        std::printf("orm_bench: %d versioned records (item and first version) on %s\n", kRecords, bench.name().c_str());
        using korvane::bench::alternatedRounds;
        alternatedRounds(
            "insert with relation through the mapper", kRounds,
            [&] { auto m = slice(mapperRecords, mapperRound); return perRecordUs(mapperInsert(db, m)); },
            [&] { auto p = slice(plainRecords, plainRound); return perRecordUs(plainInsert(db, p)); },
            korvane::bench::noAim(), "us/record");
        alternatedRounds(
            "fetch by id through the mapper", kRounds,
            [&] { auto m = slice(mapperRecords, mapperRound); return perRecordUs(mapperFetch(db, m)); },
            [&] { auto p = slice(plainRecords, plainRound); return perRecordUs(plainFetch(db, p)); },
            korvane::bench::noAim(), "us/record");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orm_bench failed: %s\n", e.what());
        return 1;
    }
}
