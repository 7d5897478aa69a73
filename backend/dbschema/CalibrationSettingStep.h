#pragma once

#include <QSqlDatabase>
#include <QUuid>
#include <functional>
#include <string>

#include "dbcore/SchemaUpdaterBase.h"
#include "utils/TlVersion.h"

#include "korvane_datastructures_common.pb.h"

namespace korvane::tessaro::dblayer {

// What differs between the steps that add a calibration setting's tables and its default row.
struct CalibrationSettingStep {
    const char* schema;        // the tables, as one batch
    const char* stepName;      // "SchemaUpdater_0_0_2", for the exception's log line
    const char* insertingLine;  // information line before the default is written
    const char* errorPrefix;   // error and debug lines of a refused default
    const char* failureText;   // the exception a refused default raises
    // Writes the default row through the setting's layer on the step's connection; returns
    // the status error's text and debug text, both empty on success.
    std::function<bool(QSqlDatabase& connection, std::string& text, std::string& debugInfo)> insertDefault;
};

// Runs the step on the framework's connection, inside its transaction: the tables and the
// default row are committed together with the recorded version, or not at all.
bool runCalibrationSettingStep(QSqlDatabase& connection, const TlVersion& version, const CalibrationSettingStep& step);

// Writes a default setting through insert of a Layer built on a handle of the connection,
// under the identifiers of the setting's header.
template <class Layer, class Setting, class Insert>
bool insertDefaultSetting(QSqlDatabase& connection, const Setting& setting, Insert insert, std::string& text,
                          std::string& debugInfo) {
    Layer layer(dbcore::SchemaUpdaterBase::shareConnection(connection));
    proto::korvane::ds::common::CreateUpateResponse response;
    (layer.*insert)(setting, &response, QUuid::fromString(QString::fromStdString(setting.header().itemuuid())),
                    QUuid::fromString(QString::fromStdString(setting.header().itemversionuuid())));
    text = response.status().error().text();
    debugInfo = response.status().error().debuginfo();
    return response.status().successfull();
}

}  // namespace korvane::tessaro::dblayer
