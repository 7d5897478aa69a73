#pragma once

#include "dbcore/SchemaUpdaterBase.h"

namespace korvane::tessaro::dblayer {

// The conductivity calibration setting tables with their default setting.
class SchemaUpdater_0_0_2 : public dbcore::SchemaUpdaterBase {
public:
    using SchemaUpdaterBase::SchemaUpdaterBase;
    TlVersion version() const override { return TlVersion(0, 0, 2); }
    bool update(QSqlDatabase& connection) override;
    std::string description() const override { return "Add ConductivityCalibrationSetting"; }
};

}  // namespace korvane::tessaro::dblayer
