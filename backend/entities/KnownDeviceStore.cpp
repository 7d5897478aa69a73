/*
 * Makes sure a device is stored and has a settings item, all within one write scope. An unknown
 * device is inserted first; if settings for it already exist, the first in sort order is handed
 * back, otherwise the caller's item and first version are inserted. The caller's inForce changes
 * only after a successful commit.
 */
#include "entities/KnownDeviceStore.h"

#include <optional>

#include "entities/TimeOrder.h"
#include "orm/Dao.h"
#include "orm/Transaction.h"

namespace korvane::entities {

namespace {

QSqlError settingsOf(const Known_devices& device, std::vector<std::shared_ptr<Device_settings>>& items,
                     QSqlDatabase* db) {
    // Table and column names are written out in the SQL, so they must follow any renaming in the
    // entity.
    orm::SqlQuery sorted("WHERE t_Device_settings.relationship_with_known_devices = :device " +
                         orderByInstant("t_Device_settings.created_at_ts", false, "t_Device_settings.Device_settings_id"));
    sorted.bind(":device", device.getknown_devices_id());
    return orm::fetch_by_query(sorted, items, db);
}

}  // namespace

QSqlError addKnownDevice(Known_devices& device, Device_settings_version& firstVersion,
                         std::shared_ptr<Device_settings>& inForce, QSqlDatabase* db) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& connection = orm::resolve(db, fallback);
    orm::WriteScope scope(connection);
    if (scope.openError().isValid()) return scope.openError();

    QSqlError e;
    const bool known = orm::exist(device, &connection, &e);
    if (e.isValid()) return e;
    if (!known) {
        e = orm::insert(device, &connection);
        if (e.isValid()) return e;
    }
    std::vector<std::shared_ptr<Device_settings>> items;
    e = settingsOf(device, items, &connection);
    if (e.isValid()) return e;
    if (!items.empty()) {
        // Commits on this path as well, since the device may have been inserted just above.
        const QSqlError committed = scope.commit();
        if (!committed.isValid()) inForce = items.front();
        return committed;
    }
    std::shared_ptr<Device_settings> item = firstVersion.getDevice_settings_id();
    // Leaves without a commit, as the other error returns do.
    if (!item) return QSqlError("", "settings version without its item", QSqlError::StatementError);
    // Links through a new object built from the device id alone, not through the caller's device.
    item->setrelationship_with_known_devices(std::make_shared<Known_devices>(device.getknown_devices_id()));
    e = orm::insert(*item, &connection);
    if (e.isValid()) return e;
    // Follows the item's insert because the version refers to that item.
    e = orm::insert(firstVersion, &connection);
    if (e.isValid()) return e;
    e = scope.commit();
    if (!e.isValid()) inForce = item;
    return e;
}

}  // namespace korvane::entities
