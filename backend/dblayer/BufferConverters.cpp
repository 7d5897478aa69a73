/*
 * Copies pH buffers and buffer sets field by field between protobuf messages and their item and
 * version entities. Templates in the unnamed namespace handle the fields that both kinds share,
 * and the public functions add what is special to each: reference index and points for a buffer,
 * member ids for a set. Towards the entities, the item and the version can be filled separately or
 * together. Towards the message, both rows are needed, because one header is built from the pair.
 */
#include "dblayer/BufferConverters.h"

#include "dblayer/VersionHeaderMapping.h"
#include "entities/BufferPointsJson.h"

namespace korvane::dblayer::DbPhCalibrationManagementUtils {

namespace {

// The fields buffers and buffer sets share: the item's header side and flag, the version's
// header side, name and flag.
template <class Message, class Item>
void toItem(const Message& message, Item& item) {
    headerToItem(message.header(), item);
    item.setpredefined(message.predefined());
}

// The name is taken from the header but kept on the version, so two versions of one item can have
// different names.
template <class Message, class Version>
void toVersion(const Message& message, Version& version) {
    headerToVersion(message.header(), version);
    version.setactive(message.active());
    version.setname(message.header().name());
}

// Reverse of toItem and toVersion. The name is set apart from pairToHeader because it comes from
// the version row alone.
template <class Version, class Item, class Message>
void toMessage(const Version& version, const Item& item, Message* message) {
    auto& header = *message->mutable_header();
    pairToHeader(item, version, header);
    header.set_name(version.getname());
    message->set_predefined(item.getpredefined());
    message->set_active(version.getactive());
}

}  // namespace

void convert_phBuffer_proto_to_orm(const PhBufferMessage& message, PhBuffer_version& version) {
    // The item is changed in place through the version's pointer, so nothing has to be attached
    // again. Without an item only the version is filled, and no error is reported.
    if (auto item = version.getPhBuffer_id()) convert_phBuffer_proto_to_item(message, *item);
    convert_phBuffer_proto_to_version(message, version);
}

void convert_phBuffer_proto_to_item(const PhBufferMessage& message, PhBuffer& item) { toItem(message, item); }

void convert_phBuffer_proto_to_version(const PhBufferMessage& message, PhBuffer_version& version) {
    toVersion(message, version);
    version.setrefrence_bufferpoint_index(message.refrencebufferpointindex());
    // Has to start empty, since the converter appends: text left over from an earlier call would
    // end up in front of the new JSON.
    std::string points;
    convert_phBufferPoints_proto_to_json(message, points);
    version.setbufferpoints_json(points);
}

void convert_phBuffer_orm_to_proto(const PhBuffer_version& version, PhBufferMessage* message) {
    const auto item = version.getPhBuffer_id();
    // Without its item the message is left exactly as it came in, with no sign to the caller that
    // nothing was copied.
    if (!item) return;
    toMessage(version, *item, message);
    message->set_refrencebufferpointindex(version.getrefrence_bufferpoint_index());
    // Adds to the points already in the message, so pass a fresh one: reading a version with 3
    // points twice into the same message gives 6.
    convert_phBufferPoints_json_to_proto(version.getbufferpoints_json(), message);
}

void convert_phBufferPoints_proto_to_json(const PhBufferMessage& message, std::string& output) {
    output += entities::writeBufferPointsJson(message.bufferpoints());
}

void convert_phBufferPoints_json_to_proto(const std::string& text, PhBufferMessage* message) {
    entities::appendBufferPointsJson(text, *message->mutable_bufferpoints());
}

void convert_phBufferset_proto_to_orm(const PhBuffersetMessage& message, PhBufferset_version& version) {
    if (auto item = version.getPhBufferset_id()) convert_phBufferset_proto_to_item(message, *item);
    convert_phBufferset_proto_to_version(message, version);
}

void convert_phBufferset_proto_to_item(const PhBuffersetMessage& message, PhBufferset& item) { toItem(message, item); }

void convert_phBufferset_proto_to_version(const PhBuffersetMessage& message, PhBufferset_version& version) {
    toVersion(message, version);
    // The members become entities that carry only their version id and item id, in the order of
    // the message. They serve as references to buffers, not as loaded rows, so their names and
    // points must not be relied on. A message without pairs passes on an empty list.
    orm::List<PhBuffer_version> buffers;
    for (const auto& pair : message.bufferuuids()) {
        auto buffer = std::make_shared<PhBuffer_version>(uuidFromText(pair.versionuuid()));
        buffer->setPhBuffer_id(std::make_shared<PhBuffer>(uuidFromText(pair.itemuuid())));
        buffers.push_back(std::move(buffer));
    }
    version.setrelationship_with_buffers(buffers);
}

void convert_phBufferset_orm_to_proto(const PhBufferset_version& version, PhBuffersetMessage* message) {
    const auto item = version.getPhBufferset_id();
    if (!item) return;
    toMessage(version, *item, message);
    for (const auto& buffer : version.relationship_with_buffers()) {
        // A member needs both ids to form a pair, so one that is null or has no item is skipped.
        // With 3 members of which one lacks its item, the message gets 2 pairs, and its count can
        // be lower than the version's.
        if (!buffer || !buffer->getPhBuffer_id()) continue;
        auto* pair = message->add_bufferuuids();
        pair->set_itemuuid(uuidText(buffer->getPhBuffer_id()->getPhBuffer_id()));
        pair->set_versionuuid(uuidText(buffer->getPhBuffer_version_id()));
    }
}

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
