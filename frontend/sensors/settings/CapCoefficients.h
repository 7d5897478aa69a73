#pragma once

#include <QString>
#include <QStringList>

// The cap coefficients of an optical BOD probe: k1 to k5 (8 hexadecimal digits each) and the
// check value kc (2 digits), whose 8-bit sum with the 20 bytes of k1 to k5 is zero.
namespace korvane::frontend::sensors::capcoefficients {

// Length of the stored form: k1 to k5 and kc without separators.
constexpr int STORED_LENGTH = 42;

// One field trimmed, upper case, without "0X", padded on the left to digits and cut to its
// rightmost digits.
QString normalised(const QString& field, int digits);

// Whether kc matches k1 to k5; characters that are no hexadecimal digit count as 0.
bool checksumMatches(const QStringList& fields);

// The 42-character stored form of the six fields, each normalised.
QString storedForm(const QStringList& fields);

// The six fields of a stored form; empty unless the text has exactly 42 characters.
QStringList split(const QString& stored);

}  // namespace korvane::frontend::sensors::capcoefficients
