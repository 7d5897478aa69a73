#pragma once

// JSON checks and writers of the sensor store. Every failed type or presence test raises
// Poco::JSON::JSONException whose message is the text of the test ("IsObject()", "false", ...).

#include "store/JsonParser.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace sensorstore {

using JsonValue = rapidjson::Value;
using JsonDocument = rapidjson::Document;
using JsonAllocator = rapidjson::Document::AllocatorType;

[[noreturn]] void jsonFail(const std::string& text);
inline void jsonCheck(bool ok, const char* text) {
    if (!ok) jsonFail(text);
}

// The member of an object, or null when absent ("IsObject()" for a non-object).
const JsonValue* jsonFind(const JsonValue& object, const char* name);
JsonValue* jsonFind(JsonValue& object, const char* name);
// A required member ("false" when absent).
const JsonValue& jsonMember(const JsonValue& object, const char* name);

bool jsonBool(const JsonValue& value);
int32_t jsonInt(const JsonValue& value);  // a JSON integer within 32 bits
double jsonNumber(const JsonValue& value);
std::string jsonString(const JsonValue& value);

bool jsonBoolMember(const JsonValue& object, const char* name);
// A member that may be absent (then `fallback`); present, it must be a boolean.
bool jsonOptionalBoolMember(const JsonValue& object, const char* name, bool fallback = false);
int32_t jsonIntMember(const JsonValue& object, const char* name);
double jsonNumberMember(const JsonValue& object, const char* name);
std::string jsonStringMember(const JsonValue& object, const char* name);

// Appends a member (name copied) to an object.
void jsonAdd(JsonValue& object, const char* name, JsonValue value, JsonAllocator& allocator);
void jsonAddString(JsonValue& object, const char* name, const std::string& text, JsonAllocator& allocator);
// A number, or null when it is NaN or infinite (so that no writer stops on it).
JsonValue jsonNumberOrNull(double value);
// Sets (replacing in place) or appends a member.
void jsonSet(JsonValue& object, const char* name, JsonValue value, JsonAllocator& allocator);

std::string toCompactJson(const JsonValue& value);
std::string toPrettyJson(const JsonValue& value);  // four-space indentation, no final newline

// Keeps only the members named in `names`: a removed member's place takes the last member.
template <typename NameSet>
void keepOnlyMembers(JsonValue& object, const NameSet& names) {
    jsonCheck(object.IsObject(), "IsObject()");
    for (auto it = object.MemberBegin(); it != object.MemberEnd();) {
        jsonCheck(it->name.IsString(), "IsString()");
        if (names.count(std::string(it->name.GetString(), it->name.GetStringLength())))
            ++it;
        else
            it = object.RemoveMember(it);
    }
}

// Merges source into target: absent members are appended, objects merged, others replaced.
void mergeJsonObjects(JsonValue& target, const JsonValue& source, JsonAllocator& allocator);

}  // namespace sensorstore
