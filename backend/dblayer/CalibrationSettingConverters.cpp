/*
 * Converts the calibration settings for pH, oxygen, conductivity and turbidity between protobuf
 * messages and item and version entities. The four kinds follow one scheme: an item converter and
 * a version converter, a wrapper that runs both through fillPair, and one function back to the
 * message. An item receives header data only, and the settings proper go to the version. Oxygen
 * and conductivity store their enum values as text, using paired functions that forward to the
 * name helpers. On the way back, a missing item is replaced by a blank one, so the version's
 * values still reach the message.
 */
#include "dblayer/CalibrationSettingConverters.h"

#include "dblayer/VersionHeaderMapping.h"
#include "entities/PhBuffer.h"
#include "helpers/CalibrationNames.h"

namespace korvane::dblayer::DbPhCalibrationManagementUtils {

namespace {

namespace condcal = proto::korvane::ds::condcal;
namespace o2cal = proto::korvane::ds::o2cal;
namespace vex = korvane::vex;

// Fills the item held by the version's parent relation, then the version.
template <class Message, class Version, class Item>
void fillPair(const Message& message, Version& version, std::shared_ptr<Item> item,
              void (*toItem)(const Message&, Item&), void (*toVersion)(const Message&, Version&)) {
    // A null item is skipped and the version is filled all the same. The shared pointer is taken
    // by value, which keeps the item alive during the call, and the change is made to the object
    // the version refers to.
    if (item) toItem(message, *item);
    toVersion(message, version);
}

}  // namespace

// pH

void convert_phCalibrationSetting_proto_to_orm(const PhCalibrationSettingMessage& message,
                                               PhCalibrationSetting_version& version) {
    // The addresses must match fillPair's parameter types exactly, because Message, Version and
    // Item are deduced from them as well as from the other arguments. A converter with a changed
    // signature therefore fails to compile here.
    fillPair(message, version, version.getPhCalibrationSetting_id(), &convert_phCalibrationSetting_proto_to_item,
             &convert_phCalibrationSetting_proto_to_version);
}

void convert_phCalibrationSetting_proto_to_item(const PhCalibrationSettingMessage& message, PhCalibrationSetting& item) {
    headerToItem(message.header(), item);
}

// The message's buffersetuuid is not read here, so the version's relation to a buffer set stays as
// the caller left it and has to be set separately.
void convert_phCalibrationSetting_proto_to_version(const PhCalibrationSettingMessage& message,
                                                   PhCalibrationSetting_version& version) {
    headerToVersion(message.header(), version);
    // The name belongs to the version, so it is copied on its own in both directions.
    version.setname(message.header().name());
    version.setauto_cal(message.autocal());
    version.sethmk(message.hmk());
    version.setcalibration_type(message.calibrationtype());
}

void convert_phCalibrationSetting_orm_to_proto(const PhCalibrationSetting_version& version,
                                               PhCalibrationSettingMessage* message) {
    const auto item = version.getPhCalibrationSetting_id();
    auto& header = *message->mutable_header();
    // The conditional yields a temporary, either a copy of the item or a blank one, that lives
    // until the end of this statement. For a version without an item, the item's side of the
    // header thus comes from a default-constructed PhCalibrationSetting.
    pairToHeader(item ? *item : PhCalibrationSetting(), version, header);
    header.set_name(version.getname());
    message->set_autocal(version.getauto_cal());
    message->set_hmk(version.gethmk());
    message->set_calibrationtype(version.getcalibration_type());
    // Filled even when no buffer set is attached, so the presence of this field does not show that
    // there is one; its ids have to be looked at.
    auto& bufferset = *message->mutable_buffersetuuid();
    const auto setVersion = version.getrelationship_with_bufferset();
    // Each step of the chain can be null. Without a set version both ids are the text of a null
    // QUuid; with a set version that has no item, the version id is real and only the item id is
    // null.
    bufferset.set_versionuuid(uuidText(setVersion ? setVersion->getPhBufferset_version_id() : QUuid()));
    const auto setItem = setVersion ? setVersion->getPhBufferset_id() : nullptr;
    bufferset.set_itemuuid(uuidText(setItem ? setItem->getPhBufferset_id() : QUuid()));
}

// Oxygen

void convert_o2CalibrationSetting_proto_to_orm(const O2CalibrationSettingMessage& message,
                                               O2CalibrationSetting_version& version) {
    fillPair(message, version, version.getO2CalibrationSetting_id(), &convert_o2CalibrationSetting_proto_to_item,
             &convert_o2CalibrationSetting_proto_to_version);
}

void convert_o2CalibrationSetting_proto_to_item(const O2CalibrationSettingMessage& message, O2CalibrationSetting& item) {
    headerToItem(message.header(), item);
}

// The procedure is turned into text for storage, while the reference value and the zero flag are
// copied as they are.
void convert_o2CalibrationSetting_proto_to_version(const O2CalibrationSettingMessage& message,
                                                   O2CalibrationSetting_version& version) {
    headerToVersion(message.header(), version);
    version.setcalib_procedure(convert_o2CalibrationProcedure_enum_to_string(message.calibprocedure()));
    version.setreference_value(message.referencevalue());
    version.setzero_cal(message.zero_cal());
}

// Starts with the header of the pair, using a blank item if none is attached, and then reverses
// the version converter field by field.
void convert_o2CalibrationSetting_orm_to_proto(const O2CalibrationSetting_version& version,
                                               O2CalibrationSettingMessage* message) {
    const auto item = version.getO2CalibrationSetting_id();
    pairToHeader(item ? *item : O2CalibrationSetting(), version, *message->mutable_header());
    // The helper returns a plain int, so the cast is needed to pass it to the setter. It checks
    // nothing: the number arrives in the message just as the text lookup gave it.
    message->set_calibprocedure(
        static_cast<o2cal::CalibrationProcedure>(convert_o2CalibrationProcedure_string_to_enum(version.getcalib_procedure())));
    message->set_referencevalue(version.getreference_value());
    message->set_zero_cal(version.getzero_cal());
}

// This function and the next must stay inverse to each other. A procedure known to only one of
// them would be stored but not come back as the same value.
std::string convert_o2CalibrationProcedure_enum_to_string(int value) { return vex::o2CalibrationProcedureText(value); }

int convert_o2CalibrationProcedure_string_to_enum(const std::string& text) {
    return vex::o2CalibrationProcedureFromText(text);
}

// Conductivity

void convert_condCalibrationSetting_proto_to_orm(const CondCalibrationSettingMessage& message,
                                                 ConductivityCalibrationSetting_version& version) {
    fillPair(message, version, version.getConductivityCalibrationSetting_id(),
             &convert_condCalibrationSetting_proto_to_item, &convert_condCalibrationSetting_proto_to_version);
}

void convert_condCalibrationSetting_proto_to_item(const CondCalibrationSettingMessage& message,
                                                  ConductivityCalibrationSetting& item) {
    headerToItem(message.header(), item);
}

// Four choices are stored as text through their own enum converters, and three numbers are copied
// unchanged. A new field has to be added here and in the function back to the message, or it is
// lost on a round trip.
void convert_condCalibrationSetting_proto_to_version(const CondCalibrationSettingMessage& message,
                                                     ConductivityCalibrationSetting_version& version) {
    headerToVersion(message.header(), version);
    version.setcalib_type(convert_condCalibrationType_enum_to_string(message.calibtype()));
    version.setstandard(convert_condCalibrationStandard_enum_to_string(message.calibstandard()));
    version.setreference_temp(convert_condReferenceTemperature_enum_to_string(message.calibreftemp()));
    version.settemp_compensation(convert_condTemperatureComp_enum_to_string(message.calibtempcomp()));
    version.setcell_constant(message.cell_constant());
    version.settemp_comp_in_percent(message.temp_comp_in_percent());
    version.settemp_comp_factor(message.temp_comp_factor());
}

// Each text goes back through the counterpart of the function that wrote it. The pairs have the
// same signatures, so a mix-up, such as reading the standard with the temperature lookup, would
// compile and give a wrong value.
void convert_condCalibrationSetting_orm_to_proto(const ConductivityCalibrationSetting_version& version,
                                                 CondCalibrationSettingMessage* message) {
    const auto item = version.getConductivityCalibrationSetting_id();
    pairToHeader(item ? *item : ConductivityCalibrationSetting(), version, *message->mutable_header());
    message->set_calibtype(
        static_cast<condcal::CondCalibrationType>(convert_condCalibrationType_string_to_enum(version.getcalib_type())));
    message->set_calibstandard(static_cast<condcal::CondCalibrationStandard>(
        convert_condCalibrationStandard_string_to_enum(version.getstandard())));
    message->set_calibreftemp(static_cast<condcal::CondReferenceTemperature>(
        convert_condReferenceTemperature_string_to_enum(version.getreference_temp())));
    // How the compensation is chosen and its percent and factor are separate fields. All three are
    // passed on whatever the choice is, with no check that they fit together.
    message->set_calibtempcomp(static_cast<condcal::CondTemperatureComp>(
        convert_condTemperatureComp_string_to_enum(version.gettemp_compensation())));
    message->set_cell_constant(version.getcell_constant());
    message->set_temp_comp_in_percent(version.gettemp_comp_in_percent());
    message->set_temp_comp_factor(version.gettemp_comp_factor());
}

// Thin forwards to the name helpers, so the stored texts are defined there. Changing a text there
// affects rows already saved with the old one, because reading looks the text up again.
std::string convert_condCalibrationType_enum_to_string(int value) { return vex::condCalibrationTypeText(value); }
int convert_condCalibrationType_string_to_enum(const std::string& text) { return vex::condCalibrationTypeFromText(text); }
std::string convert_condCalibrationStandard_enum_to_string(int value) { return vex::condCalibrationStandardText(value); }
int convert_condCalibrationStandard_string_to_enum(const std::string& text) {
    return vex::condCalibrationStandardFromText(text);
}
// Works on the chosen reference temperature as an enum value, not on a number of degrees.
std::string convert_condReferenceTemperature_enum_to_string(int value) {
    return vex::condReferenceTemperatureText(value);
}
int convert_condReferenceTemperature_string_to_enum(const std::string& text) {
    return vex::condReferenceTemperatureFromText(text);
}
std::string convert_condTemperatureComp_enum_to_string(int value) { return vex::condTemperatureCompText(value); }
int convert_condTemperatureComp_string_to_enum(const std::string& text) { return vex::condTemperatureCompFromText(text); }

// Turbidity

void convert_turbCalibrationSetting_proto_to_orm(const TurbCalibrationSettingMessage& message,
                                                 TurbidityCalibrationSetting_version& version) {
    fillPair(message, version, version.getTurbidityCalibrationSetting_id(),
             &convert_turbCalibrationSetting_proto_to_item, &convert_turbCalibrationSetting_proto_to_version);
}

void convert_turbCalibrationSetting_proto_to_item(const TurbCalibrationSettingMessage& message,
                                                  TurbidityCalibrationSetting& item) {
    headerToItem(message.header(), item);
}

// The calibration type is copied as it is, without the text conversion that conductivity uses for
// its field of the same name.
void convert_turbCalibrationSetting_proto_to_version(const TurbCalibrationSettingMessage& message,
                                                     TurbidityCalibrationSetting_version& version) {
    headerToVersion(message.header(), version);
    version.setcalib_type(message.calibtype());
}

// Has the same fallback as the other settings: with no item attached, the header's item side is
// blank, but the calibration type is still delivered.
void convert_turbCalibrationSetting_orm_to_proto(const TurbidityCalibrationSetting_version& version,
                                                 TurbCalibrationSettingMessage* message) {
    const auto item = version.getTurbidityCalibrationSetting_id();
    pairToHeader(item ? *item : TurbidityCalibrationSetting(), version, *message->mutable_header());
    message->set_calibtype(version.getcalib_type());
}

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
