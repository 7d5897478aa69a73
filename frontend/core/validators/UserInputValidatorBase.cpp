/*
 * Judges text in a const method and still updates the object's properties. QValidator declares
 * validate const, so it cannot call the setters; it emits a const signal instead, which the
 * constructor has connected to a slot of the same object, and that slot writes hasError and then
 * errorMessage. Subclasses change the verdict by overriding validateInput; the one here accepts
 * everything.
 */
#include "frontend/core/validators/UserInputValidatorBase.h"

UserInputValidatorBase::UserInputValidatorBase(QObject* parent) : QValidator(parent) {
    connect(this, &UserInputValidatorBase::setErrorMessageAndHasErrorPropertiesSignal, this,
            &UserInputValidatorBase::onSetErrorMessageAndHasErrorPropertiesSignal);
}

bool UserInputValidatorBase::skipCall() const {
    // The counter is mutable so that this const method can advance it. With a limit of 1, the
    // first call finds 0 < 1 and is skipped, the second finds 1 < 1 false and is judged.
    if (validationCallCount < m_skipFirstNvalidationCalls) {
        ++validationCallCount;
        return true;
    }
    return false;
}

QValidator::State UserInputValidatorBase::validate(QString& input, int& pos) const {
    if (skipCall()) {
        return Acceptable;
    }
    QStringList errors;
    if (validateInput(input, pos, errors)) {
        emit setErrorMessageAndHasErrorPropertiesSignal(QString(), false);
        return Acceptable;
    }
    emit setErrorMessageAndHasErrorPropertiesSignal(errors.join(QStringLiteral(", ")), true);
    return Intermediate;
}

QValidator::State UserInputValidatorBase::validate_interface_wrapper(QString& input, int& pos) const {
    return validate(input, pos);
}

bool UserInputValidatorBase::validateInput(QString&, int&, QStringList&) const { return true; }

// Shows an error found outside the rule; the next judged validate call overwrites it.
void UserInputValidatorBase::setError(const QString& errorMessage) {
    setHasError(true);
    setErrorMessage(errorMessage);
}

void UserInputValidatorBase::reset() {
    setSkipFirstNvalidationCalls(1);
    setErrorMessage(QString());
    setHasError(false);
}

void UserInputValidatorBase::onSetErrorMessageAndHasErrorPropertiesSignal(QString errorMessage, bool hasError) {
    setHasError(hasError);
    setErrorMessage(errorMessage);
}

void UserInputValidatorBase::setErrorMessage(const QString& errorMessage) {
    assign(this, m_errorMessage, errorMessage, &UserInputValidatorBase::errorMessageChanged);
}

void UserInputValidatorBase::setName(const QString& name) { assign(this, m_name, name, &UserInputValidatorBase::nameChanged); }

void UserInputValidatorBase::setSkipFirstNvalidationCalls(int count) {
    assign(this, m_skipFirstNvalidationCalls, count, &UserInputValidatorBase::skipFirstNvalidationCallsChanged);
}

void UserInputValidatorBase::setHasError(bool hasError) {
    assign(this, m_hasError, hasError, &UserInputValidatorBase::hasErrorChanged);
}
