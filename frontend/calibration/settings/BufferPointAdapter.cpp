#include "frontend/calibration/settings/BufferPointAdapter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace buffer_text {

QString fixed(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("nan");
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // A value that rounds to zero shows no sign ("0", not "-0").
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (digits != text && std::strspn(digits, "0.") == std::strlen(digits)) return QString::fromLatin1(digits);
    return QString::fromLatin1(text);
}

QString general(double value) {
    if (std::isnan(value)) return QStringLiteral("nan");
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return QString::fromLatin1(text);
}

double number(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.compare("nan", Qt::CaseInsensitive) == 0) return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double value = QString::fromLatin1(bytes).toDouble(&ok);
    return ok ? value : 0.0;
}

}  // namespace buffer_text

BufferPointAdapter::BufferPointAdapter() = default;

BufferPointAdapter::BufferPointAdapter(double temperature) : m_temperature(temperature) {}

QString BufferPointAdapter::bufferTemp() const { return buffer_text::general(m_temperature); }

void BufferPointAdapter::setBufferTemp(const QString& text) {
    const double value = text.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : buffer_text::number(text);
    m_temperature = value < 0 ? std::numeric_limits<double>::quiet_NaN() : value;
    emit bufferTempChanged();
    emit isTempValidChanged();
}

QString BufferPointAdapter::bufferValue() const { return buffer_text::fixed(m_phValue, 3); }

void BufferPointAdapter::setBufferValue(const QString& text) {
    m_phValue = text.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : buffer_text::number(text);
    emit bufferValueChanged();
    emit isValueValidChanged();
}

bool BufferPointAdapter::isTempValid() const { return !std::isnan(m_temperature); }

void BufferPointAdapter::setIsTempValid(bool valid) {
    if (tempValidFlag == valid) return;
    tempValidFlag = valid;
    emit isTempValidChanged();
}

bool BufferPointAdapter::isValueValid() const { return !std::isnan(m_phValue); }

void BufferPointAdapter::setIsValueValid(bool valid) {
    if (valueValidFlag == valid) return;
    valueValidFlag = valid;
    emit isValueValidChanged();
}
