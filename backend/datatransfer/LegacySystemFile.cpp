/*
 * Reads an older single-file system export as a stream of JSON events and checks its hash, without
 * holding the dump in memory. For each member, Key chooses the slot its value belongs to, and the
 * value's event then stores it or refuses the file, while the dump's text goes straight from the
 * stream to the sink. The hash is a separate step: it takes the parsed head and the dump's length
 * first, then the dump's pieces in file order, and last the comparison.
 */
#include "datatransfer/LegacySystemFile.h"

#include "constants/ImportRefusalTexts.h"

#include "datastructures/DataTransferFiles.h"
#include "datatransfer/JsonFileStream.h"
#include "utils/BoundedJson.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <rapidjson/reader.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace korvane::datatransfer {

namespace {

namespace dt = proto::korvane::ds::datatransfer;

// Longer than any text of an older export besides its dump.
constexpr std::size_t TEXT_LIMIT_BYTES = 64 * 1024;

// Where a value stands in the file.
enum class Slot { File, SystemData, MetaData, RawData, Hash, MetaText, FormatVersion, Unknown };
// The containers open around the parser; Skipped is one inside a member the format does not know.
enum class Open { File, SystemData, MetaData, Skipped };

// Keeps `open` and `seen` in step, one entry per open container, and `next` as the slot of the
// coming value. An event that returns false ends the parse with kParseErrorTermination; tooDeep
// and tooLong then tell those stops from a wrong shape.
class LegacyFileHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LegacyFileHandler> {
public:
    LegacyFileHandler(JsonFileStream& stream, LegacyMembers members, const RawDataSink& sink, LegacySystemFile& read)
        : stream(stream), members(members), sink(sink), read(read) {}

    // The base handler sends events not overridden here to Default, so true and false are refused
    // in a known slot.
    bool Default() { return scalar(); }
    bool Null() {
        // Key has already set the sink for a rawData member. Left pending after a null, it would
        // swallow the next string, which is the following member's name.
        stream.cancelSink();
        // A null member leaves its field unset; a null in place of the whole document is refused.
        return skipping() || next != Slot::File || wrongType(expected());
    }
    bool Int(int i) { return number(i); }
    bool Uint(unsigned u) { return number(u); }
    // A double is exact up to 2^53, far beyond the int32 range that number accepts, so the
    // conversion changes no outcome.
    bool Int64(int64_t i) { return number(static_cast<double>(i)); }
    bool Uint64(uint64_t u) { return number(static_cast<double>(u)); }
    bool Double(double d) { return number(d); }
    bool String(const char* text, rapidjson::SizeType length, bool);
    bool Key(const char* text, rapidjson::SizeType length, bool);
    bool StartObject();
    bool EndObject(rapidjson::SizeType) { return leave(); }
    // The format has no arrays: enter refuses one in a known slot and skips one in an unknown
    // member.
    bool StartArray() { return enter(Open::Skipped); }
    bool EndArray(rapidjson::SizeType) { return leave(); }

    bool tooDeep = false;
    bool tooLong = false;

private:
    bool skipping() const { return !open.empty() && open.back() == Open::Skipped; }
    bool refuse(const std::string& why) {
        read.reason = why;
        return false;
    }
    // The member's name as a reason shows it: the start of a long one.
    std::string quoted() const { return "\"" + member.substr(0, 64) + (member.size() > 64 ? "...\"" : "\""); }
    bool wrongType(const char* what) { return refuse(quoted() + " of an older export is not " + what); }
    bool scalar() {
        stream.cancelSink();
        if (skipping() || next == Slot::Unknown) return true;
        return wrongType(expected());
    }
    bool number(double value);
    bool enter(Open kind);
    bool leave() {
        open.pop_back();
        seen.pop_back();
        return true;
    }
    const char* expected() const;
    std::string* metaText(const std::string& name);

