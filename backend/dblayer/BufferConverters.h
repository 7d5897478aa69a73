#pragma once

#include <string>

#include "entities/PhBuffer.h"

#include "korvane_datastructures_phcalibration.pb.h"

// Converters between pH buffers and buffer sets and their entities. They copy fields only:
// no database, no new identifiers, no time stamps. The message-to-entity wrappers need the
// item attached to the version, the entity-to-message converters need it loaded.
namespace korvane::dblayer::DbPhCalibrationManagementUtils {

using PhBufferMessage = proto::korvane::ds::phcal::PhBuffer;
using PhBuffersetMessage = proto::korvane::ds::phcal::PhBufferset;

void convert_phBuffer_proto_to_orm(const PhBufferMessage& message, PhBuffer_version& version);
void convert_phBuffer_proto_to_item(const PhBufferMessage& message, PhBuffer& item);
void convert_phBuffer_proto_to_version(const PhBufferMessage& message, PhBuffer_version& version);
void convert_phBuffer_orm_to_proto(const PhBuffer_version& version, PhBufferMessage* message);

// Appends the bufferpoints_json text of the message's points to output.
void convert_phBufferPoints_proto_to_json(const PhBufferMessage& message, std::string& output);
// Appends the points of a bufferpoints_json text to the message's points.
void convert_phBufferPoints_json_to_proto(const std::string& text, PhBufferMessage* message);

void convert_phBufferset_proto_to_orm(const PhBuffersetMessage& message, PhBufferset_version& version);
void convert_phBufferset_proto_to_item(const PhBuffersetMessage& message, PhBufferset& item);
void convert_phBufferset_proto_to_version(const PhBuffersetMessage& message, PhBufferset_version& version);
void convert_phBufferset_orm_to_proto(const PhBufferset_version& version, PhBuffersetMessage* message);

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
