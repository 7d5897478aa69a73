#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>
#include <string>

#include "dblayer/BaseDbManagementLayer.h"
#include "dblayer/DbStatus.h"
#include "dblayer/VersionHeaderMapping.h"
#include "logging/Logger.h"
#include "orm/Dao.h"
#include "orm/Dump.h"

#include "korvane_datastructures_common.pb.h"

namespace korvane::dblayer {

// The layer of a calibration setting kept as one item with append-only versions. The item's
// id is looked up once (the first row of the item table) and kept; a failed lookup is
// repeated by the next call. Traits name the entities, the message, the response's setting
// field, the converters and the layer's texts (see DbCondCalibrationManagement.h).
//
// Threads: the calibration setting services' gRPC pools. Locks: the layer's recursive lock, which
// also guards the kept item id.
template <class Traits>
class VersionedSettingLayer : public BaseDbManagementLayer {
public:
    using Item = typename Traits::Item;
    using Version = typename Traits::Version;
    using Message = typename Traits::Message;
    using Response = typename Traits::Response;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;

    VersionedSettingLayer(std::unique_ptr<QSqlDatabase> database, const QUuid& settingId)
        : BaseDbManagementLayer(std::move(database)), settingId(settingId) {}

protected:
    // The number of versions of the setting item; empty when the item or the count fails.
    std::optional<long> versionCount() {
        std::lock_guard<std::recursive_mutex> lock(getMutex());
        try {
            if (!getDatabase() || !fetchSettingId(*getDatabase())) return std::nullopt;
            long n = 0;
            orm::SqlQuery query;
            query.where(Traits::kItemIdColumn).isEqualTo(orm::toVariant(settingId));
            if (orm::count<Version>(n, query, getDatabase()).isValid()) return std::nullopt;
            return n;
        } catch (...) {
            return std::nullopt;
        }
    }

    void allVersions(UniqueIDListResponse* response) {
        RequestStatus* status = response->mutable_status();
        runWithSetting(status, [&](QSqlDatabase& db) {
            Item item(settingId);
            const QSqlError e = orm::fetch_by_id_with_relation(
                QStringList{QString("{%1}").arg(Traits::kItemIdColumn),
                            QString("->relationship_with_version{%1}").arg(Traits::kVersionIdColumn)},
                item, &db);
            if (e.isValid()) return setStatusFromSqlError(e, status, "");
            for (const auto& version : item.relationship_with_version()) {
                response->add_uuids(DbPhCalibrationManagementUtils::uuidText(idOf(*version)));
            }
            status->set_successfull(true);
        });
    }

    // One version with its stored item. A version of another item is refused when the
    // traits give a refusal text.
    void specificVersion(const UniqueID& request, Response* response) {
        RequestStatus* status = response->mutable_status();
        auto work = [&](QSqlDatabase& db) {
            Version version(DbPhCalibrationManagementUtils::uuidFromText(request.uuid()));
            const QSqlError e = orm::fetch_by_id_with_relation(QStringList{Traits::kLinkRelation}, version, &db);
            if (e.isValid()) return setStatusFromSqlError(e, status, "");
            const auto item = Traits::itemOf(version);
            if (Traits::kForeignVersionText && (!item || idOf(*item) != settingId)) {
                return setStatusFromSqlError(QSqlError(), status, Traits::kForeignVersionText);
            }
            Traits::toMessage(version, Traits::settingOf(response));
            status->set_successfull(true);
        };
        if (Traits::kForeignVersionText) {
            runWithSetting(status, work);
        } else {
            runOperation(*this, status, work);
        }
    }

    void currentSetting(Response* response) {
        RequestStatus* status = response->mutable_status();
        runWithSetting(status, [&](QSqlDatabase& db) {
            auto item = std::make_shared<Item>(settingId);
            QSqlError e = orm::fetch_by_id(*item, &db);
            if (e.isValid()) return setStatusFromSqlError(e, status, "");
            Version version(item->getcurrent_version_id());
            e = orm::fetch_by_id(version, &db);
            if (e.isValid()) return setStatusFromSqlError(e, status, "");
            Traits::link(version, item);
            Traits::toMessage(version, Traits::settingOf(response));
            status->set_successfull(true);
        });
    }

