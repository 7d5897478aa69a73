/*
 * Joins six hexadecimal coefficient fields into one stored text, cuts such a text into fields
 * again, and tests the check value. Joining and checking both pass a field through normalised with
 * its width from digitWidth, so the two work on the same digits. The order of the fields in the
 * list is their order in the stored text.
 */
#include "frontend/sensors/settings/CapCoefficients.h"

#include <cstdint>

namespace korvane::frontend::sensors::capcoefficients {

namespace {

constexpr int COEFFICIENT_DIGITS = 8;
constexpr int CHECK_DIGITS = 2;
constexpr int FIELD_COUNT = 6;

int digitWidth(int field) { return field < FIELD_COUNT - 1 ? COEFFICIENT_DIGITS : CHECK_DIGITS; }

int digitValue(QChar c) {
    bool ok = false;
    const int value = QString(c).toInt(&ok, 16);
    return ok ? value : 0;
}

// Two digits as one byte, first digit the high nibble.
uint8_t byteAt(const QString& digits, int position) {
    return static_cast<uint8_t>(digitValue(digits.at(position)) << 4 | digitValue(digits.at(position + 1)));
}

}  // namespace

QString normalised(const QString& field, int digits) {
    QString text = field.trimmed().toUpper();
    if (text.startsWith(QLatin1String("0X"))) text.remove(0, 2);
    // Short input gains zeros and long input loses its leading digits: with 8 digits, "0x1f"
    // becomes "0000001F".
    return text.rightJustified(digits, QLatin1Char('0')).right(digits);
}

bool checksumMatches(const QStringList& fields) {
    if (fields.size() != FIELD_COUNT) return false;
    uint8_t sum = 0;
    for (int field = 0; field < FIELD_COUNT; ++field) {
        const QString digits = normalised(fields.at(field), digitWidth(field));
        // The sum wraps at 256: when the bytes of k1 to k5 add up to 0xF0, kc must be "10". Both
        // widths are even, so byteAt finds its second digit.
        for (int position = 0; position < digits.size(); position += 2) sum += byteAt(digits, position);
    }
    return sum == 0;
}

QString storedForm(const QStringList& fields) {
    QString stored;
    for (int field = 0; field < fields.size() && field < FIELD_COUNT; ++field)
        stored += normalised(fields.at(field), digitWidth(field));
    return stored;
}

QStringList split(const QString& stored) {
    if (stored.size() != STORED_LENGTH) return {};
    QStringList fields;
    // Only the last field is shorter, so the offsets hold: kc starts at 5 * 8 = 40 and takes 2
    // characters.
    for (int field = 0; field < FIELD_COUNT; ++field)
        fields << stored.mid(field * COEFFICIENT_DIGITS, digitWidth(field));
    return fields;
}

}  // namespace korvane::frontend::sensors::capcoefficients
