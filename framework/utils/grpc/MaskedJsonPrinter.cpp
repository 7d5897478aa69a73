/*
 * Turns a message into readable JSON with its secret texts masked, by walking it through
 * reflection. The type is judged first; a printable one goes to a Walker, which takes each type's
 * field order, keys and secret marks from a plan and recurses through nested and packed messages,
 * appending to one buffer. Verdicts, plans, packed prototypes and the buffer are kept per thread,
 * so they need no lock. Anything that turns out unprintable during the walk clears one flag, and
 * the whole text is then given up, so a caller gets a complete text or none.
 */
#include "utils/grpc/MaskedJsonPrinter.h"

#include "datastructures/ProtoAny.h"
#include "utils/grpc/PayloadMasking.h"

#include <google/protobuf/any.pb.h>
#include <google/protobuf/stubs/strutil.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace korvane::utils::grpc {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

const std::string ANY_TYPE = "google.protobuf.Any";

// Compares the name and not the descriptor's address, so an Any from another descriptor pool is
// recognised too.
bool isAny(const Descriptor& type) { return type.full_name() == ANY_TYPE; }

// Searches the type and the types of its fields depth first for a shape the walker cannot write.
// visiting holds the types on the current path, which keeps a type that contains itself from
// recursing without end.
bool computePrintable(const Descriptor& type, std::vector<const Descriptor*>& visiting) {
    // Must come before the package test, because Any itself belongs to google.protobuf and would
    // be refused there.
    if (isAny(type)) return true;
    if (type.file()->package() == "google.protobuf") return false;  // other well-known types
    // This type is already being judged further up the path, so true adds nothing to the verdict.
    // If a Node has a child Node and a map, the child gives true here and the map still makes Node
    // unprintable.
    if (std::find(visiting.begin(), visiting.end(), &type) != visiting.end()) return true;
    visiting.push_back(&type);
    bool printable = true;
    for (int i = 0; i < type.field_count() && printable; ++i) {
        const FieldDescriptor& field = *type.field(i);
        if (field.is_map() || field.type() == FieldDescriptor::TYPE_GROUP) printable = false;
        else if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            printable = computePrintable(*field.message_type(), visiting);
    }
    visiting.pop_back();
    return printable;
}

// Code points that the library writes as \u escapes besides the ASCII controls.
bool escapedCodePoint(std::uint32_t cp) {
    return cp < 0x20 || cp == '<' || cp == '>' || (cp >= 0x7f && cp <= 0x9f) || cp == 0xad ||
           (cp >= 0x600 && cp <= 0x603) || cp == 0x6dd || cp == 0x70f || cp == 0x17b4 || cp == 0x17b5 ||
           (cp >= 0x200b && cp <= 0x200f) || (cp >= 0x2028 && cp <= 0x202e) || (cp >= 0x2060 && cp <= 0x2064) ||
           (cp >= 0x206a && cp <= 0x206f) || cp == 0xfeff || (cp >= 0xfff9 && cp <= 0xfffb) ||
           (cp >= 0x1d173 && cp <= 0x1d17a) || cp == 0xe0001 || (cp >= 0xe0020 && cp <= 0xe007f);
}

// Writes one 16-bit unit as four hex digits, highest first: 0x2028 gives 2, 0, 2, 8. A code point
// above 0xffff has to be split into two units by the caller.
void appendUnicodeEscape(std::string& out, std::uint32_t unit) {
    static const char* const HEX = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(unit >> shift) & 0xf];
}

