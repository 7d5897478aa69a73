/*
 * Tests a new password against the length limits first and then against the character kinds the
 * policy switches on.
 */
#include "usermanagement/PasswordRules.h"

#include <QRegularExpression>
#include <QString>

namespace korvane::usermanagement {

bool meetsPasswordRules(const std::string& password,
                        const proto::korvane::ds::usermanagement::LocalPasswordRulesPolicy& rules) {
    static const QRegularExpression lower("[a-z]");
    static const QRegularExpression upper("[A-Z]");
    static const QRegularExpression digit("\\d");
    // A character outside ASCII letters, digits and the space counts as special, so an accented
    // letter does too, but never as lower or upper case.
    static const QRegularExpression special("[^a-zA-Z0-9 ]");
    const QString text = QString::fromStdString(password);
    // Counts UTF-16 units, not bytes: "ä" is 1, an emoji outside the basic plane 2.
    const int length = text.length();
    if (rules.min_length() >= 0 && length < rules.min_length()) return false;
    if (length > PASSWORD_MAX_LENGTH) return false;
    if (rules.password_property_lowercase() && !text.contains(lower)) return false;
    if (rules.password_property_uppercase() && !text.contains(upper)) return false;
    if (rules.password_property_numeric() && !text.contains(digit)) return false;
    if (rules.password_property_special_char() && !text.contains(special)) return false;
    return true;
}

}  // namespace korvane::usermanagement
