/*
 * Reads typed values out of JSON trees, builds and merges objects, and writes them as text. The
 * member readers are layered: jsonFind looks a name up, jsonMember insists that it exists, and the
 * typed reader checks the kind. A failed check ends in jsonFail, which throws, so callers get
 * either a usable value or an exception. Functions that add to a tree need the allocator of the
 * document that owns it, because the new values live in that memory.
 */
#include "store/JsonSupport.h"

#include <Poco/JSON/JSONException.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace sensorstore {

void jsonFail(const std::string& text) { throw Poco::JSON::JSONException(text); }

const JsonValue* jsonFind(const JsonValue& object, const char* name) {
    jsonCheck(object.IsObject(), "IsObject()");
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

JsonValue* jsonFind(JsonValue& object, const char* name) {
    jsonCheck(object.IsObject(), "IsObject()");
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const JsonValue& jsonMember(const JsonValue& object, const char* name) {
    const JsonValue* value = jsonFind(object, name);
    jsonCheck(value != nullptr, "false");
    return *value;
}

bool jsonBool(const JsonValue& value) {
    jsonCheck(value.IsBool(), "IsBool()");
    return value.GetBool();
}

int32_t jsonInt(const JsonValue& value) {
    // The stored kind decides, not the numeric value: 5.0 is parsed as a double and refused, and
    // so is 2147483648, one past the 32-bit range.
    jsonCheck(value.IsInt(), "data_.f.flags & kIntFlag");
    return value.GetInt();
}

double jsonNumber(const JsonValue& value) {
    // Integers pass too, but a 64-bit one beyond 2^53 may lose its last digits in the double.
    jsonCheck(value.IsNumber(), "IsNumber()");
    return value.GetDouble();
}

std::string jsonString(const JsonValue& value) {
    jsonCheck(value.IsString(), "IsString()");
    // Passing the length keeps text after an embedded null character.
    return std::string(value.GetString(), value.GetStringLength());
}

bool jsonBoolMember(const JsonValue& object, const char* name) { return jsonBool(jsonMember(object, name)); }

bool jsonOptionalBoolMember(const JsonValue& object, const char* name, bool fallback) {
    const JsonValue* value = jsonFind(object, name);
    return value ? jsonBool(*value) : fallback;
}
int32_t jsonIntMember(const JsonValue& object, const char* name) { return jsonInt(jsonMember(object, name)); }
double jsonNumberMember(const JsonValue& object, const char* name) { return jsonNumber(jsonMember(object, name)); }
std::string jsonStringMember(const JsonValue& object, const char* name) {
    return jsonString(jsonMember(object, name));
}

void jsonAdd(JsonValue& object, const char* name, JsonValue value, JsonAllocator& allocator) {
    // Nothing looks for an existing member here: adding a name twice leaves two members, and
    // jsonFind returns the first. Use jsonSet where the name may already be present.
    object.AddMember(JsonValue(name, allocator), value, allocator);
}

void jsonAddString(JsonValue& object, const char* name, const std::string& text, JsonAllocator& allocator) {
    jsonAdd(object, name, JsonValue(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator),
            allocator);
}

JsonValue jsonNumberOrNull(double value) {
    if (!std::isfinite(value)) return JsonValue();
    return JsonValue(value);
}

void jsonSet(JsonValue& object, const char* name, JsonValue value, JsonAllocator& allocator) {
    if (JsonValue* existing = jsonFind(object, name))
        *existing = value;
    else
        jsonAdd(object, name, std::move(value), allocator);
}

std::string toCompactJson(const JsonValue& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string toPrettyJson(const JsonValue& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Merging {"a":{"y":3},"b":null} into {"a":{"x":1},"b":2} gives {"a":{"x":1,"y":3},"b":null}. A
// null in the source thus overwrites and does not remove, and arrays are replaced whole, not
// joined.
void mergeJsonObjects(JsonValue& target, const JsonValue& source, JsonAllocator& allocator) {
    jsonCheck(target.IsObject(), "IsObject()");
    jsonCheck(source.IsObject(), "IsObject()");
    for (auto it = source.MemberBegin(); it != source.MemberEnd(); ++it) {
        auto found = target.FindMember(it->name);
        if (found == target.MemberEnd()) {
            // Name and value are deep copies, so the source document may be destroyed after the
            // merge.
            target.AddMember(JsonValue(it->name, allocator), JsonValue(it->value, allocator), allocator);
        } else if (found->value.IsObject() && it->value.IsObject()) {
            // The recursion goes only as deep as both trees hold objects under the same names.
            mergeJsonObjects(found->value, it->value, allocator);
        } else {
            found->value.CopyFrom(it->value, allocator);
        }
    }
}

}  // namespace sensorstore
