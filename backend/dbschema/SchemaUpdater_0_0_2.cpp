#include "dbschema/SchemaUpdater_0_0_2.h"

#include "dblayer/DbCondCalibrationManagement.h"
#include "dbschema/CalibrationSettingStep.h"
#include "dbschema/Schema_0_0_2.h"
#include "projectconfig/TessaroProjectConfig.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_2::update(QSqlDatabase& connection) {
    const CalibrationSettingStep step{
        kConductivityCalibrationSettingTables, "SchemaUpdater_0_0_2", "Database: inserting default condCalibration.",
        "Db Error: while inserting default condCalibration:  ", "Error: while inserting default condCalibration.",
        [](QSqlDatabase& db, std::string& text, std::string& debugInfo) {
            korvane::dblayer::DbCondCalibrationManagement layer(shareConnection(db));
            const auto setting = projectconfig::TessaroProjectConfig().getCondCalibrationSetting();
            proto::korvane::ds::common::CreateUpateResponse response;
            layer.InsertCondCalibrationSetting(*setting, &response,
                                               QUuid::fromString(QString::fromStdString(setting->header().itemuuid())),
                                               QUuid::fromString(QString::fromStdString(setting->header().itemversionuuid())));
            text = response.status().error().text();
            debugInfo = response.status().error().debuginfo();
            return response.status().successfull();
        }};
    return runCalibrationSettingStep(connection, version(), step);
}

}  // namespace korvane::tessaro::dblayer
