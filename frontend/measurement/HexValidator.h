#pragma once

#include "frontend/core/validators/UserInputValidatorBase.h"

namespace korvane::sensor {

// Checks a field that takes a hexadecimal value of at most maxBytes bytes, with or without "0x";
// the field shows its text trimmed and upper-cased.
class HexValidator : public UserInputValidatorBase {
    Q_OBJECT
    Q_PROPERTY(int maxBytes READ maxBytes WRITE setMaxBytes NOTIFY maxBytesChanged FINAL)

public:
    explicit HexValidator(QObject* parent = nullptr) : UserInputValidatorBase(parent) {}

    int maxBytes() const { return bytes; }
    void setMaxBytes(int value);

    bool validateInput(QString& input, int& pos, QStringList& errors) const override;

signals:
    void maxBytesChanged();

private:
    int bytes = 4;
};

}  // namespace korvane::sensor
