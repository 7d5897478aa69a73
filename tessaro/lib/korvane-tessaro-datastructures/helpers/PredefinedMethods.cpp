/*
 * Builds the list of predefined methods once and hands out copies of it. The records share
 * version, creator and timestamp constants and differ in name, identifiers, active flag and
 * payload. The OUR/SOUR settings are a typed message whose JSON text becomes the payload of its
 * record, while the data logger record arrives complete from the generic method helper.
 */
#include "helpers/PredefinedMethods.h"

#include "helpers/GenericMethods.h"

#include "constants/PredefinedRecords.h"

#include <google/protobuf/util/json_util.h>

namespace korvane::tessaro {

namespace {

namespace pb = proto::korvane::ds::methodsetting;

pb::MethodSetting predefinedMethod(const std::string& name, const std::string& itemId,
                                   const std::string& versionId, bool active, const std::string& payload)
{
    using namespace korvane::constants;
    pb::MethodSetting setting;
    auto& header = *setting.mutable_header();
    header.set_name(name);
    header.set_itemuuid(itemId);
    header.set_itemversionuuid(versionId);
    header.set_version(PREDEFINED_RECORD_VERSION);
    header.set_createdbyuseruuid(PREDEFINED_RECORD_CREATOR_ID);
    header.set_editedbyuseruuid(PREDEFINED_RECORD_CREATOR_ID);
    header.set_createdatts(PREDEFINED_RECORD_TIMESTAMP);
    header.set_editedatts(PREDEFINED_RECORD_TIMESTAMP);
    setting.set_predefined(true);
    setting.set_active(active);
    setting.set_methodsetting(payload);
    return setting;
}

std::vector<pb::MethodSetting> buildPredefinedMethods()
{
    using namespace korvane::constants;
    std::string ridUrid;
    // Default print options: compact, lowerCamelCase names, defaults left out.
    google::protobuf::util::MessageToJsonString(defaultRidUridMethodSetting(), &ridUrid);
    // The empty braces give an empty payload text, so the first two methods carry no settings.
    // Inserting a record shifts the index of those after it, such as OUR_SOUR at 2.
    return {
        predefinedMethod("Free_Measurement", METHOD_FREE_MEASUREMENT_ID, METHOD_FREE_MEASUREMENT_VERSION_ID, false, {}),
        predefinedMethod("LYR_Check", METHOD_LYR_CHECK_ID, METHOD_LYR_CHECK_VERSION_ID, false, {}),
        predefinedMethod("OUR_SOUR", METHOD_OUR_SOUR_ID, METHOD_OUR_SOUR_VERSION_ID, true, ridUrid),
        dataLoggerMethodSetting(),
    };
}

} // namespace

pb::RidUridMethodSetting defaultRidUridMethodSetting()
{
    // No value here is zero or empty, so the print options in buildPredefinedMethods drop none of
    // them from the stored text.
    pb::RidUridMethodSetting setting;
    setting.set_method_type("OUR");
    setting.set_dilution_factor(1);
    setting.set_min_time(1);
    setting.set_max_time(15);
    setting.set_min_beginning_do(5.0);
    setting.set_min_ending_do(2.0);
    setting.set_solid_weight(1.0);
    setting.set_temp_correction("20");
    return setting;
}

std::vector<pb::MethodSetting> predefinedMethodSettings()
{
    // Initialised on the first call, exactly once even with concurrent callers; returning by value
    // keeps callers from changing the shared list.
    static const std::vector<pb::MethodSetting> methods = buildPredefinedMethods();
    return methods;
}

} // namespace korvane::tessaro
