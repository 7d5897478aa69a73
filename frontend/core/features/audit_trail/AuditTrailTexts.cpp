/*
 * Turns the English texts that audit-trail entries are stored with into the interface's language,
 * and builds whole entries in either form. Tables pair each known English text with a translation
 * key; a stored text is looked up by exact match, and one without a match passes through
 * unchanged. Which table applies to a detail's value depends on the detail's stored name, so
 * values have to be converted while that name is still in English. shownEntry() puts these steps
 * together for a translated copy, while storedEntry() keeps the English and adds only the user's
 * mark and the approver labels.
 */
#include "frontend/core/features/audit_trail/AuditTrailTexts.h"

#include "backend/audittrail/AuditDetails.h"
#include "datastructures/AuditDescriptionValues.h"
#include "datastructures/AuditEventLabels.h"
#include "frontend/core/services/ImportRefusalText.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace at = proto::korvane::ds::audittrail;

namespace korvane::frontend::audit_trail {

namespace {

// QT_TRANSLATE_NOOP3 expands to a braced pair that fills these two members in this order. The key
// is the source text of the translation and the English its disambiguation, so changing either one
// detaches the entry from its translations. The English also serves as the lookup value for stored
// texts, which means it has to match them letter for letter.
struct Text {
    const char* key;
    const char* english;
};

// Each text's English is the label as it is stored.
const Text kTexts[] = {
    // The labels of the platform events.
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_User_Created", "User Created"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_User_Updated", "User Updated"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_User_Locked", "User Locked"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Role_Created", "Role Created"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Role_Changed", "Role Changed"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Role_Deleted", "Role Deleted"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Logout", "Logout"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Login", "Login"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Settings_Changed", "Settings Changed"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Changed", "Changed"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Started", "Started"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Registration_Rule_Changed", "Registration Rule Changed"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Local_Password_Rule_Changed", "Local Password Rule Changed"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Audit_Trail", "Audit Trail"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Buffer_Imported", "Buffer Imported"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Buffer_Exported", "Buffer Exported"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_System_Imported", "System Imported"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_System_Exported", "System Exported"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Method_Imported", "Method Imported"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Method_Exported", "Method Exported"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Error", "Error"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Software_Update", "Software Update"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Internal_Log_Exported", "Internal Log Exported"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Internal_Log_Imported", "Internal Log Imported"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Unknown", "Unknown"),
    // The product events of calibrations, buffers and methods.
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Calibration_Started", "Calibration Started"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Calibration_Finished", "Calibration Finished"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_LYR_Check_Started", "LYR Check Started"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_LYR_Check_Finished", "LYR Check Finished"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Calibration_Settings_Update", "Calibration Settings Update"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Buffer_Created", "Buffer Created"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Buffer_Updated", "Buffer Updated"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Buffer_Deleted", "Buffer Deleted"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Bufferset_Created", "Bufferset Created"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Bufferset_Updated", "Bufferset Updated"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Bufferset_Deleted", "Bufferset Deleted"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Method_Setting_Updated", "Method Setting Updated"),
    // Items.
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Device_started", "Device started"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Audit_Trail_Activation", "Audit Trail Activation"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_User_Management", "User Management"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Date_Time", "Date / Time"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Data_Import_Export", "Data Import/Export"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Calibration", "Calibration"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Buffer", "Buffer"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Bufferset", "Bufferset"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Method", "Method"),
    // Detail names.
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status", "Status"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Comment", "Comment"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Sensor_ID", "Sensor ID"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Cal_Version", "Cal. Version"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Buffer_Set_with_VersionCal", "Buffer Set with VersionCal"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_UUID_Calmethod", "UUID Calmethod"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Buffer_Name", "Buffer Name"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_UUID_Buffer", "UUID Buffer"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_New_Buffer_Version", "New Buffer Version"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Bufferset_Name", "Bufferset Name"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_UUID_Bufferset", "UUID Bufferset"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_New_Bufferset_Version", "New Bufferset Version"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Full_User_Name", "Full User Name"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_User_ID", "User ID"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_User_UUID", "User UUID"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Role_Name", "Role Name"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_New_Role_Version", "New Role Version"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Role_UUID", "Role UUID"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_New_Date_and_Time", "New Date and Time"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Old_Date_and_Time", "Old Date and Time"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Version_Before", "Version Before"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Version_After", "Version After"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Method_Name", "Method Name"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Method_Version", "Method Version"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_UUID_Method", "UUID Method"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_User_confirmed_overwrite", "User confirmed overwrite?"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_File", "File"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_First_Approver", "First Approver"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Second_Approver", "Second Approver"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason", "Reason"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Operation", "Operation"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Details_Not_Read", "Details Not Read"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Details_Left_Out", "Details Left Out"),
    // The operations an approval is for.
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_System_database_import", "System database import"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Factory_reset", "Factory reset"),
    // The events of the data transfer.
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_System_Import_Refused", "System Import Refused"),
    // The user of entries without one.
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_System_User", "System User"),
};