    JsonFileStream& stream;
    const LegacyMembers members;
    const RawDataSink& sink;
    LegacySystemFile& read;
    std::vector<Open> open;
    std::vector<unsigned> seen;  // the known members of each open container, one bit per slot
    Slot next = Slot::File;
    std::string member = "the file";
};

const char* LegacyFileHandler::expected() const {
    switch (next) {
    case Slot::File:
    case Slot::SystemData:
    case Slot::MetaData: return "an object";
    case Slot::FormatVersion: return "an integer";
    default: return "a text";
    }
}

bool LegacyFileHandler::enter(Open kind) {
    stream.cancelSink();
    // The limit covers skipped containers too. No reason is set here; readLegacySystemFile adds it
    // on seeing tooDeep.
    if (open.size() >= utils::kMaxJsonDepth) {
        tooDeep = true;
        return false;
    }
    if (!skipping() && next != Slot::Unknown && kind == Open::Skipped) return wrongType(expected());
    // Whatever lies below a skipped container is skipped as well, so a "hash" inside an unknown
    // member is not taken for the file's own.
    open.push_back(skipping() || next == Slot::Unknown ? Open::Skipped : kind);
    seen.push_back(0);
    return true;
}

bool LegacyFileHandler::StartObject() {
    if (skipping() || next == Slot::Unknown) return enter(Open::Skipped);
    switch (next) {
    case Slot::File: return enter(Open::File);
    // Asking for the mutable message creates it, so an empty object still counts as present.
    case Slot::SystemData: read.file.mutable_systemdata(); return enter(Open::SystemData);
    case Slot::MetaData: read.file.mutable_systemdata()->mutable_metadata(); return enter(Open::MetaData);
    default: stream.cancelSink(); return wrongType(expected());
    }
}

// Serves Key as the test for a known text name and String as the place to store it; null means the
// name is none of these.
std::string* LegacyFileHandler::metaText(const std::string& name) {
    auto* meta = read.file.mutable_systemdata()->mutable_metadata();
    if (name == "dataType") return meta->mutable_datatype();
    if (name == "dataVersion") return meta->mutable_dataversion();
    if (name == "sourceTessaroSerial") return meta->mutable_sourcetessaroserial();
    if (name == "createdTimestamp") return meta->mutable_createdtimestamp();
    return nullptr;
}

bool LegacyFileHandler::Key(const char* text, rapidjson::SizeType length, bool) {
    if (skipping()) return true;
    member.assign(text, length);
    const Open in = open.back();
    next = Slot::Unknown;
    // A name counts only in its own container: "hash" inside metaData is unknown.
    if (in == Open::File && member == "systemData") next = Slot::SystemData;
    else if (in == Open::File && member == "hash") next = Slot::Hash;
    else if (in == Open::SystemData && member == "metaData") next = Slot::MetaData;
    else if (in == Open::SystemData && member == "rawData") next = Slot::RawData;
    else if (in == Open::MetaData && member == "formatVersion") next = Slot::FormatVersion;
    else if (in == Open::MetaData && metaText(member)) next = Slot::MetaText;
    if (next == Slot::Unknown && members == LegacyMembers::Refuse)
        return refuse("an older export holds no member " + quoted());
    // A dump or a hash given twice could be read one way and hashed another.
    if (next != Slot::Unknown && next != Slot::MetaText) {
        // Slot::Hash has the value 4, so its bit is 16.
        const unsigned bit = 1u << static_cast<unsigned>(next);
        if (seen.back() & bit) return refuse(quoted() + " stands twice in the file");
        seen.back() |= bit;
    }
    // The key's own string has ended by now, so the next string the stream begins is this member's
    // value.
    if (next == Slot::RawData) stream.sinkNextString(sink);
    return true;
}

bool LegacyFileHandler::String(const char* text, rapidjson::SizeType length, bool) {
    if (skipping() || next == Slot::Unknown) return true;
    // A dump sent to the sink never counts as cut, whatever its length; only kept texts can fail
    // here.
    if (stream.textCut()) {
        tooLong = true;
        return refuse(quoted() + constants::IMPORT_MEMBER_TOO_LONG);
    }
    switch (next) {
    // The text has already gone to the sink, so only its presence is noted; an empty string counts
    // as present with zero bytes.
    case Slot::RawData: read.hasRawData = true; return true;
    case Slot::Hash: read.file.set_hash(text, length); return true;
    case Slot::MetaText: metaText(member)->assign(text, length); return true;
    case Slot::FormatVersion: {
        // Protobuf's JSON reads an integer in quotes as well.
        const std::string digits(text, length);
        std::size_t end = 0;
        long long value = 0;
        try {
            value = std::stoll(digits, &end);
        } catch (const std::exception&) {
            // stoll throws when there are no digits or the value overflows; both end as a wrong
            // type.
            end = 0;
        }
        // For "12x" stoll stops at 2 while the size is 3, so trailing characters are refused.
        if (end == 0 || end != digits.size()) return wrongType("an integer");
        return number(static_cast<double>(value));
    }
    default: return wrongType(expected());
    }
}

bool LegacyFileHandler::number(double value) {
    if (skipping() || next == Slot::Unknown) return true;
    if (next != Slot::FormatVersion) return scalar();
    // 3.0 passes as 3, while 3.5 is refused. The range is checked before the cast because casting
    // a double outside int32 is undefined.
    if (value != std::floor(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return wrongType("an integer");
    read.file.mutable_systemdata()->mutable_metadata()->set_formatversion(static_cast<std::int32_t>(value));
    return true;
}

}  // namespace

LegacySystemFile readLegacySystemFile(const std::string& path, LegacyMembers members, const RawDataSink& sink) {
    LegacySystemFile read;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        read.fault = LegacyFileFault::Unreadable;
        read.reason = "the file cannot be opened";
        return read;
    }
    JsonFileStream stream(file.get(), TEXT_LIMIT_BYTES);
    // Counts the dump even when the caller gives no sink. The bytes are those after JSON
    // unescaping, so "\/" counts as one. The handler keeps a reference to this wrapper, which must
    // therefore outlive the parse.
    RawDataSink counted = [&](const char* data, std::size_t size) {
        read.rawDataBytes += size;
        if (sink) sink(data, size);
    };
    LegacyFileHandler handler(stream, members, counted, read);
    rapidjson::Reader reader;
    const rapidjson::ParseResult parsed =
        reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
            stream, handler);
    if (!parsed.IsError()) return read;
    const bool shape = parsed.Code() == rapidjson::kParseErrorTermination && !handler.tooDeep;
    read.fault = !shape ? LegacyFileFault::Syntax : handler.tooLong ? LegacyFileFault::TooLong : LegacyFileFault::Shape;
    // For Shape and TooLong the handler has already set the reason. After a fault, `read.file` may
    // hold the members read before it.
    if (!shape) read.reason = handler.tooDeep ? "the file is nested too deeply" : utils::jsonParseFailure(parsed);
    return read;
}

