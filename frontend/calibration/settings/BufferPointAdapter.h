#pragma once

#include <QObject>
#include <QString>

#include <limits>

// One point of a pH buffer for the editor: a temperature in °C and the pH value there, each
// unset while NaN, read and written as text.
class BufferPointAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString bufferTemp READ bufferTemp WRITE setBufferTemp NOTIFY bufferTempChanged)
    Q_PROPERTY(QString bufferValue READ bufferValue WRITE setBufferValue NOTIFY bufferValueChanged)
    Q_PROPERTY(bool isTempValid READ isTempValid WRITE setIsTempValid NOTIFY isTempValidChanged)
    Q_PROPERTY(bool isValueValid READ isValueValid WRITE setIsValueValid NOTIFY isValueValidChanged)

public:
    BufferPointAdapter();
    // A new point at a temperature, its pH value unset.
    explicit BufferPointAdapter(double temperature);

    QString bufferTemp() const;
    // Empty text or a number below 0 unsets the temperature.
    void setBufferTemp(const QString& text);
    QString bufferValue() const;
    // Empty text unsets the pH value.
    void setBufferValue(const QString& text);
    // Whether the number is set; the written flags are kept but never read back.
    bool isTempValid() const;
    void setIsTempValid(bool valid);
    bool isValueValid() const;
    void setIsValueValid(bool valid);

    double temperature() const { return m_temperature; }
    double phValue() const { return m_phValue; }

signals:
    void bufferTempChanged();
    void bufferValueChanged();
    void isTempValidChanged();
    void isValueValidChanged();

private:
    double m_temperature = std::numeric_limits<double>::quiet_NaN();
    double m_phValue = std::numeric_limits<double>::quiet_NaN();
    bool tempValidFlag = false;
    bool valueValidFlag = false;
};

Q_DECLARE_METATYPE(BufferPointAdapter*)

// The number texts of the buffer pages: fixed with the given decimals, or general with 6
// significant digits, as the C library prints them; NaN is "nan" and a fixed text of zero has no sign.
namespace buffer_text {
QString fixed(double value, int decimals);
QString general(double value);
// The C-locale number of a text; text that is no number gives 0, "nan" gives NaN.
double number(const QString& text);
}  // namespace buffer_text
