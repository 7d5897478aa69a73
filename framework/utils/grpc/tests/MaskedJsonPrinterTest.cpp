// The log printer must write exactly what the library's readable form writes for the masked
// message, so each case is compared with the library's own output.
#include "utils/grpc/MaskedJsonPrinter.h"
#include "utils/grpc/PayloadMasking.h"

#include "datastructures/ProtoAny.h"
#include "datastructures/ProtoJson.h"

#include "korvane_core_system_ns_message.pb.h"
#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_system_service.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/timestamp.pb.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvane::utils::grpc;
using korvane::datastructures::packAny;
namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;
namespace at = proto::korvane::ds::audittrail;

namespace {

// maskSecrets() changes its argument, so it works on a copy and the caller's message can be
// printed again. New() creates the copy with the message's own runtime type, which also covers
// types built at run time. A failed conversion becomes "<failed>", so it shows up as a difference
// in text.
std::string libraryForm(const google::protobuf::Message& message) {
    std::unique_ptr<google::protobuf::Message> masked(message.New());
    masked->CopyFrom(message);
    maskSecrets(*masked);
    return korvane::datastructures::messageToJson(*masked, korvane::datastructures::JsonForm::Readable).value_or("<failed>");
}

// Reports only where the two texts part, so that long texts do not flood the output.
void expectLibraryForm(const google::protobuf::Message& message) {
    const auto printed = printMaskedReadableJson(message);
    // An ASSERT leaves only this helper, not the test that called it, so the remaining comparisons
    // of that test still run. It is needed before printed is dereferenced below.
    ASSERT_TRUE(printed) << message.GetDescriptor()->full_name();
    const std::string expected = libraryForm(message);
    if (*printed == expected) return;
    // Ends as the index of the first differing character, or as the length of the shorter text
    // when that is the beginning of the longer one.
    std::size_t at = 0;
    while (at < printed->size() && at < expected.size() && (*printed)[at] == expected[at]) ++at;
    // Shows 60 characters starting 20 before the difference: 80 to 139 for at = 100, and 0 to 59
    // for at = 5. The condition keeps the unsigned at - 20 from wrapping round to a huge number.
    ADD_FAILURE() << message.GetDescriptor()->full_name() << " differs at " << at << ": printed ["
                  << printed->substr(at > 20 ? at - 20 : 0, 60) << "] library ["
                  << expected.substr(at > 20 ? at - 20 : 0, 60) << "]";
}

}  // namespace

TEST(MaskedJsonPrinter, MatchesTheLibraryOnPlatformMessages) {
    // A message with no field set shows which defaults the readable form writes out.
    expectLibraryForm(common::UniqueID());

    proto::korvane::ds::status::RequestStatus status;
    status.mutable_error()->set_code(502);
    status.mutable_error()->set_text("Db: Connection Error. ");
    status.mutable_error()->set_error_source("dblayer");
    status.mutable_error()->set_enum_code(proto::korvane::ds::status::kDbConnectionError);
    status.mutable_error()->set_debuginfo("");
    expectLibraryForm(status);

    common::CmdExeStatus record;
    record.set_id("GET_SERIAL_NUMBER");
    record.set_cmd_execution_status("ERROR");
    record.set_debug_info("systemd-run failed");
    // async takes a copy of record before record itself gets its packed result. The nesting
    // therefore ends after one round: record, packed async, and in it the earlier record without a
    // result.
    common::CmdAsyncStatus async;
    async.set_async_process_status("active");
    *async.mutable_cmd_status() = record;
    *record.mutable_result_any() = packAny(async);
    expectLibraryForm(record);

    proto::korvane::ds::appsettings::NetworkSettings network;
    network.mutable_header()->set_name("NetworkSettings");
    network.mutable_header()->set_version("3");
    network.set_dhcp_status(true);
    network.set_dns("8.8.8.8");
    expectLibraryForm(network);
    // The same settings are printed once as the outermost message and once inside another, so
    // indentation is compared at both depths.
    proto::korvane::ds::appsettings::NetworkSettingsResponse networkResponse;
    *networkResponse.mutable_network_settings() = network;
    expectLibraryForm(networkResponse);

    um::ExtendedStatus undeclared;
    // A proto3 enum field keeps a number that has no declared name, and JSON then writes the
    // number in place of a name.
    undeclared.set_status(static_cast<um::StatusCode>(9));
    expectLibraryForm(undeclared);
    expectLibraryForm(common::TrmBULPSetTimerValues());
    proto::korvane::ds::systemservice::SystemEventNotification event;
    // JSON writes 64-bit integers as quoted strings, here with a sign and more digits than 32 bits
    // can hold.
    event.set_ts(-1234567890123LL);
    expectLibraryForm(event);
}

