#pragma once

#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <utility>

// The backend's reasons for refusing a system import before it runs, which the touch interface
// shows in its language.
namespace korvane::constants {

// Followed by the number of approvers the request names.
inline const std::string IMPORT_NEEDS_TWO_APPROVERS = "A system import needs the approval of two users; the request names ";
inline const std::string IMPORT_APPROVERS_NOT_DISTINCT = "The two approvers of the import must be two different users";
inline const char* const IMPORT_APPROVER_ORDINALS[] = {"first", "second"};

inline std::string importerApprovesRefusal(const std::string& ordinal) {
    return "The importing user cannot approve the import as " + ordinal + " approver";
}
inline std::string approverMayNotApproveRefusal(const std::string& ordinal) {
    return "The " + ordinal + " approver is no user who may approve the import";
}

// A restore a kill cut short before the restored database went live: the import was not done.
inline constexpr const char* IMPORT_RESTORE_CUT =
    "The restore was cut off before the restored database replaced the live one, which stays as it was.";

// An export whose user management was off, while the live audit trail is on.
inline constexpr const char* IMPORT_MADE_WITH_USER_MANAGEMENT_OFF =
    "The export was made with user management off. It cannot be imported while the audit trail is on.";

// An export whose audit trail was on while its user management was off: nobody could log in to it.
inline constexpr const char* IMPORT_MADE_WITH_TRAIL_ON_USER_MANAGEMENT_OFF =
    "The export was made with the audit trail on and user management off. Nobody could log in to it, so it cannot "
    "be imported.";

// A dump whose settings rows are beyond what the import's check reads.
inline constexpr const char* IMPORT_SETTINGS_ROW_TOO_LARGE =
    "A settings row of the export is larger than any the instrument writes, so it cannot be imported.";

// A system import file larger than any metadata file that is no older single-file export either.
inline constexpr const char* IMPORT_FILE_BEYOND_SYSTEM_EXPORT =
    "The file is larger than any system export's metadata file and holds no database of an older export, so it "
    "cannot be imported.";

// The import file check's reasons.
inline const std::string IMPORT_FILE_EMPTY = "the file is empty";
inline const std::string IMPORT_FILE_ENDS_INSIDE_A_CHARACTER = "the file is truncated: it ends inside a character";
// After the quoted name of a member of an older export whose text is longer than any it holds.
inline const std::string IMPORT_MEMBER_TOO_LONG = " of an older export is longer than any it holds";
// Followed by the offset of the byte and ")".
inline const std::string IMPORT_FILE_NOT_UTF8 = "the file is not UTF-8 text (byte ";

inline std::string importFileTooLarge(std::uintmax_t size, std::uintmax_t maxBytes) {
    return "the file is too large: " + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) +
           " allowed";
}
// The size and the bound of a refusal importFileTooLarge wrote; nothing for any other text.
inline std::optional<std::pair<std::uintmax_t, std::uintmax_t>> importFileTooLargeFigures(const std::string& text) {
    static const std::regex written("the file is too large: ([0-9]{1,19}) bytes, at most ([0-9]{1,19}) allowed");
    std::smatch figures;
    if (!std::regex_match(text, figures, written)) return std::nullopt;
    return std::make_pair(std::stoull(figures[1].str()), std::stoull(figures[2].str()));
}

inline const std::string IMPORT_LOCATION_OUTSIDE_ROOTS = "the location lies outside the storage roots";
inline const std::string IMPORT_LOCATION_EMPTY = "the data location path is empty";
inline const std::string IMPORT_LOCATION_NOT_A_FILE = "the location is not a file";

// What a refusal says when the step that gave its status named no reason of its own.
inline constexpr const char* TRANSFER_NO_USER_PERMISSION = "the request names no user or one without the permission";
inline constexpr const char* TRANSFER_INVALID_FILE = "the file cannot be read, or a file that belongs to it is missing";
inline constexpr const char* TRANSFER_INVALID_FILE_CONTENT = "the file's content fails a content check";
inline constexpr const char* TRANSFER_FILE_TAMPERED = "the file's integrity hash does not match its content";
inline constexpr const char* TRANSFER_DUPLICATE_RECORD = "a record of the file exists already";
inline constexpr const char* TRANSFER_UNSUPPORTED =
    "no importer or exporter serves this data type, file format or version";
inline constexpr const char* TRANSFER_INVALID_REQUEST = "the request's content is not usable";
inline constexpr const char* TRANSFER_FAILED_INSIDE = "the transfer failed inside";

}  // namespace korvane::constants
