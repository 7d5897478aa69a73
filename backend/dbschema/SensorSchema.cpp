/*
 * Brings the sensor tables of a database to a numbered version by running the pending steps and
 * storing the number after each one. migrateSensorSchema reads the stored version, then returns,
 * adopts tables that are already there, or runs entries of stepList. The one step cuts SQL batches
 * of the main schema into statements, runs them and inserts default rows through the data layers.
 * Failures travel up as exceptions and become false in migrateSensorSchema, except those of the
 * predefined pH data, which are logged and passed over.
 */
#include "dbschema/SensorSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <regex>
#include <set>
#include <stdexcept>

#include "dbcore/SchemaUpdaterBase.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbCondCalibrationManagement.h"
#include "dblayer/DbO2CalibrationManagement.h"
#include "dblayer/DbSenorSettingManagement.h"
#include "dblayer/DbTurbCalibrationManagement.h"
#include "dbschema/Schema_0_0_1.h"
#include "dbschema/Schema_0_0_12.h"
#include "dbschema/Schema_0_0_13.h"
#include "dbschema/Schema_0_0_17.h"
#include "dbschema/Schema_0_0_2.h"
#include "logging/Logger.h"
#include "projectconfig/TessaroProjectConfig.h"

namespace korvane::sensor {

namespace {

namespace phutils = dblayer::DbPhCalibrationManagementUtils;
using dbcore::SchemaUpdaterBase;

// The tables of the first schema version that belong to the sensor middleware.
const std::set<std::string> kSensorCoreTables = {
    "t_CalibrationResults",      "t_CalibrationResults_version",    "t_Device_settings",
    "t_Device_settings_version", "t_Known_devices",                 "t_MeasurementResults",
    "t_MeasurementResults_version", "t_O2CalibrationSetting",       "t_O2CalibrationSetting_version",
    "t_PhBuffer",                "t_PhBuffer_version",              "t_PhBufferset",
    "t_PhBufferset_version",     "t_PhCalibrationSetting",          "t_PhCalibrationSetting_version",
    "t_qxee_PhBufferset_version_PhBuffer_version"};

// A table name cannot be a bound value, so it is put into the text at %1.
QString onTable(const char* sql) { return QString(sql).arg(kSensorSchemaTable); }

// PostgreSQL folds unquoted names to lower case, so t_PhBufferset is listed as t_phbufferset; an
// exact comparison would miss it.
bool hasTable(const QSqlDatabase& connection, const QString& name) {
    return connection.tables(QSql::Tables).contains(name, Qt::CaseInsensitive);
}

[[noreturn]] void throwQueryError(const QSqlQuery& query, const std::string& statement = {}) {
    std::string message = "sensor schema: " + query.lastError().text().toStdString();
    if (!statement.empty()) message += " in: " + statement;
    throw std::runtime_error(message);
}

void execute(const QSqlDatabase& connection, const std::string& statement) {
    QSqlQuery query(connection);
    if (!query.exec(QString::fromStdString(statement))) throwQueryError(query, statement);
}

using Step = void (*)(const QSqlDatabase&);

// Step n sits at index n - 1. A new step goes at the end, and kSensorSchemaVersion has to rise
// with it.
const std::vector<Step>& stepList() {
    static const std::vector<Step> steps = {&applySensorSchemaStep1};
    return steps;
}

// Takes the item and version ids from the setting's own header. The insert method is a parameter
// because its name differs from layer to layer.
template <class Layer, class Setting, class Insert>
void insertDefaultSetting(const QSqlDatabase& connection, const Setting& setting, Insert insert,
                          const std::string& description) {
    Layer layer(SchemaUpdaterBase::shareConnection(connection), QUuid());
    proto::korvane::ds::common::CreateUpateResponse response;
    (layer.*insert)(setting, &response, uuidFromText(setting.header().itemuuid()),
                    uuidFromText(setting.header().itemversionuuid()));
    requireInsertSucceeded(response, description);
}

// The known sensor gets fresh random ids. The calibration result call answers with a plain
// RequestStatus, which requireInsertSucceeded does not accept, so its outcome is checked here.
void insertDefaultSensorRows(const QSqlDatabase& connection, tessaro::projectconfig::TessaroProjectConfig& config) {
    dblayer::DbSenorSettingManagement sensors(SchemaUpdaterBase::shareConnection(connection));
    proto::korvane::ds::common::CreateUpateResponse added;
    sensors.AddAKnownSensor(*config.getSensorSettings(), &added, QUuid::createUuid(), QUuid::createUuid());
    requireInsertSucceeded(added, "default sensor setting");

    dblayer::DbCalibrationManagement results(SchemaUpdaterBase::shareConnection(connection));
    proto::korvane::ds::status::RequestStatus status;
    results.AddNewCalibrationResult(*config.getCalibrationResult(), &status);
    if (!status.successfull()) {
        throw std::runtime_error("sensor schema: inserting default calibration result failed: " +
                                 status.error().text());
    }
}

void insertPredefinedPhRows(const QSqlDatabase& connection) {
    try {
        dblayer::DbPhCalibrationManagement layer(SchemaUpdaterBase::shareConnection(connection));
        phutils::InsertPredefinedBuffersAndSettings(layer);
    } catch (const std::exception& e) {
        logging::logError() << "Sensor schema: predefined pH buffers: " << e.what();
    }
}

}  // namespace

// Looking for the table first keeps its absence from becoming a failed query, which in PostgreSQL
// would abort a transaction the caller has open.
std::optional<int> readSensorSchemaVersion(const QSqlDatabase& connection) {
    if (!hasTable(connection, kSensorSchemaTable)) return std::nullopt;
    QSqlQuery query(connection);
    if (!query.exec(onTable("SELECT version FROM %1")) || !query.next()) return std::nullopt;
    return query.value(0).toInt();
}

// Deleting before inserting keeps the table at one row. The caller's transaction is what holds the
// two together; without one, a failed insert leaves no version stored.
void writeSensorSchemaVersion(const QSqlDatabase& connection, int version) {
    QSqlQuery query(connection);
    if (!hasTable(connection, kSensorSchemaTable) && !query.exec(onTable("CREATE TABLE %1 (version INTEGER NOT NULL)")))
        throwQueryError(query);
    if (!query.exec(onTable("DELETE FROM %1"))) throwQueryError(query);
    if (!query.prepare(onTable("INSERT INTO %1 (version) VALUES (?)"))) throwQueryError(query);
    query.addBindValue(version);
    if (!query.exec()) throwQueryError(query);
}

// With target 1, an empty database runs step 1, a stored 1 gives firstStep 2 and returns at once,
// and a stored 3 is accepted as beyond the target.
bool migrateSensorSchema(const QSqlDatabase& connection, int targetVersion) {
    if (targetVersion != kSensorSchemaVersion) {
        logging::logError() << "Sensor schema: unknown target version " << targetVersion;
        return false;
    }
    try {
        const std::optional<int> stored = readSensorSchemaVersion(connection);
        int firstStep = 1;
        // A stored 0 counts as no version, so such a database can still be adopted below.
        if (stored && *stored != 0) {
            firstStep = *stored + 1;
            if (firstStep > targetVersion) return true;
        } else if (hasTable(connection, "t_PhBufferset")) {
            // t_PhBufferset stands for the whole set of tables. Running step 1 here would fail,
            // since CREATE TABLE statements such as the conductivity ones do not tolerate existing
            // tables.
            logging::logInformation() << "Sensor schema: adopting existing sensor tables as version 1";
            writeSensorSchemaVersion(connection, kSensorSchemaVersion);
            return true;
        }
        for (int step = firstStep; step <= targetVersion; ++step) {
            logging::logInformation() << "Sensor schema: applying step " << step;
            stepList().at(static_cast<size_t>(step - 1))(connection);
            // Written after the step, so a stored number means that the step ran to its end.
            writeSensorSchemaVersion(connection, step);
        }
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Sensor schema migration failed: " << e.what();
        return false;
    }
}

// Order matters: tables come before the rows that go into them, and the predefined pH rows before
// the two data sets that update them.
void applySensorSchemaStep1(const QSqlDatabase& connection) {
    tessaro::projectconfig::TessaroProjectConfig config;
    for (const auto& statement : sensorCoreTableStatements()) execute(connection, statement);
    insertPredefinedPhRows(connection);
    insertDefaultSetting<dblayer::DbO2CalibrationManagement>(connection, *config.getO2CalibrationSetting(),
                                                             &dblayer::DbO2CalibrationManagement::InsertO2CalibrationSetting,
                                                             "default O2 calibration setting");
    insertDefaultSensorRows(connection, config);
    executeSensorStatements(connection, conductivitySettingTableStatements());
    insertDefaultSetting<dblayer::DbCondCalibrationManagement>(
        connection, *config.getCondCalibrationSetting(), &dblayer::DbCondCalibrationManagement::InsertCondCalibrationSetting,
        "default conductivity calibration setting");
    applyPredefinedBufferData(connection, phutils::PredefinedBufferData_0_0_10(), true);
    applyPredefinedBufferData(connection, phutils::PredefinedBufferData_0_0_11(), false);
    executeSensorStatements(connection, turbiditySettingTableStatements());
    insertDefaultSetting<dblayer::DbTurbCalibrationManagement>(
        connection, *config.getTurbCalibrationSetting(), &dblayer::DbTurbCalibrationManagement::InsertTurbCalibrationSetting,
        "default turbidity calibration setting");
    // Rows already stored, such as the default O2 setting inserted above, get FALSE when the
    // column is new.
    for (const auto& statement : splitSqlStatements(tessaro::dblayer::kO2CalibrationSettingVersionZeroCalColumn))
        execute(connection, statement);
    executeSensorStatements(connection, measurementLogTableStatements());
}

void executeSensorStatements(const QSqlDatabase& connection, const std::vector<std::string>& statements) {
    for (const auto& statement : statements) execute(connection, statement);
}

void requireInsertSucceeded(const proto::korvane::ds::common::CreateUpateResponse& response,
                            const std::string& description) {
    // A response without a status counts as a failure; its error text is then empty.
    if (response.has_status() && response.status().successfull()) return;
    throw std::runtime_error("sensor schema: inserting " + description + " failed: " + response.status().error().text());
}

void applyPredefinedBufferData(const QSqlDatabase& connection, const phutils::PredefinedBufferData& data,
                               bool relinkHmkSetting) {
    try {
        dblayer::DbPhCalibrationManagement layer(SchemaUpdaterBase::shareConnection(connection));
        // The data goes first because the relink looks for the corrected kit. Both share one try
        // block, so a failed update also skips the relink.
        phutils::UpdatePredefinedBuffersAndBuffersets(layer, data);
        if (relinkHmkSetting) phutils::UpdateDefaultPhCalibrationHmkSetting(layer);
    } catch (const std::exception& e) {
        logging::logError() << "Sensor schema: predefined pH buffer data: " << e.what();
    }
}

// Text that is no UUID gives a null QUuid, not an exception.
QUuid uuidFromText(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }

// Cuts at each semicolon, so a batch must not hold one inside a literal or comment. The
// measurement-log batch gives four pieces: three statements and a last line break, which
// SkipEmptyParts keeps and the check after trimming drops.
std::vector<std::string> splitSqlStatements(const char* batch) {
    std::vector<std::string> statements;
    for (const QString& line : QString(batch).split(';', Qt::SkipEmptyParts)) {
        const QString statement = line.trimmed();
        if (!statement.isEmpty()) statements.push_back((statement + ';').toStdString());
    }
    return statements;
}

// Keeps a statement by the table it creates or alters, so an ALTER that adds a foreign key follows
// its own table and not the one it references. Names must match kSensorCoreTables in case. "CREATE
// TABLE IF NOT EXISTS x" would capture "IF" and be dropped.
std::vector<std::string> sensorCoreTableStatements() {
    static const std::regex kTarget(R"(^(?:CREATE|ALTER) TABLE (\w+))");
    std::vector<std::string> statements;
    for (auto& statement : splitSqlStatements(tessaro::dblayer::kSchema_0_0_1)) {
        std::smatch match;
        if (std::regex_search(statement, match, kTarget) && kSensorCoreTables.count(match[1].str()))
            statements.push_back(std::move(statement));
    }
    return statements;
}

std::vector<std::string> conductivitySettingTableStatements() {
    return splitSqlStatements(tessaro::dblayer::kConductivityCalibrationSettingTables);
}

std::vector<std::string> turbiditySettingTableStatements() {
    return splitSqlStatements(tessaro::dblayer::kTurbidityCalibrationSettingTables);
}

std::vector<std::string> measurementLogTableStatements() {
    return splitSqlStatements(tessaro::dblayer::kMeasurementLogTables);
}

}  // namespace korvane::sensor
