/*
 * Writes a pH buffer's points as a JSON table and reads such a table back.
 */
#include "helpers/PhBufferTables.h"

#include "datastructures/ProtoJson.h"

namespace korvane::vex {

namespace phpb = proto::korvane::ds::phcal;
namespace ds = korvane::datastructures;

std::string bufferPointsJson(const phpb::PhBuffer& buffer) {
  std::string json = "{\"bufferPoints\":[";
  bool first = true;
  for (const auto& point : buffer.bufferpoints()) {
    if (!first) json += ',';
    first = false;
    // A point that cannot be printed becomes {}, which keeps the array valid and the point count
    // unchanged.
    json += ds::messageToJson(point, ds::JsonForm::Compact).value_or("{}");
  }
  json += "]}";
  return json;
}

bool readBufferPoints(const std::string& json, phpb::PhBuffer& buffer) {
  phpb::PhBuffer table;
  if (!ds::jsonToMessage(json, &table)) return false;
  // Only the table member belongs to this text.
  phpb::PhBuffer onlyPoints;
  *onlyPoints.mutable_bufferpoints() = table.bufferpoints();
  // Serializing both messages exposes any further field the text has set: its bytes appear only in
  // table, so the two differ and the text is refused.
  if (table.SerializeAsString() != onlyPoints.SerializeAsString()) return false;
  *buffer.mutable_bufferpoints() = table.bufferpoints();
  return true;
}

}  // namespace korvane::vex
