/*
 * Converts pH buffer points to and from the JSON text stored in the database. Writing and reading
 * share the member names below, so renaming one would make points in texts already stored
 * unreadable.
 */
#include "entities/BufferPointsJson.h"

#include "utils/BoundedJson.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace korvane::entities {

namespace {
const char* const kPoints = "bufferPoints";
const char* const kPh = "phValue";
const char* const kTemperature = "tempInCelsius";
}  // namespace

// A single point of pH 7 at 25 degrees becomes
// {"bufferPoints":[{"phValue":7.0,"tempInCelsius":25.0}]}; no points give an empty array.
std::string writeBufferPointsJson(const BufferPoints& points) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(kPoints);
    writer.StartArray();
    for (const auto& point : points) {
        writer.StartObject();
        writer.Key(kPh);
        writer.Double(point.phvalue());
        writer.Key(kTemperature);
        writer.Double(point.tempincelsius());
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

void appendBufferPointsJson(const std::string& text, BufferPoints& points) {
    rapidjson::Document document;
    // The object check has to precede FindMember, which RapidJSON permits only on objects.
    if (utils::parseBoundedJson(text, document).IsError() || !document.IsObject()) return;
    const auto list = document.FindMember(kPoints);
    if (list == document.MemberEnd() || !list->value.IsArray()) return;
    for (const auto& element : list->value.GetArray()) {
        if (!element.IsObject()) continue;
        const auto ph = element.FindMember(kPh);
        const auto temperature = element.FindMember(kTemperature);
        if (ph == element.MemberEnd() || temperature == element.MemberEnd()) continue;
        if (!ph->value.IsNumber() || !temperature->value.IsNumber()) continue;
        // Added only after both members have passed their checks, so a skipped element leaves no
        // half-filled point behind.
        auto* point = points.Add();
        point->set_phvalue(ph->value.GetDouble());
        point->set_tempincelsius(temperature->value.GetDouble());
    }
}

// Starts from an empty list, so an unreadable text yields no points and no error.
BufferPoints readBufferPointsJson(const std::string& text) {
    BufferPoints points;
    appendBufferPointsJson(text, points);
    return points;
}

}  // namespace korvane::entities
