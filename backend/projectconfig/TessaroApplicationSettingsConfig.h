#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_tessaro_appsettings.pb.h"

namespace korvane::tessaro::projectconfig {

// The factory values of the instrument's own settings, as messages and in their stored form
// of generic settings (same item identifiers).
class ApplicationSettingsConfig {
public:
    virtual ~ApplicationSettingsConfig() = default;
    virtual proto::korvane::ds::tessaro::appsettings::MiscSettings getDefaultMiscSettings();
    virtual proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings getDefaultActiveMethodSettings();
    virtual proto::korvane::ds::appsettings::GenericSetting getDefaultMiscGenericSetting();
    virtual proto::korvane::ds::appsettings::GenericSetting getDefaultActiveMethodGenericSetting();
};

}  // namespace korvane::tessaro::projectconfig
