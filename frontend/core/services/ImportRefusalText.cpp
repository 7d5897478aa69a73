/*
 * Turns a refusal text from the backend into a translated one by comparing it with shared
 * constants. Texts::of() tries the specific reasons first, some by equality and some by a fixed
 * beginning or end around a variable part, which it carries over into the translation. What
 * matches none of them goes to Texts::ofStatus(), which knows the general status texts and returns
 * an empty string for the rest. No state is kept between calls.
 */
#include "frontend/core/services/ImportRefusalText.h"

#include <QCoreApplication>

#include "constants/ImportRefusalTexts.h"

namespace korvane::frontend {

namespace {

// The texts, in the one translation context of the import refusals.
class Texts {
    // Gives this plain class a tr() of its own. The name in the brackets is the context under
    // which the translation files are searched, so changing it would lose the existing
    // translations.
    Q_DECLARE_TR_FUNCTIONS(ImportRefusalText)

public:
    // The specific reason if there is one, otherwise the result of ofStatus().
    static QString of(const std::string& text);
    // The general text of a refusal's status, when the step that refused named no reason.
    static QString ofStatus(const std::string& text);
};

// In each tr() call the first argument is the key to look up and the second, the English wording,
// is Qt's disambiguation text. Both take part in the lookup, so changing either one means updating
// the translation files too.
QString Texts::of(const std::string& text) {
    using namespace korvane::constants;
    // rfind() with position 0 tests only the beginning of the text. What follows the constant is
    // the variable part and replaces %1: a text made of the constant and "1" gives "the request
    // names 1".
    if (text.rfind(IMPORT_NEEDS_TWO_APPROVERS, 0) == 0)
        return tr("T_A_system_import_needs_the_approval_of_two_users_the_request_names_VAR1_",
                  "A system import needs the approval of two users; the request names %1.")
            .arg(QString::fromStdString(text.substr(IMPORT_NEEDS_TWO_APPROVERS.size())));
    if (text == IMPORT_APPROVERS_NOT_DISTINCT)
        return tr("T_The_two_approvers_of_the_import_must_be_two_different_users_",
                  "The two approvers of the import must be two different users.");
    // The approver refusals exist once per ordinal. The sentence to compare with is built from the
    // ordinal by the shared functions, while the translations are whole sentences for each one,
    // since an inserted word would not fit the grammar of every language.
    const std::string first = IMPORT_APPROVER_ORDINALS[0];
    const std::string second = IMPORT_APPROVER_ORDINALS[1];
    if (text == importerApprovesRefusal(first))
        return tr("T_The_importing_user_cannot_approve_the_import_as_first_approver_",
                  "The importing user cannot approve the import as first approver.");
    if (text == importerApprovesRefusal(second))
        return tr("T_The_importing_user_cannot_approve_the_import_as_second_approver_",
                  "The importing user cannot approve the import as second approver.");
    if (text == approverMayNotApproveRefusal(first))
        return tr("T_The_first_approver_is_no_user_who_may_approve_the_import_",
                  "The first approver is no user who may approve the import.");
    if (text == approverMayNotApproveRefusal(second))
        return tr("T_The_second_approver_is_no_user_who_may_approve_the_import_",
                  "The second approver is no user who may approve the import.");
    if (text == IMPORT_LOCATION_OUTSIDE_ROOTS)
        return tr("T_The_location_lies_outside_the_storage_locations_",
                  "The location lies outside the storage locations.");
    // Fixed texts have to match completely; one differing character lets the text fall through to
    // the later checks.
    if (text == IMPORT_LOCATION_EMPTY) return tr("T_No_file_was_chosen_", "No file was chosen.");
    if (text == IMPORT_LOCATION_NOT_A_FILE) return tr("T_The_location_is_not_a_file_", "The location is not a file.");
    if (text == IMPORT_MADE_WITH_USER_MANAGEMENT_OFF)
        return tr("T_The_export_was_made_with_user_management_off_It_cannot_be_imported_while_the_audit_trail_is_on_",
                  "The export was made with user management off. It cannot be imported while the audit trail is on.");
    if (text == IMPORT_MADE_WITH_TRAIL_ON_USER_MANAGEMENT_OFF)
        return tr("T_The_export_was_made_with_the_audit_trail_on_and_user_management_off_",
                  "The export was made with the audit trail on and user management off. Nobody could log in to it, so "
                  "it cannot be imported.");
    if (text == IMPORT_FILE_BEYOND_SYSTEM_EXPORT)
        return tr("T_The_file_is_larger_than_any_system_export_s_metadata_file_",
                  "The file is larger than any system export's metadata file and holds no database of an older "
                  "export, so it cannot be imported.");
    if (text == IMPORT_FILE_EMPTY) return tr("T_The_file_is_empty_", "The file is empty.");
    if (text == IMPORT_RESTORE_CUT)
        return tr("T_The_restore_was_cut_off_before_the_restored_database_replaced_the_live_one_",
                  "The restore was cut off before the restored database replaced the live one, which stays as it was.");
    // The function both recognises the text and extracts its two numbers; an empty result means
    // that it is another text. The order of the arg() calls matters, as each fills the lowest
    // marker left: first the size in %1, then the limit in %2.
    if (const auto figures = importFileTooLargeFigures(text))
        return tr("T_The_file_is_too_large_VAR1_bytes_at_most_VAR2_allowed_",
                  "The file is too large: %1 bytes, at most %2 allowed.")
            .arg(figures->first)
            .arg(figures->second);
    if (text == IMPORT_FILE_ENDS_INSIDE_A_CHARACTER)
        return tr("T_The_file_is_truncated_it_ends_inside_a_character_",
                  "The file is truncated: it ends inside a character.");
    // The text has to start with the constant and end with a bracket. The size check makes sure
    // that something follows the constant, so the length computed below cannot wrap below zero.
    if (text.rfind(IMPORT_FILE_NOT_UTF8, 0) == 0 && text.size() > IMPORT_FILE_NOT_UTF8.size() && text.back() == ')')
        return tr("T_The_file_is_not_UTF_8_text_byte_VAR1_", "The file is not UTF-8 text (byte %1).")
            .arg(QString::fromStdString(
                text.substr(IMPORT_FILE_NOT_UTF8.size(), text.size() - IMPORT_FILE_NOT_UTF8.size() - 1)));
    // Here the variable part comes first and the constant is the end of the text. The size is
    // compared first because the subtraction is unsigned and would wrap for a shorter text; it
    // also leaves at least one character for %1. A text of 50 characters with a constant of 40
    // gives the first 10.
    if (text.size() > IMPORT_MEMBER_TOO_LONG.size() &&
        text.compare(text.size() - IMPORT_MEMBER_TOO_LONG.size(), IMPORT_MEMBER_TOO_LONG.size(), IMPORT_MEMBER_TOO_LONG) == 0)
        return tr("T_VAR1_of_an_older_export_is_longer_than_any_it_holds_",
                  "%1 of an older export is longer than any it holds.")
            .arg(QString::fromStdString(text.substr(0, text.size() - IMPORT_MEMBER_TOO_LONG.size())));
    if (text == IMPORT_SETTINGS_ROW_TOO_LARGE)
        return tr("T_A_settings_row_of_the_export_is_larger_than_any_the_instrument_writes_",
                  "A settings row of the export is larger than any the instrument writes, so it cannot be imported.");
    // Last, so that a general status text is used only when no specific reason matched.
    return ofStatus(text);
}

QString Texts::ofStatus(const std::string& text) {
    using namespace korvane::constants;
    if (text == TRANSFER_NO_USER_PERMISSION)
        return tr("T_The_request_names_no_user_or_a_user_without_the_permission_",
                  "The request names no user, or a user without the permission.");
    if (text == TRANSFER_INVALID_FILE)
        return tr("T_The_file_cannot_be_read_or_a_file_that_belongs_to_it_is_missing_",
                  "The file cannot be read, or a file that belongs to it is missing.");
    if (text == TRANSFER_INVALID_FILE_CONTENT)
        return tr("T_The_file_s_content_fails_a_content_check_", "The file's content fails a content check.");
    if (text == TRANSFER_FILE_TAMPERED)
        return tr("T_The_file_s_integrity_hash_does_not_match_its_content_",
                  "The file's integrity hash does not match its content.");
    if (text == TRANSFER_DUPLICATE_RECORD)
        return tr("T_A_record_of_the_file_exists_already_", "A record of the file exists already.");
    if (text == TRANSFER_UNSUPPORTED)
        return tr("T_No_importer_or_exporter_serves_this_data_type_file_format_or_version_",
                  "No importer or exporter serves this data type, file format or version.");
    if (text == TRANSFER_INVALID_REQUEST)
        return tr("T_The_request_s_content_is_not_usable_", "The request's content is not usable.");
    if (text == TRANSFER_FAILED_INSIDE)
        return tr("T_The_transfer_failed_inside_the_instrument_", "The transfer failed inside the instrument.");
    // An empty result is how the caller learns that the text is not a known refusal.
    return {};
}

}  // namespace

QString importRefusalText(const std::string& backendText) { return Texts::of(backendText); }

}  // namespace korvane::frontend