TEST(MaskedJsonPrinter, MatchesTheLibraryOnListsAnyAndEmptyParts) {
    at::AuditTrailListResponse report;
    expectLibraryForm(report);  // empty list
    report.add_audittrail();    // an empty element
    report.mutable_csv_export();
    expectLibraryForm(report);
    // Adds three entries behind the empty one. The middle entry packs another type than its
    // neighbours, so the printer has to look up the type for each element, and entry 0 packs a
    // message whose status is the empty string.
    for (int i = 0; i < 3; ++i) {
        auto* entry = report.add_audittrail();
        entry->set_log_id(std::to_string(i));
        entry->set_event(i == 1 ? at::kDateTimeValueUpdated : at::kUserLogin);
        if (i == 1) {
            at::AuditTrailDateTimeUpdated changed;
            changed.mutable_datetimesettingsuuidpair();
            *entry->mutable_description() = packAny(changed);
        } else {
            at::AuditTrailStatusMessage message;
            message.set_status(i == 0 ? "" : "5");
            *entry->mutable_description() = packAny(message);
        }
        auto* detail = entry->mutable_detailslist()->add_detailskeyvaluelist();
        detail->set_key("Status");
        detail->set_value("successful");
    }
    expectLibraryForm(report);

    // The policy is compared in three states: no packed message, a packed message without fields
    // set, and one with fields. The first two differ only in whether the type is given.
    um::Policy policy;
    expectLibraryForm(policy);
    *policy.mutable_policy() = packAny(common::UniqueID());  // packed message without content
    expectLibraryForm(policy);
    um::LocalPasswordRulesPolicy rules;
    rules.set_min_length(6);
    rules.set_password_validity("90 days");
    *policy.mutable_policy() = packAny(rules);
    expectLibraryForm(policy);

    common::UniqueIDList ids;
    expectLibraryForm(ids);
    ids.add_uuids("a");
    ids.add_uuids("b");
    expectLibraryForm(ids);
}

TEST(MaskedJsonPrinter, MasksAsTheCopyingPathDoes) {
    um::User user;
    user.mutable_header()->set_name("anna");
    user.set_password_plantext("pw");
    user.set_password_hash("hash");
    // A secret field set to the empty string: both paths must treat it alike, whether or not they
    // put a mask there.
    user.set_password_salt("");
    common::GenericResponse response;
    response.mutable_status()->set_successfull(true);
    *response.mutable_data() = packAny(user);
    expectLibraryForm(response);
    // The comparison above would also hold if both paths left the hash readable, so its absence is
    // checked separately. The quotes in the search text limit it to the value: a field name ending
    // in "hash" has no quote directly before that word.
    EXPECT_EQ(printMaskedReadableJson(response)->find("\"hash\""), std::string::npos);

    proto::korvane::system::ns::ListReply shares;
    // The password lies three messages deep inside a repeated field, so masking has to go through
    // list elements as well as single submessages. The user name next to it must come out as in
    // the library's form.
    auto* credential = shares.add_netowrkstorageinfo()->mutable_config()->mutable_credential();
    credential->set_username("LAB/anna");
    credential->set_password("pw");
    expectLibraryForm(shares);
}

