/*
 * Turns method-setting payloads into GenericMethod messages and back, and builds the predefined
 * data logger record. Parsing comes first: normalizeMethodSettingPayload rewrites a payload when
 * parseGenericMethod recognises it and it carries no kind, taking the kind from resolveMethodKind
 * and printing with genericMethodNormalJson. The data logger takes the other route, being built
 * field by field, printed compactly and wrapped in a setting with a fixed header. The functions
 * share no mutable state, so they can be called in any order.
 */
#include "helpers/GenericMethods.h"

#include "constants/PredefinedRecords.h"
#include "utils/ProtoJsonReader.h"

#include <google/protobuf/util/json_util.h>

namespace korvane::tessaro {

namespace {

namespace mm = proto::korvane::ds::tessaro::methodsetting::methodModules;
namespace ms = proto::korvane::ds::tessaro::methodsetting;

// Gives the text only when protobuf reports success; whatever was written to it before a failure
// is dropped.
std::optional<std::string> printed(const google::protobuf::Message& message,
                                   const google::protobuf::util::JsonPrintOptions& options)
{
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(message, &text, options).ok()) {
        return std::nullopt;
    }
    return text;
}

// Fills the header of the stored setting, which carries the ids, version and timestamps. The
// header inside the generic method itself gets just a name, in dataLoggerGenericMethod.
void fillPredefinedHeader(proto::korvane::ds::common::VersionHeader& header)
{
    using namespace korvane::constants;
    header.set_itemuuid(METHOD_DATA_LOGGER_ID);
    header.set_itemversionuuid(METHOD_DATA_LOGGER_VERSION_ID);
    header.set_name(METHOD_DATA_LOGGER_NAME);
    header.set_version(PREDEFINED_RECORD_VERSION);
    header.set_createdbyuseruuid(PREDEFINED_RECORD_CREATOR_ID);
    header.set_editedbyuseruuid(PREDEFINED_RECORD_CREATOR_ID);
    header.set_createdatts(PREDEFINED_RECORD_TIMESTAMP);
    header.set_editedatts(PREDEFINED_RECORD_TIMESTAMP);
}

} // namespace

std::optional<GenericMethod> parseGenericMethod(const std::string& payload)
{
    if (payload.empty()) {
        return std::nullopt;
    }
    GenericMethod method;
    if (!utils::readProtoJson(payload, method, utils::UnknownFields::Ignore)) {
        return std::nullopt;
    }
    // With unknown keys ignored, JSON of another kind such as {"foo":1} can still parse, into a
    // message with nothing set. Asking for a module or a product type keeps such payloads from
    // being taken for generic methods and rewritten.
    if (method.methodmodules_size() == 0 && method.producttype().empty()) {
        return std::nullopt;
    }
    return method;
}

MethodKind resolveMethodKind(const GenericMethod& method)
{
    // An explicit kind wins over the name: a method named OUR_SOUR that already says measurement
    // logger stays a measurement logger.
    if (method.method_kind() != proto::korvane::ds::method::METHOD_KIND_UNSPECIFIED) {
        return method.method_kind();
    }
    if (method.header().name() == "OUR_SOUR") {
        return proto::korvane::ds::method::METHOD_KIND_OUR_SOUR;
    }
    return proto::korvane::ds::method::METHOD_KIND_MEASUREMENT_LOGGER;
}

std::optional<std::string> genericMethodNormalJson(const GenericMethod& method)
{
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    // Fields holding zero, false or empty text appear in the output too, so the normal form shows
    // them where the compact form leaves them out.
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    return printed(method, options);
}

std::optional<std::string> genericMethodCompactJson(const GenericMethod& method)
{
    return printed(method, google::protobuf::util::JsonPrintOptions());
}

std::string normalizeMethodSettingPayload(const std::string& payload)
{
    auto method = parseGenericMethod(payload);
    // The test for a missing method must come first, as the second half dereferences it. A kind
    // that is already set ends the work here, so normalizing a result again changes nothing.
    if (!method || method->method_kind() != proto::korvane::ds::method::METHOD_KIND_UNSPECIFIED) {
        return payload;
    }
    // Printing starts from the parsed message, so key order and spacing follow protobuf, and keys
    // ignored while parsing do not reappear.
    method->set_method_kind(resolveMethodKind(*method));
    // A method that cannot be printed is kept as it came.
    return genericMethodNormalJson(*method).value_or(payload);
}

GenericMethod dataLoggerGenericMethod()
{
    GenericMethod method;
    method.mutable_header()->set_name(korvane::constants::METHOD_DATA_LOGGER_NAME);
    method.set_producttype("tessaro");
    method.set_predefined(true);
    // With the kind set here, normalizeMethodSettingPayload returns the compact payload of this
    // method unchanged instead of expanding it to the normal form.
    method.set_method_kind(proto::korvane::ds::method::METHOD_KIND_MEASUREMENT_LOGGER);

    ms::GenericMethodModule& general = *method.add_methodmodules();
    general.set_name("General Settings");
    general.set_executionorder(0);
    general.set_methodmoduletype("general-settings");
    mm::GeneralSettings& generalSettings = *general.mutable_tessaro()->mutable_general();
    generalSettings.set_methodname(korvane::constants::METHOD_DATA_LOGGER_NAME);
    generalSettings.set_sampleidmode(mm::GeneralSettings::kSampleIdManually);
    generalSettings.set_sampleidvalue("Sample");

    ms::GenericMethodModule& measurement = *method.add_methodmodules();
    measurement.set_name("Measurement");
    measurement.set_executionorder(1);
    measurement.set_methodmoduletype("measurement");
    mm::MeasurementSettings& measurementSettings = *measurement.mutable_tessaro()->mutable_measurement();
    measurementSettings.set_mode(mm::MeasurementSettings::kContinuous);
    mm::MeasurementSettings::MeasuredValue& value = *measurementSettings.add_measuredvalues();
    value.set_channel("CHANNEL_1_VEX");
    value.set_measuredvaluetype(mm::MeasurementSettings::kPh);
    value.set_measurementmodeid("pH");
    value.set_measuringspeed(mm::MeasurementSettings::kNormal);
    value.set_fixedwaitingtimesec(5);
    value.set_individualminwaitingtimesec(10);
    value.set_individualmaxwaitingtimesec(2);
    value.set_individualmeasuringtimesec(2);
    value.set_individualdriftmvpermin(30);
    value.set_dampinglevel(mm::MeasurementSettings::kNone);
    value.set_unit(mm::MeasurementSettings::kSeconds);
    // In seconds, a total of 10 with an interval of 2 matches the 5 measuring points set below;
    // change the three together.
    value.set_totaltime(10);
    value.set_measuringinterval(2);
    value.set_measuringpoints(5);
    value.set_submode(mm::MeasurementSettings::kSubModeNone);
    return method;
}

MethodSetting dataLoggerMethodSetting()
{
    MethodSetting setting;
    fillPredefinedHeader(*setting.mutable_header());
    setting.set_methodsetting(genericMethodCompactJson(dataLoggerGenericMethod()).value_or(std::string()));
    setting.set_predefined(true);
    setting.set_active(true);
    return setting;
}

} // namespace korvane::tessaro
