#include "projectconfig/TessaroApplicationSettingsConfig.h"

#include "projectconfig/UnnamedDefault.h"

#include "helpers/InstrumentSettingsPayload.h"

namespace korvane::tessaro::projectconfig {

using korvane::projectconfig::unnamedDefault;

proto::korvane::ds::tessaro::appsettings::MiscSettings ApplicationSettingsConfig::getDefaultMiscSettings() {
    return unnamedDefault(defaultMiscSettings());
}
proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings
ApplicationSettingsConfig::getDefaultActiveMethodSettings() {
    return unnamedDefault(defaultActiveMethodSettings());
}
proto::korvane::ds::appsettings::GenericSetting ApplicationSettingsConfig::getDefaultMiscGenericSetting() {
    return unnamedDefault(toGenericSetting(getDefaultMiscSettings()));
}
proto::korvane::ds::appsettings::GenericSetting ApplicationSettingsConfig::getDefaultActiveMethodGenericSetting() {
    return unnamedDefault(toGenericSetting(getDefaultActiveMethodSettings()));
}

}  // namespace korvane::tessaro::projectconfig
