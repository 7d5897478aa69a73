#include "projectconfig/TessaroApplicationSettingsConfig.h"

#include "helpers/InstrumentSettingsPayload.h"

namespace korvane::tessaro::projectconfig {

namespace {
template <class Settings>
Settings unnamed(Settings settings) {
    settings.mutable_header()->clear_name();
    return settings;
}
}  // namespace

proto::korvane::ds::tessaro::appsettings::MiscSettings ApplicationSettingsConfig::getDefaultMiscSettings() {
    return unnamed(defaultMiscSettings());
}
proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings
ApplicationSettingsConfig::getDefaultActiveMethodSettings() {
    return unnamed(defaultActiveMethodSettings());
}
proto::korvane::ds::appsettings::GenericSetting ApplicationSettingsConfig::getDefaultMiscGenericSetting() {
    return unnamed(toGenericSetting(getDefaultMiscSettings()));
}
proto::korvane::ds::appsettings::GenericSetting ApplicationSettingsConfig::getDefaultActiveMethodGenericSetting() {
    return unnamed(toGenericSetting(getDefaultActiveMethodSettings()));
}

}  // namespace korvane::tessaro::projectconfig
