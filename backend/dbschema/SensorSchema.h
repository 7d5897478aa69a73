#pragma once

#include <QSqlDatabase>
#include <QUuid>
#include <optional>
#include <string>
#include <vector>

#include "dblayer/PredefinedBufferCatalogue.h"

#include "korvane_datastructures_common.pb.h"

// The sensor middleware's own version of the tables it works with, kept in t_SensorSchema_info
// apart from the main schema version. Every operation works on the caller's connection and
// opens no transaction: the main schema update runs the migration inside its own.
namespace korvane::sensor {

inline constexpr const char* kSensorSchemaTable = "t_SensorSchema_info";
inline constexpr int kSensorSchemaVersion = 1;

// The stored version; empty when the table is missing, unreadable or holds no row.
std::optional<int> readSensorSchemaVersion(const QSqlDatabase& connection);
// Creates the table when missing and leaves one row with the version; throws std::runtime_error.
void writeSensorSchemaVersion(const QSqlDatabase& connection, int version);
// Brings the sensor tables to the target (only 1 is known). True when they are at or beyond it
// afterwards; every failure is logged and gives false, leaving undone what a step did.
bool migrateSensorSchema(const QSqlDatabase& connection, int targetVersion);

// Step 1: the sensor tables and their default rows; throws std::runtime_error at the first failure.
void applySensorSchemaStep1(const QSqlDatabase& connection);

// Runs the statements in order, each through its own query; throws with the failing statement.
void executeSensorStatements(const QSqlDatabase& connection, const std::vector<std::string>& statements);
// Throws "sensor schema: inserting <description> failed: <error>" unless the response succeeded.
void requireInsertSucceeded(const proto::korvane::ds::common::CreateUpateResponse& response,
                            const std::string& description);
// Applies a buffer data set through a pH layer on the connection, then, when asked, links the
// untouched default HMK setting to the corrected "HMK-Kit"; a failure is logged only.
void applyPredefinedBufferData(const QSqlDatabase& connection,
                               const dblayer::DbPhCalibrationManagementUtils::PredefinedBufferData& data,
                               bool relinkHmkSetting);
QUuid uuidFromText(const std::string& text);

// The statements of a batch of the schema definitions, each ending with its semicolon.
std::vector<std::string> splitSqlStatements(const char* batch);
// Step 1's statement groups, taken from the schema definitions of the main schema steps.
std::vector<std::string> sensorCoreTableStatements();         // calibration, devices, results, O2, pH
std::vector<std::string> conductivitySettingTableStatements();
std::vector<std::string> turbiditySettingTableStatements();
std::vector<std::string> measurementLogTableStatements();

}  // namespace korvane::sensor
