#pragma once

#include "json/JsonErrors.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two operations every record declares.
#define KORVANE_JSON_RECORD_OPERATIONS                                       \
    void toJson(JsonValue& target, JsonAllocator& allocator) const override; \
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;

namespace korvane::util::json {

using JsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;
using JsonValue = rapidjson::GenericValue<rapidjson::UTF8<>, JsonAllocator>;
using JsonDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, JsonAllocator>;

// Largest JSON text a record is read from; longer texts are refused before parsing.
constexpr std::size_t kMaxJsonDocumentBytes = 1024 * 1024;

// Base of every JSON record: writes itself into an object value and reads itself back,
// collecting every problem instead of throwing.
class JsonUtil {
public:
    virtual ~JsonUtil() = default;
    virtual void toJson(JsonValue& target, JsonAllocator& allocator) const = 0;
    virtual bool fromJson(const JsonValue& object, JsonErrors& errors) = 0;

    // The record as compact JSON text; a non-finite number is written as null.
    static std::string toJsonString(const JsonUtil& record);
    // Strict JSON object text into the record; true only when it read without any problem.
    static bool fromJsonString(JsonUtil& record, std::string_view text, std::string* errorText = nullptr);

    // Parses strict JSON without recursion; refuses texts over kMaxJsonDocumentBytes.
    static bool parseDocument(JsonDocument& document, std::string_view text, std::string* errorText = nullptr);

    // Member lookup: "expected JSON object" for a non-object, "missing required field" when
    // a required member is absent.
    static const JsonValue* findMember(const JsonValue& object, const char* name, JsonErrors& errors,
                                       bool required);

    static bool readString(const JsonValue& object, const char* name, std::string& out, JsonErrors& errors,
                           bool required);
    static bool readInt(const JsonValue& object, const char* name, int32_t& out, JsonErrors& errors,
                        bool required);
    static bool readInt64(const JsonValue& object, const char* name, int64_t& out, JsonErrors& errors,
                          bool required);
    static bool readNumber(const JsonValue& object, const char* name, double& out, JsonErrors& errors,
                           bool required);
    static bool readBool(const JsonValue& object, const char* name, bool& out, JsonErrors& errors,
                         bool required);

    static bool readOptionalString(const JsonValue& object, const char* name, std::optional<std::string>& out,
                                   JsonErrors& errors);
    static bool readOptionalInt(const JsonValue& object, const char* name, std::optional<int32_t>& out,
                                JsonErrors& errors);
    static bool readOptionalInt64(const JsonValue& object, const char* name, std::optional<int64_t>& out,
                                  JsonErrors& errors);
    static bool readOptionalNumber(const JsonValue& object, const char* name, std::optional<double>& out,
                                   JsonErrors& errors);
    static bool readOptionalBool(const JsonValue& object, const char* name, std::optional<bool>& out,
                                 JsonErrors& errors);

    static bool readStringArray(const JsonValue& object, const char* name, std::vector<std::string>& out,
                                JsonErrors& errors, bool required);
    static bool readNumberArray(const JsonValue& object, const char* name, std::vector<double>& out,
                                JsonErrors& errors, bool required);
    static bool readObject(const JsonValue& object, const char* name, JsonUtil& record, JsonErrors& errors,
                           bool required);

    static void addString(JsonValue& target, JsonAllocator& allocator, const char* key, const std::string& value);
    static void addNumber(JsonValue& target, JsonAllocator& allocator, const char* key, double value);
    static void addBool(JsonValue& target, JsonAllocator& allocator, const char* key, bool value);
    static void addInt(JsonValue& target, JsonAllocator& allocator, const char* key, int32_t value);
    static void addInt64(JsonValue& target, JsonAllocator& allocator, const char* key, int64_t value);
    static void addStringArray(JsonValue& target, JsonAllocator& allocator, const char* key,
                               const std::vector<std::string>& values);
    static void addNumberArray(JsonValue& target, JsonAllocator& allocator, const char* key,
                               const std::vector<double>& values);
    static void addObject(JsonValue& target, JsonAllocator& allocator, const char* key, const JsonUtil& record);
    // Appends an already built value (an object or array) under the key.
    static void addValue(JsonValue& target, JsonAllocator& allocator, const char* key, JsonValue& value);
    // An array of one object per record, in vector order.
    template <typename Record>
    static void addObjectArray(JsonValue& target, JsonAllocator& allocator, const char* key,
                               const std::vector<Record>& records) {
        JsonValue array(rapidjson::kArrayType);
        for (const auto& record : records) {
            JsonValue entry;
            record.toJson(entry, allocator);
            array.PushBack(entry, allocator);
        }
        addValue(target, allocator, key, array);
    }
    // Appends one record per object element of the array member; other elements, an absent
    // member or one that is no array add nothing. Each element is appended whatever its read gave.
    template <typename Record>
    static void appendObjectList(const JsonValue& object, const char* key, std::vector<Record>& records,
                                 JsonErrors& errors) {
        if (!object.IsObject()) return;
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd() || !member->value.IsArray()) return;
        for (const auto& element : member->value.GetArray()) {
            if (!element.IsObject()) continue;
            Record record;
            record.fromJson(element, errors);
            records.push_back(std::move(record));
        }
    }
};

// Lenient reads: a member that is absent or of another JSON type leaves the destination as it
// is and records nothing.
namespace lenient {
const JsonValue* member(const JsonValue& object, const char* name);
void takeString(const JsonValue& object, const char* name, std::string& out);
void takeString(const JsonValue& object, const char* name, std::optional<std::string>& out);
void takeBool(const JsonValue& object, const char* name, bool& out);
void takeInt(const JsonValue& object, const char* name, int32_t& out);
void takeInt64(const JsonValue& object, const char* name, int64_t& out);
void takeNumber(const JsonValue& object, const char* name, double& out);
void takeNumber(const JsonValue& object, const char* name, std::optional<double>& out);
}  // namespace lenient

// The member "payload" when it exists and is an object.
const JsonValue* findPayloadObject(const JsonValue& object);

}  // namespace korvane::util::json
