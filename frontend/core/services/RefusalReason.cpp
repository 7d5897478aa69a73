/*
 * Picks one translated sentence that explains a refused reply. Both public functions first handle
 * a missing answer, then ask statedReason() for what the reply itself says, and differ only in the
 * sentence used when it says nothing. statedReason() tries its sources from the most specific to
 * the least, and an empty string from one means that the next is tried.
 */
#include "frontend/core/services/RefusalReason.h"

#include "constants/NameLimits.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QCoreApplication>

namespace korvane::frontend {

namespace {

namespace um = proto::korvane::ds::usermanagement;
namespace st = proto::korvane::ds::status;

// The texts, in the one translation context of the reasons.
class Texts {
    // The context name under which the translations are looked up; it has to stay in step with the
    // translation files.
    Q_DECLARE_TR_FUNCTIONS(RefusalReason)

public:
    static QString ofCode(int code);
    static QString ofDatabase(const st::Error& error);
    static QString noAnswer() { return tr("T_The_backend_did_not_answer", "The backend did not answer."); }
    static QString nameTooLong() {
        // The limit comes from the shared constant, so the sentence follows a change of the cap
        // without a new translation.
        return tr("T_The_name_is_longer_than_VAR1_bytes_", "The name is longer than %1 bytes.")
            .arg(constants::MAX_NAME_BYTES);
    }
    static QString notStored() {
        return tr("T_The_backend_did_not_store_the_change", "The backend did not store the change.");
    }
    static QString notGiven() { return tr("T_The_backend_did_not_give_the_data_", "The backend did not give the data."); }
};

// The text of a user-management code; empty for kOk and codes of no meaning to the user.
QString Texts::ofCode(int code) {
    // The code is a plain int, so values outside the enum are possible too; they end in the
    // default branch.
    switch (code) {
        case um::kErrorDb:
            return tr("T_The_database_could_not_be_read_or_written_", "The database could not be read or written.");
        case um::kNotFound: return tr("T_The_record_was_not_found_", "The record was not found.");
        case um::kAlreadyExists: return tr("T_The_name_is_already_taken_", "The name is already taken.");
        case um::kInvalidCredentials: return tr("T_Wrong_user_name_or_password_", "Wrong user name or password.");
        case um::kInvalidRole: return tr("T_The_role_is_not_valid_", "The role is not valid.");
        case um::kInvalidUser: return tr("T_The_user_is_not_valid_", "The user is not valid.");
        case um::kInvalidPermission:
            return tr("T_The_acting_user_lacks_the_permission_", "The acting user lacks the permission.");
        case um::kUsernameAlreadyExists:
            return tr("T_The_user_name_is_already_taken_", "The user name is already taken.");
        case um::kRoleNameAlreadyExists:
            return tr("T_The_role_name_is_already_taken_", "The role name is already taken.");
        case um::kPasswordNotUnique: return tr("T_The_password_was_used_before_", "The password was used before.");
        case um::kInvalidInput: return tr("T_The_input_is_not_valid_", "The input is not valid.");
        case um::kUserLocked: return tr("T_The_user_is_locked_", "The user is locked.");
        case um::kUserBlocked: return tr("T_The_user_is_blocked_", "The user is blocked.");
        case um::KUserHasToChangePassword:
            return tr("T_The_user_has_to_change_the_password_", "The user has to change the password.");
        case um::kUserIsNotActive: return tr("T_The_user_is_not_active_", "The user is not active.");
        case um::kError:
            return tr("T_The_backend_met_an_unexpected_error_", "The backend met an unexpected error.");
        case um::kRoleIsUsedByUser: return tr("T_The_role_is_used_by_a_user_", "The role is used by a user.");
        case um::kPasswordIsNotValid:
            return tr("T_The_password_does_not_meet_the_password_rules_",
                      "The password does not meet the password rules.");
        // Empty rather than a general sentence, so that statedReason() can still use the database
        // code or the backend's own text.
        default: return {};
    }
}

QString Texts::ofDatabase(const st::Error& error) {
    // Only a lost connection has its own sentence; each other code counts as a failed read or
    // write.
    if (error.enum_code() == st::kDbConnectionError)
        return tr("T_The_backend_has_no_connection_to_the_database_",
                  "The backend has no connection to the database.");
    return tr("T_The_database_could_not_be_read_or_written_", "The database could not be read or written.");
}

// What the status itself says; empty when it says nothing.
QString statedReason(const st::RequestStatus& status) {
    // Protobuf gives a default error when none is set, so the text is then empty and the reference
    // stays valid.
    const std::string& text = status.error().text();
    // Checked before the codes, so that the user learns the actual limit even when the reply also
    // carries a code with a more general sentence.
    if (constants::isNameTooLongRefusal(text)) return Texts::nameTooLong();
    um::ExtendedStatus extended;
    // The extended status can hold any message type. UnpackTo() fails for a type other than
    // ExtendedStatus, and the code is then not looked at.
    if (status.has_extended_status() && status.extended_status().UnpackTo(&extended)) {
        // A code without a sentence, such as kOk, does not end the search. A reply with kNotFound
        // gives "The record was not found.", whereas one with kOk and a database code goes on to
        // the database sentence.
        if (const QString known = Texts::ofCode(extended.status()); !known.isEmpty()) return known;
    }
    if (status.error().has_enum_code()) return Texts::ofDatabase(status.error());
    // The last source is the backend's text as it came, untranslated and possibly empty.
    return QString::fromStdString(text);
}

}  // namespace

QString refusalReason(const st::RequestStatus& status, bool answered) {
    // Without an answer the status holds nothing the backend said, so it is not read at all.
    if (!answered) return Texts::noAnswer();
    const QString stated = statedReason(status);
    return stated.isEmpty() ? Texts::notStored() : stated;
}

QString readRefusalReason(const st::RequestStatus& status, bool answered) {
    if (!answered) return Texts::noAnswer();
    const QString stated = statedReason(status);
    // Same search as in refusalReason(), but a read changes nothing, so the fallback speaks of
    // data not given instead of a change not stored.
    return stated.isEmpty() ? Texts::notGiven() : stated;
}

}  // namespace korvane::frontend
