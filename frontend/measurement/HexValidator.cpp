/*
 * Normalises the typed text in place, then rejects it at the first failed check: empty, not
 * hexadecimal, or too long.
 */
#include "frontend/measurement/HexValidator.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace korvane::sensor {

void HexValidator::setMaxBytes(int value) {
    if (bytes == value) return;
    bytes = value;
    emit maxBytesChanged();
}

bool HexValidator::validateInput(QString& input, int&, QStringList& errors) const {
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
    // The caller's text changes even when validation fails. Upper-casing also turns a typed "0x"
    // into the "0X" tested below.
    input = input.trimmed().toUpper();
    QString digits = input;
    if (digits.startsWith(QLatin1String("0X"))) digits.remove(0, 2);
    if (digits.isEmpty()) return fail(errors, QCoreApplication::translate("korvane::sensor::HexValidator", "T_Please_enter_a_hex_value_", "Please enter a hex value!"));
    if (!hexDigits.match(digits).hasMatch()) {
        return fail(errors, QCoreApplication::translate("korvane::sensor::HexValidator", "T_Only_hex_characters_0_9_A_F_allowed_", "Only hex characters (0-9, A-F) allowed!"));
    }
    // Two digits make a byte: with 4 bytes, 8 digits pass and 9 fail. Leading zeros count, the
    // prefix does not.
    if (digits.size() > 2 * bytes) {
        return fail(errors, QCoreApplication::translate("korvane::sensor::HexValidator", "T_Value_exceeds_max_VAR1_bytes_", "Value exceeds max %1 byte(s)!").arg(bytes));
    }
    return true;
}

}  // namespace korvane::sensor
