#pragma once

#include <QString>
#include <QUuid>
#include <QVariant>
#include <string>

#include "orm/ClassDef.h"

#include "korvane_datastructures_common.pb.h"

// The header mapping of versioned records: one VersionHeader stands for an item row and one
// of its version rows. Identifiers are read with or without braces (anything else gives the
// null id) and written braced; times, names and version texts are copied unchanged.
namespace korvane::dblayer::DbPhCalibrationManagementUtils {

using VersionHeader = proto::korvane::ds::common::VersionHeader;

QUuid uuidFromText(const std::string& text);
std::string uuidText(const QUuid& id);

// The item side of the header: id, current_version_id (from itemVersionUuid), creator and
// creation time.
template <class Item>
void headerToItem(const VersionHeader& header, Item& item) {
    orm::ClassDef<Item>::instance().idColumn.write(item, QString::fromStdString(header.itemuuid()));
    item.setcurrent_version_id(uuidFromText(header.itemversionuuid()));
    item.setcreated_by_user_uuid(uuidFromText(header.createdbyuseruuid()));
    item.setcreated_at_ts(header.createdatts());
}

// The version side: id, version, editor and edit time.
template <class Version>
void headerToVersion(const VersionHeader& header, Version& version) {
    orm::ClassDef<Version>::instance().idColumn.write(version, QString::fromStdString(header.itemversionuuid()));
    version.setversion(header.version());
    version.setedited_by_user_uuid(uuidFromText(header.editedbyuseruuid()));
    version.setedited_at_ts(header.editedatts());
}

// Fills every header field but name from the pair; the optional ones are set even when empty.
// itemVersionUuid names the version converted, never the item's current_version_id.
template <class Item, class Version>
void pairToHeader(const Item& item, const Version& version, VersionHeader& header) {
    header.set_itemuuid(uuidText(QUuid::fromString(orm::ClassDef<Item>::instance().idColumn.read(item).toString())));
    header.set_itemversionuuid(
        uuidText(QUuid::fromString(orm::ClassDef<Version>::instance().idColumn.read(version).toString())));
    header.set_version(version.getversion());
    header.set_createdbyuseruuid(uuidText(item.getcreated_by_user_uuid()));
    header.set_createdatts(item.getcreated_at_ts());
    header.set_editedbyuseruuid(uuidText(version.getedited_by_user_uuid()));
    header.set_editedatts(version.getedited_at_ts());
}

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
