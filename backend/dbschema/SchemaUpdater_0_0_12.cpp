#include "dbschema/SchemaUpdater_0_0_12.h"

#include "dblayer/DbTurbCalibrationManagement.h"
#include "dbschema/CalibrationSettingStep.h"
#include "dbschema/Schema_0_0_12.h"
#include "projectconfig/TessaroProjectConfig.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_12::update(QSqlDatabase& connection) {
    const CalibrationSettingStep step{
        kTurbidityCalibrationSettingTables, "SchemaUpdater_0_0_12", "Database: inserting default turbidityCalibration.",
        "Db Error: while inserting default turbCalibration:  ", "Error: while inserting default turbCalibration.",
        [](QSqlDatabase& db, std::string& text, std::string& debugInfo) {
            korvane::dblayer::DbTurbCalibrationManagement layer(shareConnection(db));
            const auto setting = projectconfig::TessaroProjectConfig().getTurbCalibrationSetting();
            proto::korvane::ds::common::CreateUpateResponse response;
            layer.InsertTurbCalibrationSetting(*setting, &response,
                                               QUuid::fromString(QString::fromStdString(setting->header().itemuuid())),
                                               QUuid::fromString(QString::fromStdString(setting->header().itemversionuuid())));
            text = response.status().error().text();
            debugInfo = response.status().error().debuginfo();
            return response.status().successfull();
        }};
    return runCalibrationSettingStep(connection, version(), step);
}

}  // namespace korvane::tessaro::dblayer
