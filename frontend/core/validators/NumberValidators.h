#pragma once

#include "frontend/core/validators/UserInputValidatorBase.h"

// A decimal field with a fixed number of decimal places between bottom and top: rewrites the
// decimals while the user types and refuses (Invalid) a sign, a non-number or a value out of
// range.
class DoubleTypeValidator : public UserInputValidatorBase {
    Q_OBJECT
    Q_PROPERTY(double bottom READ bottom WRITE setBottom NOTIFY bottomChanged)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    Q_PROPERTY(double top READ top WRITE setTop NOTIFY topChanged)

public:
    using UserInputValidatorBase::UserInputValidatorBase;

    State validate(QString& input, int& pos) const override;

    double bottom() const { return m_bottom; }
    void setBottom(double bottom);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { assign(this, m_decimals, decimals, &DoubleTypeValidator::decimalsChanged); }
    double top() const { return m_top; }
    void setTop(double top);

signals:
    void bottomChanged();
    void decimalsChanged();
    void topChanged();

private:
    double m_bottom = 0.0;
    int m_decimals = 0;
    double m_top = 0.0;
};

// A number within [min, max], given as texts; integer bounds allow no decimals, decimal bounds
// at most `decimals` places. Reports the error, never refuses the keystroke.
class NumberRangeValidator : public UserInputValidatorBase {
    Q_OBJECT
    Q_PROPERTY(QString min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(QString max READ max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)

public:
    explicit NumberRangeValidator(QObject* parent = nullptr);

    bool validateInput(QString& input, int& pos, QStringList& errors) const override;

    QString min() const { return m_min; }
    void setMin(const QString& min);
    QString max() const { return m_max; }
    void setMax(const QString& max);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { assign(this, m_decimals, decimals, &NumberRangeValidator::decimalsChanged); }

signals:
    void minChanged();
    void maxChanged();
    void decimalsChanged();

private:
    bool hasIntegerBounds() const;
    void setBound(QString& bound, const QString& value, void (NumberRangeValidator::*changed)());
    QString intervalMessage() const;

    QString m_min = QStringLiteral("0");
    QString m_max = QStringLiteral("0");
    int m_decimals = 0;
};
