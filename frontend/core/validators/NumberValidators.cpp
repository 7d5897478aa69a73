/*
 * Judges number fields in two ways. DoubleTypeValidator overrides validate itself, rewrites the
 * text and returns Invalid to refuse an edit; NumberRangeValidator implements validateInput and
 * only reports errors. Both parse through numberLocale, so the system's language has no influence
 * on what counts as a number.
 */
#include "frontend/core/validators/NumberValidators.h"

#include <QLocale>
#include <QtGlobal>

#include <algorithm>

namespace {

const QChar POINT = QLatin1Char('.');

// The C locale's number syntax: "." the only separator, a group separator ("1,000") no number.
QLocale numberLocale() {
    QLocale c = QLocale::c();
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
    return c;
}

// Pads or cuts the decimals; without a point, a deleted point's trailing zeros go too.
void fitDecimals(QString& input, int pos, int decimals) {
    const int point = input.indexOf(POINT);
    if (point < 0) {
        const QString tail = input.mid(pos);
        // With 2 decimals, deleting the point of "12.00" leaves "1200" and the cursor at 2; the
        // tail "00" goes and "12" remains. Without this the value would jump to 1200.
        if (decimals > 0 && tail.size() == decimals && tail.count(QLatin1Char('0')) == decimals) {
            input.chop(decimals);
        }
        return;
    }
    const int places = input.size() - point - 1;
    // For 2 decimals "1.234" becomes "1.23" and "1.2" becomes "1.20".
    if (places > decimals) {
        input.truncate(point + 1 + decimals);
    } else if (places < decimals) {
        input.append(QString(decimals - places, QLatin1Char('0')));
    }
}

}  // namespace

QValidator::State DoubleTypeValidator::validate(QString& input, int& pos) const {
    if (skipCall()) {
        return Acceptable;
    }
    // Intermediate lets the user clear the field while the error shows. The Invalid returns below
    // send no signal, so a refused edit leaves the error state as it was.
    if (input.isEmpty()) {
        emit setErrorMessageAndHasErrorPropertiesSignal(tr("T_Invalid_number_format_", "Invalid number format!"), true);
        return Intermediate;
    }
    if (input.startsWith(QLatin1Char('+')) || input.startsWith(QLatin1Char('-'))) {
        return Invalid;
    }
    fitDecimals(input, pos, m_decimals);
    bool converted = false;
    const double value = numberLocale().toDouble(input, &converted);
    if (!converted) {
        return Invalid;
    }
    // Clamping leaves a value within the bounds as it is: with 1 to 10, 12 becomes 10, differs and
    // is refused. The fuzzy comparison forgives rounding at the edges.
    const double bounded = std::max(m_bottom, std::min(value, m_top));
    if (!qFuzzyCompare(value, bounded)) {
        return Invalid;
    }
    emit setErrorMessageAndHasErrorPropertiesSignal(QString(), false);
    return Acceptable;
}

void DoubleTypeValidator::setBottom(double bottom) {
    if (qFuzzyCompare(bottom, m_bottom)) {
        return;
    }
    m_bottom = bottom;
    emit bottomChanged();
}

void DoubleTypeValidator::setTop(double top) {
    if (qFuzzyCompare(top, m_top)) {
        return;
    }
    m_top = top;
    emit topChanged();
}

NumberRangeValidator::NumberRangeValidator(QObject* parent) : UserInputValidatorBase(parent) {
    if (hasIntegerBounds()) {
        m_decimals = 0;
    }
}

// Judged by the text, not the value: "10.0" counts as a decimal bound, and one such bound is
// enough to allow decimals.
bool NumberRangeValidator::hasIntegerBounds() const { return !m_min.contains(POINT) && !m_max.contains(POINT); }

void NumberRangeValidator::setBound(QString& bound, const QString& value, void (NumberRangeValidator::*changed)()) {
    if (bound == value) {
        return;
    }
    bound = value;
    // Two integer bounds reset the decimals, so decimals has to be set after the bounds: with "0"
    // and "0", setting 2 and then min to "1" ends at 0.
    if (hasIntegerBounds()) {
        m_decimals = 0;
    }
    emit(this->*changed)();
}

void NumberRangeValidator::setMin(const QString& min) { setBound(m_min, min, &NumberRangeValidator::minChanged); }

void NumberRangeValidator::setMax(const QString& max) { setBound(m_max, max, &NumberRangeValidator::maxChanged); }

QString NumberRangeValidator::intervalMessage() const {
    return tr("T_Please_enter_a_valid_interval_VAR1_VAR2_", "Please enter a valid interval [%1 - %2]").arg(m_min, m_max);
}

bool NumberRangeValidator::validateInput(QString& input, int&, QStringList& errors) const {
    // The trimmed text goes back to the caller through the reference.
    input = input.trimmed();
    if (input.isEmpty()) {
        return fail(errors, intervalMessage());
    }
    const QLocale c = numberLocale();
    bool isInteger = false;
    bool isNumber = false;
    const int integer = c.toInt(input, &isInteger);
    const double number = c.toDouble(input, &isNumber);
    if (!isInteger && !isNumber) {
        return fail(errors, intervalMessage());
    }
    if (hasIntegerBounds()) {
        // toInt fails on "5.0" too; testing for the point first gives the more exact message.
        if (input.contains(POINT)) {
            return fail(errors, tr("T_Decimals_not_allowed_", "Decimals not allowed."));
        }
        // A text that is no base-10 32-bit integer ("1e2", "99999999999") is out of range.
        if (!isInteger || integer < c.toInt(m_min) || integer > c.toInt(m_max)) {
            return fail(errors, intervalMessage());
        }
        return true;
    }
    if (number < c.toDouble(m_min) || number > c.toDouble(m_max)) {
        return fail(errors, intervalMessage());
    }
    const int point = input.indexOf(POINT);
    // Trailing zeros count: "1.250" has 5 - 1 - 1 = 3 places and fails when 2 are allowed.
    if (point >= 0 && input.size() - point - 1 > m_decimals) {
        return fail(errors, tr("T_Max_VAR1_decimal_places_allowed_", "Max %1 decimal places allowed.").arg(m_decimals));
    }
    return true;
}
