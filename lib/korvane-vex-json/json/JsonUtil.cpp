/*
 * Turns records into JSON text and back on top of RapidJSON. Writing lets a record's toJson fill a
 * document through the add functions and then serializes it. Reading goes from fromJsonString
 * through parseDocument to the record's fromJson, whose read functions find a member, check its
 * type and copy it out. Strict readers collect their problems in one shared JsonErrors, which has
 * to stay empty for fromJsonString to succeed. The lenient functions pass over an absent or
 * wrongly typed member without an entry.
 */
#include "json/JsonUtil.h"

#include "utils/BoundedJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstring>

namespace korvane::util::json {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// IsInt holds only for a number stored as an integer that fits 32 bits: 5.0 is refused as a
// double, and 3000000000 fails here but passes isInt64. isNumber takes integers too, so 7 reads as
// 7.0.
bool isInt32(const JsonValue& v) { return v.IsInt(); }
bool isInt64(const JsonValue& v) { return v.IsInt64(); }
bool isNumber(const JsonValue& v) { return v.IsNumber(); }
bool isBool(const JsonValue& v) { return v.IsBool(); }
bool isString(const JsonValue& v) { return v.IsString(); }

std::string stringOf(const JsonValue& v) { return std::string(v.GetString()); }  // up to the first NUL
int32_t int32Of(const JsonValue& v) { return v.GetInt(); }
int64_t int64Of(const JsonValue& v) { return v.GetInt64(); }
double numberOf(const JsonValue& v) { return v.GetDouble(); }
bool boolOf(const JsonValue& v) { return v.GetBool(); }

// Shared body of the strict readers. An absent member is a success unless required, and out keeps
// the value it had, so record defaults survive. A member that is present must have the right type
// even when not required: null for an optional integer adds "expected integer" and gives false,
// again with out untouched.
template <typename T, typename Accept, typename Get>
bool readTyped(const JsonValue& object, const char* name, T& out, JsonErrors& errors, bool required,
               Accept accept, Get get, const char* problem) {
    const JsonValue* value = JsonUtil::findMember(object, name, errors, required);
    if (!value) return !required;
    if (!accept(*value)) {
        errors.addFieldError(name, problem);
        return false;
    }
    out = get(*value);
    return true;
}

template <typename T, typename Accept, typename Get>
bool readOptional(const JsonValue& object, const char* name, std::optional<T>& out, JsonErrors& errors,
                  Accept accept, Get get, const char* problem) {
    // Reset first, so that a value from an earlier read does not survive an absent or wrongly
    // typed member. The lenient overloads for optionals do not do this.
    out.reset();
    const JsonValue* value = JsonUtil::findMember(object, name, errors, false);
    if (!value) return errors.isEmpty();
    if (!accept(*value)) {
        errors.addFieldError(name, problem);
        return false;
    }
    out = get(*value);
    return true;
}

// Unlike readTyped, an absent optional array empties out. A member that is no array leaves out as
// it was, while a bad element ends the loop with the elements before it stored: for ["a", 5] read
// as strings, out holds "a", the entry names element 1 and the result is false.
template <typename T, typename Accept, typename Get>
bool readArray(const JsonValue& object, const char* name, std::vector<T>& out, JsonErrors& errors,
               bool required, Accept accept, Get get, const char* elementProblem) {
    const JsonValue* value = JsonUtil::findMember(object, name, errors, required);
    if (!value) {
        if (required) return false;
        out.clear();
        return true;
    }
    if (!value->IsArray()) {
        errors.addFieldError(name, "expected array");
        return false;
    }
    out.clear();
    out.reserve(value->Size());
    for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
        const JsonValue& element = (*value)[i];
        if (!accept(element)) {
            errors.addFieldError(name, "array element " + std::to_string(i) + elementProblem);
            return false;
        }
        out.push_back(get(element));
    }
    return true;
}

// Passing the allocator makes RapidJSON copy the key, so the document does not depend on how long
// the caller's characters live.
JsonValue keyOf(const char* key, JsonAllocator& allocator) {
    return JsonValue(key, static_cast<rapidjson::SizeType>(std::strlen(key)), allocator);
}

// JSON has no form for NaN or infinity, and RapidJSON's writer fails on them by default, so they
// become null. readNumber rejects that null, while lenient::takeNumber passes over it.
JsonValue numberValue(double value) {
    return std::isfinite(value) ? JsonValue(value) : JsonValue(rapidjson::kNullType);
}

}  // namespace