    // The first setting: item and version from the message under the given identifiers.
    void insertSetting(const Message& message, CreateUpateResponse* response, const QUuid& itemId,
                       const QUuid& versionId) {
        RequestStatus* status = response->mutable_status();
        runOperation(*this, status, [&](QSqlDatabase& db) {
            auto item = std::make_shared<Item>();
            Version version;
            Traits::link(version, item);
            Traits::toOrm(message, version);
            setIdOf(*item, itemId);
            item->setcurrent_version_id(versionId);
            setIdOf(version, versionId);
            if (Traits::kLogsInsert) logging::logDebug() << orm::dump(version).toStdString();
            const QSqlError e = orm::insert_with_relation(QStringList{Traits::kLinkRelation}, version, &db);
            if (Traits::kLogsInsert) logging::logDebug() << orm::dump(e).toStdString();
            if (e.isValid()) {
                setStatusFromSqlError(e, status, "");
                if (Traits::kLogsInsert) logging::logWarning() << "Writing Calibration to DB FAILED!!!";
                return;
            }
            if (Traits::kLogsInsert) logging::logWarning() << "Writing Calibration to DB done successfully!";
            succeed(response, itemId, versionId);
        });
    }

    // A new version from the message that becomes the item's current one; the item keeps
    // its other columns as stored.
    void updateSetting(const Message& message, CreateUpateResponse* response, const QUuid& newVersionId) {
        RequestStatus* status = response->mutable_status();
        runWithSetting(status, [&](QSqlDatabase& db) {
            auto item = std::make_shared<Item>(settingId);
            QSqlError e = orm::fetch_by_id(*item, &db);
            if (e.isValid()) return setStatusFromSqlError(e, status, "(Error while fetching calibration setting.)");
            Version version;
            Traits::toVersion(message, version);
            setIdOf(version, newVersionId);
            item->setcurrent_version_id(newVersionId);
            Traits::link(version, item);
            e = orm::save_with_relation(QStringList{Traits::kLinkRelation}, version, &db);
            if (e.isValid()) return setStatusFromSqlError(e, status, "");
            succeed(response, settingId, newVersionId);
        });
    }

    // Runs work under the lock once the setting id is known; otherwise the missing-id status.
    template <class Work>
    void runWithSetting(RequestStatus* status, Work&& work) {
        runOperation(*this, status, [&](QSqlDatabase& db) {
            if (!fetchSettingId(db)) return setStatusError(status, Traits::kMissingIdText, 500, "");
            work(db);
        });
    }

    static void succeed(CreateUpateResponse* response, const QUuid& itemId, const QUuid& versionId) {
        response->mutable_status()->set_successfull(true);
        response->mutable_itemversionuuidpair()->set_itemuuid(DbPhCalibrationManagementUtils::uuidText(itemId));
        response->mutable_itemversionuuidpair()->set_versionuuid(DbPhCalibrationManagementUtils::uuidText(versionId));
    }

    template <class T>
    static QUuid idOf(const T& object) {
        return QUuid::fromString(orm::ClassDef<T>::instance().idColumn.read(object).toString());
    }
    template <class T>
    static void setIdOf(T& object, const QUuid& id) {
        orm::ClassDef<T>::instance().idColumn.write(object, orm::toVariant(id));
    }

    const QUuid& keptSettingId() const { return settingId; }

    // Makes sure the setting id is known; the caller holds the lock.
    bool fetchSettingId(QSqlDatabase& db) {
        if (!settingId.isNull()) return true;
        try {
            std::vector<std::shared_ptr<Item>> items;
            const QSqlError e = orm::fetch_all(items, &db, QStringList{Traits::kItemIdColumn});
            if (e.isValid()) {
                logging::logWarning() << Traits::kLookupSqlWarning;
                logging::logDebug() << Traits::kLookupSqlDebug << e.text().toStdString();
                return false;
            }
            if (items.empty()) {
                logging::logWarning() << "Calibration setting id not found.";
                return false;
            }
            settingId = idOf(*items.front());
            return true;
        } catch (...) {
            logging::logWarning() << Traits::kLookupExceptionWarning;
            return false;
        }
    }

private:
    QUuid settingId;
};

}  // namespace korvane::dblayer