struct LegacySystemDataHash::Engine {
    Poco::SHA2Engine sha{Poco::SHA2Engine::SHA_512};
};

// The message's bytes are those of its metaData, then the tag and length of its rawData, then the
// dump's text; the hash is that of the bytes followed by the integrity constant, as
// datastructures::generateHashFromString gives it.
LegacySystemDataHash::LegacySystemDataHash(const dt::SystemTransferDataLegacy& head, std::uint64_t rawDataBytes)
    : engine(std::make_unique<Engine>()) {
    dt::SystemTransferDataLegacy withoutDump = head;
    withoutDump.clear_rawdata();
    std::string bytes = withoutDump.SerializeAsString();
    // A proto3 string field without presence is left out when empty, so an empty dump adds neither
    // tag nor length.
    if (rawDataBytes > 0) {
        // The inner scope matters: the coded stream writes back its unused space when destroyed,
        // and only then does `bytes` have its true length. A dump of 300 bytes adds the tag and
        // the two length bytes AC 02.
        google::protobuf::io::StringOutputStream out(&bytes);
        google::protobuf::io::CodedOutputStream coded(&out);
        coded.WriteTag(google::protobuf::internal::WireFormatLite::MakeTag(
            dt::SystemTransferDataLegacy::kRawDataFieldNumber,
            google::protobuf::internal::WireFormatLite::WIRETYPE_LENGTH_DELIMITED));
        coded.WriteVarint64(rawDataBytes);
    }
    engine->sha.update(bytes);
}

// Defined here, where Engine is complete, as the unique_ptr's deleter requires.
LegacySystemDataHash::~LegacySystemDataHash() = default;

void LegacySystemDataHash::update(const char* data, std::size_t size) { engine->sha.update(data, size); }

// Call once, after the last piece: digest() finishes the computation and resets the engine. The
// result is compared as 128 lowercase hex digits.
bool LegacySystemDataHash::matches(const std::string& storedHash) {
    engine->sha.update(datastructures::integrityConstant());
    return datastructures::constantTimeEquals(Poco::DigestEngine::digestToHex(engine->sha.digest()), storedHash);
}

}  // namespace korvane::datatransfer