std::string JsonUtil::toJsonString(const JsonUtil& record) {
    // Declared before the document and so destroyed after it, because the document's values live
    // in its memory.
    JsonAllocator allocator(kChunkBytes);
    JsonDocument document(&allocator);
    document.SetObject();
    record.toJson(document, document.GetAllocator());
    using Buffer = rapidjson::GenericStringBuffer<rapidjson::UTF8<>>;
    Buffer buffer;
    rapidjson::Writer<Buffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool JsonUtil::parseDocument(JsonDocument& document, std::string_view text, std::string* errorText) {
    // Checked before parsing, so an oversized text costs no parse; exactly kMaxJsonDocumentBytes
    // is still accepted.
    if (text.size() > kMaxJsonDocumentBytes) {
        if (errorText) *errorText = "JSON document too large (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    const rapidjson::ParseResult parsed = utils::parseBoundedJson(text, document);
    if (!parsed.IsError()) return true;
    if (errorText) *errorText = "JSON parse error: " + utils::jsonParseFailure(parsed);
    return false;
}

// A false result does not mean an unchanged record: fromJson writes straight into it, so some
// members may already hold new values.
bool JsonUtil::fromJsonString(JsonUtil& record, std::string_view text, std::string* errorText) {
    JsonAllocator allocator(kChunkBytes);
    JsonDocument document(&allocator);
    if (!parseDocument(document, text, errorText)) return false;
    if (!document.IsObject()) {
        if (errorText) *errorText = "JSON root must be an object";
        return false;
    }
    JsonErrors errors;
    const bool read = record.fromJson(document, errors);
    // Both tests are needed: the settings records return true once a payload object exists, so a
    // wrongly typed calIntervalInDays shows only in errors.
    if (read && errors.isEmpty()) return true;
    if (errorText) *errorText = errors.toString();
    return false;
}

// The result points into the document and is valid only while that document lives unchanged. A
// value that is no object is reported even for an optional member; readTyped then still returns
// true, and only the entry tells of it.
const JsonValue* JsonUtil::findMember(const JsonValue& object, const char* name, JsonErrors& errors,
                                      bool required) {
    if (!object.IsObject()) {
        errors.addError("expected JSON object");
        return nullptr;
    }
    const auto member = object.FindMember(name);
    if (member != object.MemberEnd()) return &member->value;
    if (required) errors.addFieldError(name, "missing required field");
    return nullptr;
}

bool JsonUtil::readString(const JsonValue& o, const char* n, std::string& out, JsonErrors& e, bool r) {
    return readTyped(o, n, out, e, r, isString, stringOf, "expected string");
}
bool JsonUtil::readInt(const JsonValue& o, const char* n, int32_t& out, JsonErrors& e, bool r) {
    return readTyped(o, n, out, e, r, isInt32, int32Of, "expected integer");
}
bool JsonUtil::readInt64(const JsonValue& o, const char* n, int64_t& out, JsonErrors& e, bool r) {
    return readTyped(o, n, out, e, r, isInt64, int64Of, "expected 64-bit integer");
}
bool JsonUtil::readNumber(const JsonValue& o, const char* n, double& out, JsonErrors& e, bool r) {
    return readTyped(o, n, out, e, r, isNumber, numberOf, "expected number");
}
bool JsonUtil::readBool(const JsonValue& o, const char* n, bool& out, JsonErrors& e, bool r) {
    return readTyped(o, n, out, e, r, isBool, boolOf, "expected boolean");
}

bool JsonUtil::readOptionalString(const JsonValue& o, const char* n, std::optional<std::string>& out,
                                  JsonErrors& e) {
    return readOptional(o, n, out, e, isString, stringOf, "expected string");
}
bool JsonUtil::readOptionalInt(const JsonValue& o, const char* n, std::optional<int32_t>& out, JsonErrors& e) {
    return readOptional(o, n, out, e, isInt32, int32Of, "expected integer");
}
bool JsonUtil::readOptionalInt64(const JsonValue& o, const char* n, std::optional<int64_t>& out, JsonErrors& e) {
    return readOptional(o, n, out, e, isInt64, int64Of, "expected 64-bit integer");
}
bool JsonUtil::readOptionalNumber(const JsonValue& o, const char* n, std::optional<double>& out, JsonErrors& e) {
    return readOptional(o, n, out, e, isNumber, numberOf, "expected number");
}
bool JsonUtil::readOptionalBool(const JsonValue& o, const char* n, std::optional<bool>& out, JsonErrors& e) {
    return readOptional(o, n, out, e, isBool, boolOf, "expected boolean");
}

bool JsonUtil::readStringArray(const JsonValue& o, const char* n, std::vector<std::string>& out, JsonErrors& e,
                               bool r) {
    return readArray(o, n, out, e, r, isString, stringOf, " expected string");
}
bool JsonUtil::readNumberArray(const JsonValue& o, const char* n, std::vector<double>& out, JsonErrors& e,
                               bool r) {
    return readArray(o, n, out, e, r, isNumber, numberOf, " expected number");
}

// Nested problems go into the same list under the inner member name alone, so a bad "type" inside
// reads "field 'type': expected string" without the outer name. The nested result is passed on,
// unlike in readSensorInfo.
bool JsonUtil::readObject(const JsonValue& object, const char* name, JsonUtil& record, JsonErrors& errors,
                          bool required) {
    const JsonValue* value = findMember(object, name, errors, required);
    if (!value) return !required;
    if (!value->IsObject()) {
        errors.addFieldError(name, "expected object");
        return false;
    }
    return record.fromJson(*value, errors);
}

// The explicit length keeps a NUL inside the value, and the characters are copied, so value may
// change afterwards.
void JsonUtil::addString(JsonValue& t, JsonAllocator& a, const char* key, const std::string& value) {
    t.AddMember(keyOf(key, a), JsonValue(value.data(), static_cast<rapidjson::SizeType>(value.size()), a), a);
}
void JsonUtil::addNumber(JsonValue& t, JsonAllocator& a, const char* key, double value) {
    t.AddMember(keyOf(key, a), numberValue(value), a);
}
void JsonUtil::addBool(JsonValue& t, JsonAllocator& a, const char* key, bool value) {
    t.AddMember(keyOf(key, a), JsonValue(value), a);
}
void JsonUtil::addInt(JsonValue& t, JsonAllocator& a, const char* key, int32_t value) {
    t.AddMember(keyOf(key, a), JsonValue(value), a);
}
void JsonUtil::addInt64(JsonValue& t, JsonAllocator& a, const char* key, int64_t value) {
    t.AddMember(keyOf(key, a), JsonValue(static_cast<int64_t>(value)), a);
}
void JsonUtil::addStringArray(JsonValue& t, JsonAllocator& a, const char* key,
                              const std::vector<std::string>& values) {
    JsonValue array(rapidjson::kArrayType);
    for (const auto& v : values)
        array.PushBack(JsonValue(v.data(), static_cast<rapidjson::SizeType>(v.size()), a), a);
    addValue(t, a, key, array);
}
void JsonUtil::addNumberArray(JsonValue& t, JsonAllocator& a, const char* key, const std::vector<double>& values) {
    JsonValue array(rapidjson::kArrayType);
    // An element that is not finite becomes null and the others keep their positions;
    // readNumberArray would reject that null.
    for (double v : values) array.PushBack(numberValue(v), a);
    addValue(t, a, key, array);
}
// The nested object is built with the target's allocator because it is moved in and keeps pointing
// to that memory.
void JsonUtil::addObject(JsonValue& t, JsonAllocator& a, const char* key, const JsonUtil& record) {
    JsonValue object(rapidjson::kObjectType);
    record.toJson(object, a);
    addValue(t, a, key, object);
}
// AddMember moves value into the target and leaves the caller's value null, so it has to be filled
// before this call. It does not look for an existing key: adding one twice gives two members.
void JsonUtil::addValue(JsonValue& t, JsonAllocator& a, const char* key, JsonValue& value) {
    t.AddMember(keyOf(key, a), value, a);
}

namespace lenient {

const JsonValue* member(const JsonValue& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

void takeString(const JsonValue& o, const char* n, std::string& out) {
    if (const auto* v = member(o, n); v && v->IsString()) out = stringOf(*v);
}
void takeString(const JsonValue& o, const char* n, std::optional<std::string>& out) {
    if (const auto* v = member(o, n); v && v->IsString()) out = stringOf(*v);
}
void takeBool(const JsonValue& o, const char* n, bool& out) {
    if (const auto* v = member(o, n); v && v->IsBool()) out = v->GetBool();
}
void takeInt(const JsonValue& o, const char* n, int32_t& out) {
    if (const auto* v = member(o, n); v && v->IsInt()) out = v->GetInt();
}
void takeInt64(const JsonValue& o, const char* n, int64_t& out) {
    if (const auto* v = member(o, n); v && v->IsInt64()) out = v->GetInt64();
}
void takeNumber(const JsonValue& o, const char* n, double& out) {
    if (const auto* v = member(o, n); v && v->IsNumber()) out = v->GetDouble();
}
void takeNumber(const JsonValue& o, const char* n, std::optional<double>& out) {
    if (const auto* v = member(o, n); v && v->IsNumber()) out = v->GetDouble();
}

}  // namespace lenient

// Null stands for a missing payload as well as for one of another type, such as an array; callers
// cannot tell the two apart.
const JsonValue* findPayloadObject(const JsonValue& object) {
    const JsonValue* payload = lenient::member(object, "payload");
    return payload && payload->IsObject() ? payload : nullptr;
}

}  // namespace korvane::util::json