// The user of an entry whose user the database does not hold.
const Text kUserNotHeld =
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_VAR1_not_in_database", "%1 (not in database)");

// The "User ID" of a refused log-in or approval of a name no user holds.
const Text kUnknownUserName =
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_unknown_user_name", "unknown user name");

// The values of the details the backend adds where it serves less than is stored: a part of the
// stored pairs ("2 of 5", a marker may follow) or the size of details that do not read.
const Text kPartOf = QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_VAR1_of_VAR2", "%1 of %2");
const Text kStoredBytes = QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_VAR1_bytes", "%1 bytes");

// The values the system itself gives a "Status" detail.
const Text kStatusValues[] = {
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_successful", "successful"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_failed", "failed"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_auto", "auto"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_manual", "manual"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_locked", "locked"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_blocked", "blocked"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_password_changed", "password changed"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_active", "active"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_started", "started"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_ready", "ready"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Status_aborted", "aborted"),
};

// The reasons of a refused approval (the English as constants/ApprovalRefusalTexts.h has it).
const Text kApprovalReasons[] = {
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason_wrong_user_name_or_password", "wrong user name or password"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason_the_user_is_locked", "the user is locked"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason_the_user_waits_out_the_pause_after_failed_log_ins",
                       "the user waits out the pause after failed log-ins"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason_the_user_is_blocked", "the user is blocked"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason_the_user_is_not_active", "the user is not active"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason_the_user_has_to_change_the_temporary_password",
                       "the user has to change the temporary password"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason_the_user_lacks_the_permission_to_approve",
                       "the user lacks the permission to approve"),
    QT_TRANSLATE_NOOP3("AuditTrailTexts", "T_Audit_Reason_whoever_started_or_already_approved_cannot_approve",
                       "whoever started or already approved the operation cannot approve it"),
};

// Searches one small table for the exact, case-sensitive English, so "failed" is found among the
// status values and "Failed" is not. The array is taken by reference to let the compiler deduce
// its length. The pointer returned goes into a table of static lifetime and stays valid.
template <std::size_t N>
const Text* textOf(const Text (&texts)[N], const QString& stored) {
    for (const Text& text : texts)
        if (stored == QLatin1String(text.english)) return &text;
    // Null is an ordinary result here: translated() takes it to mean that the stored text is to be
    // shown as it is.
    return nullptr;
}

// The stored text matters only when there is no table entry, which is why callers with a fixed
// entry may pass an empty QString. Qt returns the source text when no loaded translation matches,
// so here the key would appear, not the English.
QString translated(const Text* text, const QString& stored) {
    return text ? QCoreApplication::translate("AuditTrailTexts", text->key, text->english) : stored;
}

// Looks the text up among the labels of kTexts only; the status values, the approval reasons and
// the texts with placeholders are kept out of it. "Buffer Created" is translated through
// T_Audit_Buffer_Created, while a text that is no label, such as a name, comes back unchanged.
QString shown(const QString& stored) {
    // Built on the first call and kept from then on. It holds pointers to the table entries and no
    // translations, so each call translates anew and follows a change of language.
    static const QHash<QString, const Text*> byLabel = [] {
        QHash<QString, const Text*> table;
        // Were two entries to share the same English, the later one would replace the earlier
        // here, so each English text can lead to one key only.
        for (const Text& text : kTexts) table.insert(QString::fromUtf8(text.english), &text);
        return table;
    }();
    return translated(byLabel.value(stored, nullptr), stored);
}

}  // namespace

// The stored bytes are read as UTF-8, the encoding QString::fromStdString() expects.
QString shownText(const std::string& stored) { return shown(QString::fromStdString(stored)); }

