#include "datatransfer/DumpedUserManagement.h"

#include "constants/SettingsNames.h"
#include "datastructures/SettingsRecords.h"
#include "dbutils/DumpPrograms.h"
#include "logging/Logger.h"

#include <QProcess>
#include <QStringList>

#include <map>
#include <sstream>
#include <vector>

namespace korvane::datatransfer {

namespace {

constexpr int RESTORE_LIMIT_MS = 120000;
const char* const ITEMS_TABLE = "t_applicationsettings";
const char* const VERSIONS_TABLE = "t_applicationsettings_version";

using Row = std::map<std::string, std::string>;

// A value of COPY's text form with its escapes undone.
std::string unescaped(const std::string& field) {
    std::string value;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            value += field[i];
            continue;
        }
        const char next = field[++i];
        value += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return value;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!line.empty() && line.back() == separator) parts.emplace_back();
    return parts;
}

// The column names of a "COPY <schema>.<table> (a, b, ...) FROM stdin;" line of that table.
std::optional<std::vector<std::string>> copyColumns(const std::string& line, const std::string& table) {
    if (line.rfind("COPY ", 0) != 0) return std::nullopt;
    const auto open = line.find(" (");
    const auto close = line.find(") FROM stdin;");
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    std::string name = line.substr(5, open - 5);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    if (name != table) return std::nullopt;
    std::vector<std::string> columns;
    for (std::string column : split(line.substr(open + 2, close - open - 2), ',')) {
        column.erase(0, column.find_first_not_of(' '));
        columns.push_back(column);
    }
    return columns;
}

// The rows of a table's COPY block.
std::vector<Row> rowsOf(const std::string& text, const std::string& table) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::optional<std::vector<std::string>> columns;
    for (std::string line; std::getline(in, line);) {
        if (!columns) {
            columns = copyColumns(line, table);
            continue;
        }
        if (line == "\\.") break;
        const std::vector<std::string> fields = split(line, '\t');
        if (fields.size() != columns->size()) continue;
        Row row;
        for (std::size_t i = 0; i < fields.size(); ++i) row[(*columns)[i]] = fields[i] == "\\N" ? "" : unescaped(fields[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::optional<bool> userManagementEnabledInDumpText(const std::string& text) {
    std::string version;
    for (const Row& item : rowsOf(text, ITEMS_TABLE))
        if (item.count("settings_name") && item.at("settings_name") == constants::USER_MANAGEMENT_SETTINGS)
            version = item.count("current_version_id") ? item.at("current_version_id") : "";
    if (version.empty()) return std::nullopt;
    for (const Row& row : rowsOf(text, VERSIONS_TABLE)) {
        if (!row.count("applicationsettings_version_id") || row.at("applicationsettings_version_id") != version) continue;
        proto::korvane::ds::appsettings::UserManagementSettings settings;
        if (!row.count("settings_value") || !datastructures::settingsFromJson(row.at("settings_value"), &settings))
            return std::nullopt;
        return settings.enabled();
    }
    return std::nullopt;
}

std::optional<bool> dumpedUserManagementEnabled(const QString& dumpPath) {
    QProcess restore;
    restore.setProgram(dbutils::dumpProgramPath(dbutils::PROGRAM_PG_RESTORE));
    restore.setArguments({"--data-only", QString("--table=%1").arg(ITEMS_TABLE),
                          QString("--table=%1").arg(VERSIONS_TABLE), "--file=-", dumpPath});
    restore.start();
    if (!restore.waitForFinished(RESTORE_LIMIT_MS) || restore.exitStatus() != QProcess::NormalExit ||
        restore.exitCode() != 0) {
        logging::logWarning() << "The settings of the dump cannot be read: "
                              << restore.readAllStandardError().toStdString();
        restore.kill();
        restore.waitForFinished();
        return std::nullopt;
    }
    return userManagementEnabledInDumpText(restore.readAllStandardOutput().toStdString());
}

}  // namespace korvane::datatransfer