// Decodes one UTF-8 sequence at text[i]; false for a broken one.
bool decodeUtf8(const std::string& text, std::size_t& i, std::uint32_t& cp) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // The high bits of the lead byte give the length, its low bits the start of the code point.
    // For E2 82 AC the lead leaves 2 and length 3; the next bytes add six bits each, giving 0x82
    // and then 0x20AC.
    const unsigned char lead = byte(i);
    int length = 0;
    if (lead < 0x80) { cp = lead; length = 1; }
    else if ((lead & 0xe0) == 0xc0) { cp = lead & 0x1f; length = 2; }
    else if ((lead & 0xf0) == 0xe0) { cp = lead & 0x0f; length = 3; }
    else if ((lead & 0xf8) == 0xf0) { cp = lead & 0x07; length = 4; }
    else return false;
    // Checked before the following bytes are read, so a sequence cut off at the end of the text is
    // refused and not read past.
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return false;
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    // Indexed by length, the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // which is below 0x80, and is refused as overlong; surrogate halves and values above 0x10ffff
    // are refused as well.
    static const std::uint32_t MINIMUM[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < MINIMUM[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    // i moves only on success; after a failure it still points to the lead byte.
    i += length;
    return true;
}

// The generated type named by a type URL, if it can be walked; looked up once per thread.
const Message* packedPrototype(const std::string& typeUrl) {
    thread_local std::unordered_map<std::string, const Message*> prototypes;
    const auto found = prototypes.find(typeUrl);
    if (found != prototypes.end()) return found->second;
    // An Any with nothing but the URL is enough for packedTypeName to work from.
    google::protobuf::Any named;
    named.set_type_url(typeUrl);
    const Message* prototype = nullptr;
    if (auto message = datastructures::newMessageByFullName(datastructures::packedTypeName(named))) {
        if (printableByWalker(*message->GetDescriptor()))
            prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(message->GetDescriptor());
    }
    // A null result is stored as well, so a type that cannot be walked is not looked up again on
    // this thread.
    return prototypes.emplace(typeUrl, prototype).first->second;
}

// What the walker needs to know of a field, worked out once so that the key text and the secret
// test are not repeated for each message.
struct FieldPlan {
    const FieldDescriptor* field;
    std::string key;   // "name": with its quotes
    bool secret;       // a text to mask
    bool whenPresent;  // a singular message: printed only when set
};

// The print order of a type, as the library orders it: declared fields first, in declaration
// order (primitives outside a oneof always, messages when present); then the set primitives of
// oneofs (optional fields among them), in field-number order.
struct TypePlan {
    std::vector<FieldPlan> declared;
    std::vector<FieldPlan> late;
};

// Splits the fields into the two lists that writeFields prints one after the other. A message
// inside a oneof stays among the declared ones and is covered by whenPresent.
TypePlan buildPlan(const Descriptor& type) {
    TypePlan plan;
    for (int i = 0; i < type.field_count(); ++i) {
        const FieldDescriptor& field = *type.field(i);
        const bool primitive = field.cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE;
        FieldPlan entry{&field, "\"" + field.name() + "\": ", isSecretField(field), !primitive && !field.is_repeated()};
        if (primitive && field.containing_oneof()) plan.late.push_back(entry);
        else plan.declared.push_back(entry);
    }
    // The list was gathered in declaration order, which may differ from the order of the numbers:
    // fields declared with numbers 7 and 3 are printed as 3, then 7.
    std::sort(plan.late.begin(), plan.late.end(),
              [](const FieldPlan& a, const FieldPlan& b) { return a.field->number() < b.field->number(); });
    return plan;
}

// Plans of generated types are kept per thread; others are built for each message.
const TypePlan* cachedPlan(const Descriptor& type) {
    // A type from another pool can be destroyed and its address used again for a different type,
    // so its pointer must not become a key of a lasting map.
    if (!fromGeneratedPool(type)) return nullptr;
    thread_local std::unordered_map<const Descriptor*, TypePlan> plans;
    const auto found = plans.find(&type);
    if (found != plans.end()) return &found->second;
    // The returned pointer stays valid while nested messages add further plans, because an
    // unordered_map does not move its elements when it grows. writeFields relies on this, as it
    // holds a plan while it recurses.
    return &plans.emplace(&type, buildPlan(type)).first->second;
}

// Writes into a buffer of the calling thread that keeps its capacity between messages.
class Walker {
public:
    Walker(std::string& buffer, int maxRepeated) : out(buffer), maxRepeated(maxRepeated) { out.clear(); }

    // When this gives false the buffer holds a text broken off somewhere, which must not be used.
    bool print(const Message& message) {
        writeMessage(message, 0);
        out += '\n';
        return ok;
    }

private:
    // Starts a new line and indents it. A level is the depth of the line being written: the
    // contents of an object are one deeper than its closing brace.
    void indent(int level) {
        out += '\n';
        out.append(static_cast<std::size_t>(level), ' ');
    }

    // Plain ASCII runs are copied in one piece; everything else is decoded and escaped as the
    // library escapes it.
    void writeString(const std::string& text) {
        out += '"';
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t run = i;
            while (run < text.size() && plainAscii(static_cast<unsigned char>(text[run]))) ++run;
            out.append(text, i, run - i);
            i = run;
            // writeSpecial moves i past the character it writes, which is what lets the loop
            // advance when the plain run is empty.
            if (i < text.size() && !writeSpecial(text, i)) {
                ok = false;
                return;
            }
        }
        out += '"';
    }

    static bool plainAscii(unsigned char c) {
        return c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '<' && c != '>';
    }

    // Writes the character at text[i] that is not plain ASCII and moves past it.
    bool writeSpecial(const std::string& text, std::size_t& i) {
        // decodeUtf8 moves i, so the start is kept for copying the whole sequence unchanged
        // further down.
        const std::size_t start = i;
        std::uint32_t cp = 0;
        if (!decodeUtf8(text, i, cp)) return false;
        switch (cp) {
            case '"': out += "\\\""; return true;
            case '\\': out += "\\\\"; return true;
            case '\b': out += "\\b"; return true;
            case '\f': out += "\\f"; return true;
            case '\n': out += "\\n"; return true;
            case '\r': out += "\\r"; return true;
            case '\t': out += "\\t"; return true;
            default: break;
        }
        if (!escapedCodePoint(cp)) {
            // For example C3 A9 is U+00E9, which needs no escape, so both bytes are copied as they
            // are.
            out.append(text, start, i - start);
        } else if (cp < 0x10000) {
            appendUnicodeEscape(out, cp);
        } else {
            // JSON escapes hold 16 bits, so larger code points become a surrogate pair. For
            // 0x1d173 the remainder 0xd173 splits into 0x34 and 0x173, giving d834 and dd73.
            appendUnicodeEscape(out, 0xd800 + ((cp - 0x10000) >> 10));
            appendUnicodeEscape(out, 0xdc00 + ((cp - 0x10000) & 0x3ff));
        }
        return true;
    }

    // JSON has no number for NaN or the infinities, so they are written as quoted words. The
    // format function sets the digits for float and double separately.
    template <typename T>
    void writeFloating(T value, std::string (*format)(T)) {
        if (std::isnan(value)) out += "\"NaN\"";
        else if (std::isinf(value)) out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        else out += format(value);
    }

    // A number without a name in this build's enumeration, perhaps from a newer sender, is printed
    // as a bare number.
    void writeEnum(const FieldDescriptor& field, int number) {
        const auto* value = field.enum_type()->FindValueByNumber(number);
        if (value) writeString(value->name());
        else out += std::to_string(number);
    }

    // One value of a field; index < 0 for a singular field.
    void writeValue(const Message& message, const Reflection& r, const FieldPlan& plan, int index, int level) {
        const FieldDescriptor& field = *plan.field;
        const bool rep = index >= 0;
        switch (field.cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                out += std::to_string(rep ? r.GetRepeatedInt32(message, &field, index) : r.GetInt32(message, &field));
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                out += std::to_string(rep ? r.GetRepeatedUInt32(message, &field, index) : r.GetUInt32(message, &field));
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                // 64-bit integers are quoted, as in protobuf's JSON mapping, since readers that
                // keep numbers as doubles lose digits above 2^53.
                out += '"' + std::to_string(rep ? r.GetRepeatedInt64(message, &field, index) : r.GetInt64(message, &field)) + '"';
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                out += '"' + std::to_string(rep ? r.GetRepeatedUInt64(message, &field, index) : r.GetUInt64(message, &field)) + '"';
                break;
            case FieldDescriptor::CPPTYPE_DOUBLE:
                writeFloating<double>(rep ? r.GetRepeatedDouble(message, &field, index) : r.GetDouble(message, &field),
                                      &google::protobuf::SimpleDtoa);
                break;
            case FieldDescriptor::CPPTYPE_FLOAT:
                writeFloating<float>(rep ? r.GetRepeatedFloat(message, &field, index) : r.GetFloat(message, &field),
                                     &google::protobuf::SimpleFtoa);
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                out += (rep ? r.GetRepeatedBool(message, &field, index) : r.GetBool(message, &field)) ? "true" : "false";
                break;
            case FieldDescriptor::CPPTYPE_ENUM:
                writeEnum(field, rep ? r.GetRepeatedEnumValue(message, &field, index) : r.GetEnumValue(message, &field));
                break;
            case FieldDescriptor::CPPTYPE_STRING: {
                // The reference may point into the message or into scratch, so scratch has to live
                // as long as value.
                std::string scratch;
                const std::string& value = rep ? r.GetRepeatedStringReference(message, &field, index, &scratch)
                                               : r.GetStringReference(message, &field, &scratch);
                if (field.type() == FieldDescriptor::TYPE_BYTES) {
                    std::string encoded;
                    google::protobuf::Base64Escape(value, &encoded);
                    writeString(encoded);
                } else if (!value.empty() && plan.secret) {
                    writeString(MASKED_VALUE);
                } else {
                    writeString(value);
                }
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                writeMessage(rep ? r.GetRepeatedMessage(message, &field, index) : r.GetMessage(message, &field), level);
                break;
        }
    }

    // first is shared by all fields of one object: it is cleared by the first key, and each later
    // key then puts its comma in front.
    void writeKey(const FieldPlan& plan, bool& first, int level) {
        if (!first) out += ',';
        first = false;
        indent(level);
        out += plan.key;
    }

    void writeField(const Message& message, const Reflection& r, const FieldPlan& plan, bool& first, int level) {
        const FieldDescriptor& field = *plan.field;
        writeKey(plan, first, level);
        if (!field.is_repeated()) {
            writeValue(message, r, plan, -1, level);
            return;
        }
        const int size = r.FieldSize(message, &field);
        if (size == 0) {
            out += "[]";
            return;
        }
        out += '[';
        // With maxRepeated 2 and 5 entries, two are shown and the text "... 5 entries in all, the
        // first 2 shown" follows as a third element. With 0 only that text is written, and a
        // negative limit shows everything.
        const int shown = maxRepeated >= 0 && size > maxRepeated ? maxRepeated : size;
        for (int i = 0; i < shown; ++i) {
            if (i > 0) out += ',';
            indent(level + 1);
            writeValue(message, r, plan, i, level + 1);
        }
        if (shown < size) {
            if (shown > 0) out += ',';
            indent(level + 1);
            writeString("... " + std::to_string(size) + " entries in all, the first " + std::to_string(shown) + " shown");
        }
        indent(level);
        out += ']';
    }

    // first is true for a fresh object and false when "@type" has been written already, so that
    // the first field then gets its comma.
    void writeFields(const Message& message, int level, bool first) {
        const Reflection& r = *message.GetReflection();
        const TypePlan* cached = cachedPlan(*message.GetDescriptor());
        // A plan that may not be cached lives in this local for the length of the call; otherwise
        // it stays empty and plan refers to the cached one.
        const TypePlan built = cached ? TypePlan{} : buildPlan(*message.GetDescriptor());
        const TypePlan& plan = cached ? *cached : built;
        for (const FieldPlan& field : plan.declared) {
            if (!ok) return;
            if (field.whenPresent && !r.HasField(message, field.field)) continue;
            writeField(message, r, field, first, level);
        }
        for (const FieldPlan& field : plan.late)
            if (r.HasField(message, field.field)) writeField(message, r, field, first, level);
        // With no field written, first is still true and the braces close on the same line as {}.
        if (!first) indent(level - 1);
    }

    void writeMessage(const Message& message, int level) {
        // After a failure deeper down, the remaining messages are skipped, as the text will be
        // dropped anyway.
        if (!ok) return;
        out += '{';
        if (isAny(*message.GetDescriptor())) writeAnyBody(message, level + 1);
        else writeFields(message, level + 1, true);
        out += '}';
    }

    // Writes the type URL and the packed message's fields side by side in one object. The fields
    // go through writeFields with the plan of the packed type, so secret texts inside an Any are
    // masked too.
    void writeAnyBody(const Message& any, int level) {
        const Reflection& r = *any.GetReflection();
        const FieldDescriptor* typeUrl = any.GetDescriptor()->FindFieldByNumber(1);
        const FieldDescriptor* value = any.GetDescriptor()->FindFieldByNumber(2);
        std::string urlScratch, valueScratch;
        const std::string& url = r.GetStringReference(any, typeUrl, &urlScratch);
        const std::string& bytes = r.GetStringReference(any, value, &valueScratch);
        if (url.empty() && bytes.empty()) return;  // an empty Any prints as {}
        const Message* prototype = packedPrototype(url);
        // The prototype is shared and must stay unchanged, so the bytes are parsed into a new
        // instance owned here.
        std::unique_ptr<Message> inner(prototype ? prototype->New() : nullptr);
        // An unknown type or bytes that do not parse end the whole print, not just this Any.
        if (!inner || !inner->ParseFromString(bytes)) {
            ok = false;
            return;
        }
        indent(level);
        out += "\"@type\": ";
        writeString(url);
        // The library prints the packed message's defaults only when it holds something.
        if (bytes.empty()) {
            indent(level - 1);
            return;
        }
        writeFields(*inner, level, false);
    }

    std::string& out;
    const int maxRepeated;
    bool ok = true;
};

}  // namespace

bool printableByWalker(const Descriptor& type) {
    thread_local std::unordered_map<const Descriptor*, bool> known;
    return typePropertyOf(type, known, computePrintable);
}

// The result is a copy, so the thread's buffer stays for the next message. The Walker writes
// straight into that buffer, so this function must not be entered again on the same thread during
// a walk.
std::optional<std::string> printMaskedReadableJson(const Message& message, int maxRepeated) {
    if (!printableByWalker(*message.GetDescriptor())) return std::nullopt;
    thread_local std::string buffer;
    Walker walker(buffer, maxRepeated);
    if (!walker.print(message)) return std::nullopt;
    return buffer;
}

}  // namespace korvane::utils::grpc
