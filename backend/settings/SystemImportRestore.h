#pragma once

#include "constants/ImportRefusalTexts.h"
#include "settings/RestoredTimes.h"
#include "korvane_datastructures_datatransfer.pb.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace korvane::applicationsettings {

inline constexpr const char* USER_MANAGEMENT_OFF_REFUSAL_TEXT = constants::IMPORT_MADE_WITH_USER_MANAGEMENT_OFF;
inline constexpr const char* TRAIL_ON_USER_MANAGEMENT_OFF_REFUSAL_TEXT =
    constants::IMPORT_MADE_WITH_TRAIL_ON_USER_MANAGEMENT_OFF;
inline constexpr const char* SETTINGS_UNREADABLE_REFUSAL_TEXT =
    "The audit trail or user management settings of the export cannot be read, so it cannot be imported.";
inline constexpr const char* RESTORED_CALIBRATIONS_UNREADABLE_TEXT =
    "The calibration results of the export cannot be read, so it cannot be imported.";
inline constexpr const char* RESTORED_KEYS_UNREADABLE_TEXT =
    "The keys of the export's tables cannot be read, so it cannot be imported.";
inline constexpr const char* TRAIL_NOT_KEPT_REFUSAL_TEXT = "The audit trail of the instrument could not be kept.";
inline constexpr const char* RESTORE_NOT_LIVE_TEXT =
    "The restored database could not replace the live one, which stays as it was.";
inline constexpr const char* LEFT_OUT_NOTICE_TEXT =
    "Exported audit-trail entries left out, as the instrument's trail holds their ids with another content: ";
// How many of their ids the notice names; the import's trail entry names LEFT_OUT_NAMED.
inline constexpr int LEFT_OUT_NAMED_IN_NOTICE = 2;
inline constexpr const char* RESTORE_CUT_TEXT = constants::IMPORT_RESTORE_CUT;

// The rule a system import's restore holds the restored database to before it goes live.
// A restored database with the audit trail on (or unreadable) and user management off (or
// unreadable) is refused whatever the live trail is: nobody could log in to it.
// While the live audit trail counts as on:
// - a restored database with user management off (or unreadable) is refused, since user management
//   cannot be switched on again without its users;
// - the restored trail is switched on (keepAuditTrailOn);
// - the restored trail holds the entries of both trails, each once, numbered from 1; an entry
//   keeps its user where the restored database holds the user, and names the user in its
//   details otherwise;
// - the import's own entry (its user, the file's name, the approvers and the exported entries left
//   out for live ones of the same id) follows as the next number.
// With the live trail off a restored database whose trail is off goes live as restored; one whose
// trail counts as on (and user management on) holds both trails and the import's entry as above.
// Whatever the trails are, a restored database is refused whole with its reason when its trail or
// results hold a time that names no instant of the years 1 to 9999 (no list would show that row),
// when a calibration result does not read by the rules a client's new result is held to (a payload
// that reads, finite numbers, no NUL character, times that name an instant),
// or when a table it shares with the live schema lacks one of the live table's keys (primary,
// unique, foreign, or a column never empty), which also refuses rows that share an id or number.
class SystemImportRestore {
public:
    using Request = proto::korvane::ds::datatransfer::DataImportRequest;

    // The import the next restore carries out; replaces an earlier one.
    void expect(const Request& request);
    // The restore rule; the import expected is used once.
    bool apply(std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored);
    // Why the last restore was refused; empty when it was not.
    std::string refusal() const;
    // What the last restore the rule let through left out (LEFT_OUT_NOTICE_TEXT with the number
    // and the first LEFT_OUT_NAMED_IN_NOTICE ids of the exported trail entries); empty when it
    // left out nothing.
    std::string notice() const;
    // The restore the rule let through last did not go live: while the live trail counts as on,
    // the live database records that import as refused with RESTORE_NOT_LIVE_TEXT.
    void failedAfterRule(std::unique_ptr<QSqlDatabase> live);
    // A restore of `request` was cut off before the restored database went live: while the live
    // trail counts as on, the live database records that import as refused with RESTORE_CUT_TEXT.
    void failedWhenCut(std::unique_ptr<QSqlDatabase> live, const Request& request);

    // The rule, bound to a shared instance, as the database utilities take it.
    static std::function<bool(std::unique_ptr<QSqlDatabase>, std::unique_ptr<QSqlDatabase>)> ruleOf(
        std::shared_ptr<SystemImportRestore> restore);
    // failedAfterRule, bound to a shared instance, as the database utilities take it.
    static std::function<void(std::unique_ptr<QSqlDatabase>)> failureOf(std::shared_ptr<SystemImportRestore> restore);

private:
    // The rule itself, for the import it stands for.
    bool check(std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored, const Request& request);
    bool refuse(const std::string& reason);

    mutable std::mutex mutex;
    Request expected;
    bool hasExpected = false;
    std::optional<Request> letThrough;  // the import the rule let through last, until it is told
    std::string lastRefusal;
    std::string lastNotice;
};

}  // namespace korvane::applicationsettings