namespace {

// Compares with the stored English names, so it has to be given a detail's key before that key is
// translated.
bool namesAnApprover(const std::string& name) { return name == "First Approver" || name == "Second Approver"; }

// An approver the database does not hold, with the mark in the interface's language.
QString shownApprover(const QString& value) {
    // The mark to look for is cut out of the same constant that userOf() fills in: everything
    // after "%1", which is " (not in database)" with its leading space.
    const QString english = QString::fromUtf8(kUserNotHeld.english);
    const QString suffix = english.mid(english.indexOf(QLatin1String("%1")) + 2);
    // A value without the mark is an approver's plain name and stays as it is. So does a value
    // that consists of the mark alone, since no name would be left to put into the translation.
    if (!value.endsWith(suffix) || value.size() == suffix.size()) return value;
    // For "guest1 (not in database)" the 18 characters of the mark are cut off and "guest1" is set
    // into the translated pattern, which may place the name elsewhere than at the start.
    return translated(&kUserNotHeld, english).arg(value.left(value.size() - suffix.size()));
}

// The value of a detail the backend added for what it does not serve, in the interface's language.
QString shownServedPart(const QString& value) {
    // Left open at the end on purpose of the marker that may follow, whereas the pattern for bytes
    // has to match the whole value. No value can match both, so the order of the two checks does
    // not matter.
    static const QRegularExpression partOf(QStringLiteral("^(\\d+) of (\\d+)"));
    static const QRegularExpression bytes(QStringLiteral("^(\\d+) bytes$"));
    // Only the matched part is replaced and the rest is appended untranslated: in "2 of 5 +" the
    // match covers 6 characters, and " +" follows the translated "2 of 5".
    if (const auto m = partOf.match(value); m.hasMatch())
        return translated(&kPartOf, QString()).arg(m.captured(1), m.captured(2)) + value.mid(m.capturedLength());
    if (const auto m = bytes.match(value); m.hasMatch()) return translated(&kStoredBytes, QString()).arg(m.captured(1));
    // A value in neither form is shown as it was served.
    return value;
}

}  // namespace

// Puts the detail's name in front of an approver's value, as in "First Approver: guest1"; other
// details keep the bare value, and so does an approver's value for which
// leftOutOfAuditDescription() holds. The stored name decides whether to label, while the name
// passed beside it, translated or not, is the one written into the text.
QString describedValue(const std::string& storedName, const QString& name, const QString& value) {
    const bool labelled = namesAnApprover(storedName) && !datastructures::leftOutOfAuditDescription(value.toStdString());
    return labelled ? name + QStringLiteral(": ") + value : value;
}

// Chooses the translation by the detail's stored English name. Values of names not handled here
// are returned untouched, so a comment that happens to read "locked" is not translated as a status
// would be.
QString shownDetailValue(const std::string& name, const std::string& stored) {
    const QString value = QString::fromStdString(stored);
    if (namesAnApprover(name)) return shownApprover(value);
    if (name == "Reason") {
        // The texts for refused imports are asked first, and an empty answer means that they do
        // not know this reason. Then the approval reasons are tried, such as "the user is locked",
        // and a reason in neither place is shown as stored.
        const QString known = importRefusalText(stored);
        return known.isEmpty() ? translated(textOf(kApprovalReasons, value), value) : known;
    }
    // Operations share the table of the labels, so a new operation needs its entry in kTexts to be
    // translated.
    if (name == "Operation") return shown(value);
    if (name == korvane::audittrail::UNREAD_DETAILS_KEY || name == korvane::audittrail::LEFT_OUT_DETAILS_KEY)
        return shownServedPart(value);
    // Only the exact placeholder for an unknown name is translated; any other user ID is data and
    // has to stay as recorded.
    if (name == "User ID" && stored == korvane::audittrail::UNKNOWN_USER_NAME) return translated(&kUnknownUserName, value);
    return name == "Status" ? translated(textOf(kStatusValues, value), value) : value;
}

// A product event, when the entry has one, takes precedence over the event number. Without one the
// number is turned into its English label and then translated, with kUserLocked given the same
// label as kUserUpdate.
QString shownEvent(const at::AuditTrail& entry) {
    if (!entry.product_event().empty()) return shownText(entry.product_event());
    return shownText(datastructures::auditEventLabel(entry.event() == at::kUserLocked ? at::kUserUpdate : entry.event()));
}

