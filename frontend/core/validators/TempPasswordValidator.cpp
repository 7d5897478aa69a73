/*
 * Tests a password against the rules that are switched on. Empty and too long texts end the check
 * at once; the other rules are all tried, and each one missed adds its piece to a single message.
 */
#include "frontend/core/validators/TempPasswordValidator.h"

#include <QRegularExpression>

namespace {

struct PasswordPatterns {
    QRegularExpression lower{QStringLiteral("[a-z]")};
    QRegularExpression upper{QStringLiteral("[A-Z]")};
    QRegularExpression digit{QStringLiteral("\\d")};
    // A space does not count as special, while an accented letter does.
    QRegularExpression special{QStringLiteral("[^a-zA-Z0-9 ]")};
};

const PasswordPatterns& patterns() {
    static const PasswordPatterns compiled;
    return compiled;
}

}  // namespace

bool TempPasswordValidator::validateInput(QString& input, int&, QStringList& errors) const {
    if (input.isEmpty()) {
        if (m_isEditMode) return true;
        return fail(errors, tr("T_Input_is_empty_", "Input is empty."));
    }
    // Drops messages gathered before, so this check's message stands alone.
    errors.clear();
    if (input.size() >= m_passwordMaxlength) return fail(errors, tr("T_Too_long", "Too long"));

    const PasswordPatterns& p = patterns();
    QString message;
    bool ok = true;
    if (m_passwordMinLength >= 0 && input.size() < m_passwordMinLength) {
        message += tr("T_Min_Length", "Length >= %1").arg(m_passwordMinLength);
        ok = false;
    }
    if (m_isLowerCase && !input.contains(p.lower)) {
        message += tr("T_Lower_case", ", Lower case");
        ok = false;
    }
    if (m_isCapitalLetter && !input.contains(p.upper)) {
        message += tr("T_Capital_letter", ", Upper case");
        ok = false;
    }
    if (m_isNumbers && !input.contains(p.digit)) {
        message += tr("T_Number", ", Number");
        ok = false;
    }
    if (m_isSpecialChar && !input.contains(p.special)) {
        message += tr("T_Special_char", ", Special char");
        ok = false;
    }
    if (ok) return true;
    // Every piece but the length one begins with a separator. When the length is fine, ", Number,
    // Special char" loses its first two characters and ends as "Number, Special char required."
    int start = 0;
    while (start < message.size() && (message.at(start) == ' ' || message.at(start) == ',')) ++start;
    return fail(errors, message.mid(start) + tr("T_required_", " required."));
}