TEST(MaskedJsonPrinter, EscapesTextAsTheLibraryDoes) {
    std::string text;
    // Encodes one code point as UTF-8, in one to four bytes depending on its size. For 0x20ac the
    // third branch gives 0xe0 | 0x2 = 0xe2, then 0x80 | 0x02 = 0x82 and 0x80 | 0x2c = 0xac.
    const auto append = [&text](std::uint32_t cp) {
        if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xc0 | (cp >> 6));
            text += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            text += static_cast<char>(0xe0 | (cp >> 12));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            text += static_cast<char>(0xf0 | (cp >> 18));
            text += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (cp & 0x3f));
        }
    };
    // Starts at 1 and leaves out 0xd800 to 0xdfff, the surrogates, which have no valid UTF-8 form
    // and would make the whole text invalid. The string grows to roughly 700 KB, so escapes that
    // fall on a boundary of some internal buffer are likely to be met too.
    for (std::uint32_t cp = 1; cp < 0x30000; ++cp)
        if (cp < 0xd800 || cp > 0xdfff) append(cp);
    for (std::uint32_t cp = 0xe0000; cp < 0xe0100; ++cp) append(cp);
    // The highest code point there is, the upper end of the four-byte form.
    append(0x10ffff);
    common::FilePath path;
    path.set_path(text);
    expectLibraryForm(path);
}

TEST(MaskedJsonPrinter, MatchesTheLibraryOnScalarKinds) {
    // A message of every scalar kind, built at run time.
    google::protobuf::FileDescriptorProto file;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(R"(
        name: "printer_scalars.proto" package: "printertest" syntax: "proto3"
        message_type {
          name: "Scalars"
          field { name: "d" number: 1 type: TYPE_DOUBLE label: LABEL_OPTIONAL }
          field { name: "f" number: 2 type: TYPE_FLOAT label: LABEL_OPTIONAL }
          field { name: "i64" number: 3 type: TYPE_INT64 label: LABEL_OPTIONAL }
          field { name: "u64" number: 4 type: TYPE_UINT64 label: LABEL_OPTIONAL }
          field { name: "s32" number: 5 type: TYPE_SINT32 label: LABEL_OPTIONAL }
          field { name: "fx32" number: 6 type: TYPE_FIXED32 label: LABEL_OPTIONAL }
          field { name: "raw" number: 7 type: TYPE_BYTES label: LABEL_OPTIONAL }
          field { name: "ds" number: 8 type: TYPE_DOUBLE label: LABEL_REPEATED }
          field { name: "bs" number: 9 type: TYPE_BOOL label: LABEL_REPEATED }
          field { name: "choice_text" number: 10 type: TYPE_STRING label: LABEL_OPTIONAL oneof_index: 0 }
          field { name: "choice_number" number: 11 type: TYPE_INT32 label: LABEL_OPTIONAL oneof_index: 0 }
          oneof_decl { name: "choice" }
        })",
                                                              &file));
    // A pool of its own keeps the type apart from the compiled-in ones. The order of pool, factory
    // and message matters: locals are destroyed in reverse, and the message must go before the
    // factory that owns its prototype, and the factory before the pool that owns the descriptors.
    google::protobuf::DescriptorPool pool;
    const auto* fileDescriptor = pool.BuildFile(file);
    ASSERT_TRUE(fileDescriptor);
    const auto* type = fileDescriptor->FindMessageTypeByName("Scalars");
    google::protobuf::DynamicMessageFactory factory(&pool);
    std::unique_ptr<google::protobuf::Message> message(factory.GetPrototype(type)->New());
    // With nothing set, this compares the defaults of the scalar kinds, the empty lists and a
    // oneof without a choice.
    expectLibraryForm(*message);

    const auto* r = message->GetReflection();
    // 0.1 has no exact binary form, so the number of digits printed must agree with the library's.
    r->SetDouble(message.get(), type->FindFieldByName("d"), 0.1);
    r->SetFloat(message.get(), type->FindFieldByName("f"), 25.5f);
    r->SetInt64(message.get(), type->FindFieldByName("i64"), std::numeric_limits<std::int64_t>::min());
    r->SetUInt64(message.get(), type->FindFieldByName("u64"), std::numeric_limits<std::uint64_t>::max());
    r->SetInt32(message.get(), type->FindFieldByName("s32"), -7);
    // Above the signed 32-bit maximum of 2147483647, so a printer reading the field as signed
    // would show a negative number.
    r->SetUInt32(message.get(), type->FindFieldByName("fx32"), 4000000000u);
    // The length 6 is given because the first byte is zero and would otherwise end the string at
    // once. The space ends the escape before it; without it, the letters a and b would be read as
    // further hex digits.
    r->SetString(message.get(), type->FindFieldByName("raw"), std::string("\x00\xff\x10 ab", 6));
    // Covers very large and very small exponents, a negative zero and a whole number, and the
    // values for which JSON has no number: NaN and infinity are written as strings.
    for (double value : {1e300, -2.5e-300, std::nan(""), std::numeric_limits<double>::infinity(), -0.0, 3.0})
        r->AddDouble(message.get(), type->FindFieldByName("ds"), value);
    r->AddBool(message.get(), type->FindFieldByName("bs"), true);
    // A member of a oneof knows whether it was set, so this 0 counts as a chosen value and not as
    // an absent field.
    r->SetInt32(message.get(), type->FindFieldByName("choice_number"), 0);
    expectLibraryForm(*message);
}