namespace {

// The user of the entry: the system user without one, the name the backend read, marked where no
// user of the database is linked (the name the entry recorded).
QString userOf(const at::AuditTrail& entry, bool translate) {
    // The name is tested first, so an entry without a name counts as the system's even if it
    // carries a user's identifier.
    if (entry.user_name().empty()) return translate ? shown(QStringLiteral("System User")) : QStringLiteral("System User");
    const QString name = QString::fromStdString(entry.user_name());
    // A linked user needs no mark, so the name is returned alone in both languages.
    if (!entry.useruuidpair().itemuuid().empty()) return name;
    const QString mark = translate ? translated(&kUserNotHeld, QString()) : QString::fromUtf8(kUserNotHeld.english);
    // In the stored form an unlinked "guest1" becomes "guest1 (not in database)", the same form
    // that shownApprover() recognises in approver values.
    return mark.arg(name);
}

}  // namespace

QString shownUser(const at::AuditTrail& entry) { return userOf(entry, true); }

// Gives the same user as shownUser(), but with no-break spaces inside the mark, so that a narrow
// column can wrap between name and mark and not within the mark. Because of those characters the
// result does not compare equal to shownUser() for a marked user whose mark contains spaces.
QString shownUserInRow(const at::AuditTrail& entry) {
    const QString user = shownUser(entry);
    // The system user and linked users carry no mark, so their text keeps its ordinary spaces,
    // including those within a name.
    if (entry.user_name().empty() || !entry.useruuidpair().itemuuid().empty()) return user;
    // The mark follows the name: "%1 (mark)"; its words stay on one line.
    const QString name = QString::fromStdString(entry.user_name());
    // A translation may put the mark before the name or join it without a space. The position of
    // the mark is then not known, and the text is returned unchanged.
    if (!user.startsWith(name + QLatin1Char(' '))) return user;
    // The name and the one space after it are kept, so the line can still break there. For "guest1
    // (not in database)" these are the first 7 characters, and the two spaces within the brackets
    // become U+00A0.
    return user.left(name.size() + 1) + user.mid(name.size() + 1).replace(QLatin1Char(' '), QChar(0x00A0));
}

// Keeps the mark and the system user's name in English, whatever language the interface has.
QString storedUser(const at::AuditTrail& entry) { return userOf(entry, false); }

// Every item opens its details except the two named here. The comparison is with the stored
// English item, so it has to be given the entry as stored; a copy from shownEntry() may hold a
// translated item and would no longer match.
bool opensDetails(const at::AuditTrail& entry) {
    return entry.item() != kDeviceStartedItem && entry.item() != kActivationItem;
}

// Works on a copy and leaves the given entry alone. Pass it an entry as stored, and only once: the
// translated keys would no longer select the right table, and the user's identifier stays empty
// for an unlinked user, so a second pass would add the mark again.
at::AuditTrail shownEntry(const at::AuditTrail& entry) {
    at::AuditTrail printed = entry;
    // The event's text goes into the product event even where the entry had only an event number,
    // because the text has no other field. The number itself is left as it was.
    printed.set_product_event(shownEvent(entry).toStdString());
    printed.set_item(shownText(entry.item()).toStdString());
    printed.set_user_name(shownUser(entry).toStdString());
    // The mutable accessors of protobuf create the details list where the entry had none, so the
    // copy then holds an empty list instead of an unset one.
    for (auto& pair : *printed.mutable_detailslist()->mutable_detailskeyvaluelist()) {
        const QString name = shownText(pair.key());
        // The value has to be set before the key is overwritten, since both calls choose by the
        // stored English key. The value is translated first and labelled afterwards, so the lookup
        // sees it without the name in front.
        pair.set_value(describedValue(pair.key(), name, shownDetailValue(pair.key(), pair.value())).toStdString());
        pair.set_key(name.toStdString());
    }
    return printed;
}

// The counterpart of shownEntry() in the stored English: event, item and detail names remain
// untouched, and only the user and the approvers' values are completed. It too is meant for one
// pass, as a second would turn "First Approver: guest1" into "First Approver: First Approver:
// guest1".
at::AuditTrail storedEntry(const at::AuditTrail& entry) {
    at::AuditTrail kept = entry;
    kept.set_user_name(storedUser(entry).toStdString());
    for (auto& pair : *kept.mutable_detailslist()->mutable_detailskeyvaluelist()) {
        const QString name = QString::fromStdString(pair.key());
        // The key serves as both the stored name and the name to write, since nothing is
        // translated here.
        pair.set_value(describedValue(pair.key(), name, QString::fromStdString(pair.value())).toStdString());
    }
    return kept;
}

}  // namespace korvane::frontend::audit_trail
