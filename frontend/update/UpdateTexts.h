#pragma once

#include <QString>
#include <QtGlobal>

#include <string>

namespace korvane {

// A text the update client reports when it refuses or fails: its catalogue key (context
// "UpdateText") and its English form, which logs and peers read. "%1" stands for a detail such as a
// member's name; a frame's "%1" holds another text.
struct UpdateText {
    const char* key;
    const char* english;
};

namespace update_texts {

inline constexpr UpdateText IMAGE_HAS_ERROR =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Image_has_error", "Image info or image has error");
inline constexpr UpdateText IMAGE_NOT_AVAILABLE =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Image_not_available", "Image info or image is not available");
inline constexpr UpdateText ARCHIVE_MALFORMED =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Archive_malformed_VAR1", "Package archive is malformed: %1");
inline constexpr UpdateText UNEXPECTED_MEMBER =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Unexpected_member_VAR1", "Package holds an unexpected member: %1");
inline constexpr UpdateText MEMBER_NOT_REGULAR =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Member_not_regular_VAR1", "Package member is not a regular file: %1");
inline constexpr UpdateText MEMBER_TWICE =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Member_twice_VAR1", "Package holds a member twice: %1");
inline constexpr UpdateText SIGNATURE_MISSING =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Signature_missing", "Package signature is missing");
inline constexpr UpdateText SIGNING_KEY_MISSING =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Signing_key_missing", "Update signing key not available");
inline constexpr UpdateText SIGNATURE_MISMATCH =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Signature_mismatch", "Package signature does not match");
inline constexpr UpdateText NO_HASHES = QT_TRANSLATE_NOOP3("UpdateText", "T_Update_No_hashes", "Image info has no hashes");
inline constexpr UpdateText NOT_FILESYSTEM_CPIO =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Not_filesystem_cpio", "Image source is not filesystem cpio");
inline constexpr UpdateText NO_IMAGE_SIZE =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_No_image_size", "Image info has no valid image size");
inline constexpr UpdateText IMAGE_NOT_OPENED =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Image_not_opened", "Image file cannot be opened");
inline constexpr UpdateText SIZE_MISMATCH =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Size_mismatch", "Image size does not match");
inline constexpr UpdateText HASHES_MISMATCH =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Hashes_mismatch", "Hashes do not match");

// The session's frames around a package's reason.
inline constexpr UpdateText PACKAGE_NOT_VALID =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Package_not_valid_VAR1",
                       "Update Session Manager: ERROR: Update package is not valid. (%1)");
inline constexpr UpdateText PACKAGE_NOT_PREPARED =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Package_not_prepared_VAR1",
                       "Update Session Manager: Unable to prepare package for update (%1)");
inline constexpr UpdateText SESSION_INIT_EXCEPTION =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Session_init_exception",
                       "Update Session Manager: Error: Exception: while init update session.");

// The manager's and the service menu's refusals.
inline constexpr UpdateText MANAGER_PACKAGE_NOT_FOUND =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Manager_package_not_found", "The Selected Update Package not found.");
inline constexpr UpdateText SESSION_NOT_STARTED =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Session_not_started", "Unable to start a update session.");
inline constexpr UpdateText ALREADY_IN_PROGRESS =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Already_in_progress", "Can not Update, it is already in progress.");
inline constexpr UpdateText REBOOT_NEEDED =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Reboot_needed", "System need to be rebooted.");
inline constexpr UpdateText ENGINE_ABORTED =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Engine_aborted", "Upadate aborted by update Engine.");
inline constexpr UpdateText UPDATE_FAILED_SEE_LOGS =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Failed_see_logs",
                       "Update Failed. For further information, please check update logs");
inline constexpr UpdateText PACKAGE_NOT_FOUND =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Package_not_found", "The selected Updated Package is not found.");
inline constexpr UpdateText PACKAGE_NOT_ALLOWED =
    QT_TRANSLATE_NOOP3("UpdateText", "T_Update_Package_not_allowed_VAR1_VAR2",
                       "The selected Updated Package is not allowed to be installed. \"%1\" is not an image of this "
                       "device (%2).");

}  // namespace update_texts

// The English form of a text with its detail in place of "%1".
std::string englishUpdateText(const UpdateText& text, const std::string& detail = {});

// A reported English update text in the installed catalogue's language: a known frame with its
// inner text, a known text with its details; unknown texts and details stay as they are, and a
// text the catalogue lacks stays English.
QString shownUpdateText(const QString& english);

}  // namespace korvane