TEST(MaskedJsonPrinter, LeavesOtherShapesToTheLibrary) {
    // Timestamp has a JSON form of its own, a single string, which walking over its fields would
    // not produce.
    EXPECT_FALSE(printableByWalker(*google::protobuf::Timestamp::descriptor()));
    // The descriptor alone is accepted although data can pack any type. What is packed is known
    // only from the message, so the checks below need printMaskedReadableJson() itself to decline.
    EXPECT_TRUE(printableByWalker(*common::GenericRequest::descriptor()));
    common::GenericRequest request;
    *request.mutable_data() = packAny(google::protobuf::Timestamp());
    EXPECT_FALSE(printMaskedReadableJson(request));  // a well-known type packed inside
    // For a type name that cannot be found there is no descriptor, and so no fields to walk over.
    google::protobuf::Any unknown;
    unknown.set_type_url("type.googleapis.com/proto.korvane.ds.nothing.Here");
    *request.mutable_data() = unknown;
    EXPECT_FALSE(printMaskedReadableJson(request));

    common::FilePath broken;  // text that is not UTF-8: the library decides what is printed
    // 0xc3 opens a two-byte sequence, but 0x28 is not in the range 0x80 to 0xbf that must follow.
    // The length 14 is the 12 characters of the path plus these two bytes.
    broken.set_path(std::string("/media/usb0/\xc3\x28", 14));
    EXPECT_FALSE(printMaskedReadableJson(broken));
}

TEST(MaskedJsonPrinter, SummarisesLongRepeatedFieldsWhenAsked) {
    common::UniqueIDListResponse list;
    for (int i = 0; i < 1000; ++i) list.add_uuids("id-" + std::to_string(i));
    const auto summarised = printMaskedReadableJson(list, 3);
    ASSERT_TRUE(summarised);
    // With a limit of 3, the entries id-0 to id-2 remain and one text entry stands for the rest.
    // The closing quote in the search keeps "id-2" from matching id-20 or id-200.
    EXPECT_NE(summarised->find("\"id-2\""), std::string::npos);
    EXPECT_EQ(summarised->find("\"id-3\""), std::string::npos);
    EXPECT_NE(summarised->find("\"... 1000 entries in all, the first 3 shown\""), std::string::npos) << *summarised;
    // A thousand ids would take several thousand characters, so this bound shows that the rest was
    // really left out.
    EXPECT_LT(summarised->size(), 300u);

    // At or under the limit, and without one, the text is the library's.
    common::UniqueIDListResponse few;
    // Exactly as many entries as the limit: 3 of 3 are still printed in full, without the
    // summarising entry.
    for (int i = 0; i < 3; ++i) few.add_uuids("id-" + std::to_string(i));
    EXPECT_EQ(*printMaskedReadableJson(few, 3), libraryForm(few));
    EXPECT_EQ(*printMaskedReadableJson(list), libraryForm(list));
}
