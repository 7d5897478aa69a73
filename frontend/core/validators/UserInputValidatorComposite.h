#pragma once

#include "frontend/core/validators/UserInputValidatorBase.h"

#include <QVector>

// Runs the rules of several validators in order and stops at the first that fails; the
// validators are not owned.
class UserInputValidatorComposite : public UserInputValidatorBase {
    Q_OBJECT

public:
    UserInputValidatorComposite(const QVector<UserInputValidatorBase*>& validators, QObject* parent = nullptr)
        : UserInputValidatorBase(parent), m_validators(validators) {}

    QVector<UserInputValidatorBase*> validators() const { return m_validators; }
    void setValidators(const QVector<UserInputValidatorBase*>& validators) { m_validators = validators; }

    bool validateInput(QString& input, int& pos, QStringList& errors) const override;

private:
    QVector<UserInputValidatorBase*> m_validators;
};
