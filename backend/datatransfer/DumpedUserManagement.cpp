/*
 * Finds out from a PostgreSQL dump whether user management and the audit trail were switched on,
 * without restoring it. Text in COPY form, from pg_restore or from a string, goes through a
 * CopyBlockReader that turns one table's lines into rows. Two passes are needed in this order: the
 * items table gives the current version's id of each record, then the versions table gives the
 * payload stored under that id. Both passes write into the same Switches array through callbacks,
 * and fromPayloads parses the payloads at the end.
 */
#include "datatransfer/DumpedUserManagement.h"

#include "constants/SettingsNames.h"
#include "datastructures/SettingsRecords.h"
#include "dbutils/DumpPrograms.h"
#include "logging/Logger.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace korvane::datatransfer {

namespace {

constexpr int RESTORE_LIMIT_MS = 120000;
constexpr int ERROR_TEXT_CAP = 4096;
const char* const SCHEMA = "public";
const char* const ITEMS_TABLE = "t_applicationsettings";
const char* const VERSIONS_TABLE = "t_applicationsettings_version";

using Row = std::map<std::string, std::string>;

// A value of COPY's text form with its escapes undone.
std::string unescaped(const std::string& field) {
    std::string value;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Works in one pass and takes a backslash together with its follower, so the four
        // characters a\\n give a, a backslash and n, not a line break. A backslash at the very end
        // is kept.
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
    std::size_t start = 0;
    // Empty parts are kept, so "a,,b" gives three; take relies on this when it compares the number
    // of fields with the columns.
    for (std::size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(line.substr(start, end - start));
    parts.push_back(line.substr(start));
    return parts;
}

// The column names of a "COPY public.<table> (a, b, ...) FROM stdin;" line of that table.
std::optional<std::vector<std::string>> copyColumns(const std::string& line, const std::string& table) {
    const std::string head = std::string("COPY ") + SCHEMA + "." + table + " (";
    const std::string tail = ") FROM stdin;";
    // The size test comes before the compare, whose start would wrap around for a line shorter
    // than the tail. The " (" in head keeps t_applicationsettings from matching the lines of
    // t_applicationsettings_version.
    if (line.rfind(head, 0) != 0 || line.size() < head.size() + tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    std::vector<std::string> columns;
    for (std::string column : split(line.substr(head.size(), line.size() - head.size() - tail.size()), ',')) {
        column.erase(0, column.find_first_not_of(' '));
        columns.push_back(column);
    }
    return columns;
}

// The rows of one table's COPY block in pg_restore's text, fed in pieces of any size: each row
// goes to the handler, and a line longer than the cap stops the reading. Holds one line at a time.
class CopyBlockReader {
public:
    CopyBlockReader(std::string table, std::function<void(const Row&)> onRow)
        : table(std::move(table)), onRow(std::move(onRow)) {}

    // False once a line went over the cap.
    bool feed(const char* data, std::size_t size) {
        for (std::size_t start = 0; start < size && !overCap;) {
            const char* end = static_cast<const char*>(std::memchr(data + start, '\n', size - start));
            const std::size_t piece = end ? static_cast<std::size_t>(end - data) - start : size - start;
            // Tested before the append, so line itself stays within the cap; exactly
            // DUMPED_SETTINGS_ROW_CAP bytes still pass. Lines outside the wanted block count too.
            if (line.size() + piece > DUMPED_SETTINGS_ROW_CAP) {
                overCap = true;
                line.clear();
                line.shrink_to_fit();
                break;
            }
            line.append(data + start, piece);
            start += piece;
            // Without a line break the piece stays in line for the next feed: "ab" and then "c\nd"
            // takes abc and keeps d.
            if (end) {
                take();
                ++start;
            }
        }
        return !overCap;
    }
    // Belongs after the last feed, to take a final line that had no line break.
    bool finish() {
        if (!overCap && !line.empty()) take();
        return !overCap;
    }

private:
    void take() {
        // Tested first, so whatever follows the end mark is skipped, even another block of the
        // same table.
        if (done) {
        } else if (!columns) {
            columns = copyColumns(line, table);
        } else if (line == "\\.") {
            done = true;
        } else if (const std::vector<std::string> fields = split(line, '\t'); fields.size() == columns->size()) {
            Row row;
            // The null mark \N is compared before unescaping, which would turn it into a plain N;
            // null and an empty text both become an empty string.
            for (std::size_t i = 0; i < fields.size(); ++i)
                row[(*columns)[i]] = fields[i] == "\\N" ? "" : unescaped(fields[i]);
            onRow(row);
        }
        line.clear();
    }

    const std::string table;
    const std::function<void(const Row&)> onRow;
    std::string line;
    std::optional<std::vector<std::string>> columns;
    bool done = false;
    bool overCap = false;
};

std::string valueOf(const Row& row, const std::string& column) {
    const auto found = row.find(column);
    return found == row.end() ? std::string() : found->second;
}

// The two switches' records: the current version's id of each, then its payload.
struct Switch {
    const std::string& name;
    std::string version;
    std::optional<std::string> payload;
};
using Switches = std::array<Switch, 2>;

Switches switches() {
    // The order matters: fromPayloads reads user management at index 0 and the audit trail at 1.
    return {Switch{constants::USER_MANAGEMENT_SETTINGS, {}, {}}, Switch{constants::AUDIT_TRAIL_SETTINGS, {}, {}}};
}

bool anyVersion(const Switches& held) {
    return std::any_of(held.begin(), held.end(), [](const Switch& s) { return !s.version.empty(); });
}

// The current version's id of each record, from the rows of the items table.
std::function<void(const Row&)> currentVersionsInto(Switches& held) {
    // Keeps a reference to held, which must outlive the reader. A null current_version_id leaves
    // version empty, so the record counts as having none.
    return [&held](const Row& item) {
        for (Switch& s : held)
            if (valueOf(item, "settings_name") == s.name) s.version = valueOf(item, "current_version_id");
    };
}

// The payload of each such version, from the rows of the versions table.
std::function<void(const Row&)> payloadsInto(Switches& held) {
    return [&held](const Row& row) {
        for (Switch& s : held)
            if (!s.version.empty() && valueOf(row, "applicationsettings_version_id") == s.version)
                s.payload = valueOf(row, "settings_value");
    };
}

template <typename Settings, typename Field>
std::optional<bool> switchOf(const std::optional<std::string>& payload, Field field) {
    Settings settings;
    // A missing or unreadable payload gives nothing rather than false, so the caller can tell
    // unknown from switched off.
    if (!payload || !datastructures::settingsFromJson(*payload, &settings)) return std::nullopt;
    return (settings.*field)();
}

DumpedUserManagement fromPayloads(const Switches& held) {
    using namespace proto::korvane::ds::appsettings;
    return {switchOf<UserManagementSettings>(held[0].payload, &UserManagementSettings::enabled),
            switchOf<AuditTrailSettings>(held[1].payload, &AuditTrailSettings::audit_trail_activated),
            {}};
}

DumpedUserManagement tooLarge() {
    logging::logWarning() << "The settings of the dump hold a line over " << DUMPED_SETTINGS_ROW_CAP << " bytes";
    return {std::nullopt, std::nullopt, DUMPED_SETTINGS_TOO_LARGE_REFUSAL_TEXT};
}

// OverCap is kept apart from Failed because it ends in a refusal, while Failed ends in an answer
// with nothing in it.
enum class Streamed { Done, Failed, OverCap };

// Streams pg_restore's data-only text of one table of the dump's application schema to the reader.
Streamed streamTable(const QString& dumpPath, const char* table, CopyBlockReader& reader) {
    QProcess restore;
    restore.setProgram(dbutils::dumpProgramPath(dbutils::PROGRAM_PG_RESTORE));
    restore.setArguments({"--data-only", QString("--schema=%1").arg(SCHEMA), QString("--table=%1").arg(table),
                          "--file=-", dumpPath});
    restore.start();
    QElapsedTimer clock;
    clock.start();
    std::array<char, 65536> piece{};
    QByteArray errors;
    bool within = restore.waitForStarted(RESTORE_LIMIT_MS);
    while (within) {
        errors.append(restore.readAllStandardError());
        if (errors.size() > ERROR_TEXT_CAP) errors.truncate(ERROR_TEXT_CAP);
        // Bytes are looked at before the state, since a finished process may still have output
        // waiting; stopping on the state alone would lose the tail.
        if (restore.bytesAvailable() == 0) {
            if (restore.state() == QProcess::NotRunning) break;
            // After 119000 ms the wait is cut to 1000 ms; with nothing left the loop ends and the
            // run counts as failed.
            const qint64 left = RESTORE_LIMIT_MS - clock.elapsed();
            within = left > 0;
            if (within) restore.waitForReadyRead(static_cast<int>(left));
            continue;
        }
        const qint64 size = restore.read(piece.data(), piece.size());
        if (size > 0 && !reader.feed(piece.data(), static_cast<std::size_t>(size))) {
            restore.kill();
            restore.waitForFinished();
            return Streamed::OverCap;
        }
    }
    // Rows may already have reached the handler by now; the caller drops them because the result
    // is Failed.
    if (!within || restore.exitStatus() != QProcess::NormalExit || restore.exitCode() != 0) {
        logging::logWarning() << "The settings of the dump cannot be read: " << errors.toStdString();
        restore.kill();
        restore.waitForFinished();
        return Streamed::Failed;
    }
    return reader.finish() ? Streamed::Done : Streamed::OverCap;
}

}  // namespace

DumpedUserManagement userManagementEnabledInDumpText(const std::string& text) {
    Switches held = switches();
    CopyBlockReader items(ITEMS_TABLE, currentVersionsInto(held));
    if (!items.feed(text.data(), text.size()) || !items.finish()) return tooLarge();
    if (!anyVersion(held)) return {};
    // A second pass over the same text, so the two blocks may come in either order. If the items
    // row names version 7, the versions row with id 7 supplies the payload.
    CopyBlockReader versions(VERSIONS_TABLE, payloadsInto(held));
    if (!versions.feed(text.data(), text.size()) || !versions.finish()) return tooLarge();
    return fromPayloads(held);
}

DumpedUserManagement dumpedUserManagementEnabled(const QString& dumpPath) {
    Switches held = switches();
    CopyBlockReader items(ITEMS_TABLE, currentVersionsInto(held));
    Streamed streamed = streamTable(dumpPath, ITEMS_TABLE, items);
    // Without a version id a second run could match no row, so it is saved and the answer stays
    // empty.
    if (streamed == Streamed::Done && anyVersion(held)) {
        CopyBlockReader versions(VERSIONS_TABLE, payloadsInto(held));
        streamed = streamTable(dumpPath, VERSIONS_TABLE, versions);
        if (streamed == Streamed::Done) return fromPayloads(held);
    }
    if (streamed == Streamed::OverCap) return tooLarge();
    return {};
}

}  // namespace korvane::datatransfer
