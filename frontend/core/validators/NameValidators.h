/*
 * Puts one length limit under a family of text validators. MaxLengthValidator holds the maxLength
 * property and the length test; the classes derived from it each add their own validateInput, and
 * two also add switches that change which rules apply. The setters pass the field, the new value
 * and the change signal to assign.
 */
#pragma once

#include "frontend/core/validators/UserInputValidatorBase.h"

// Validators of names and free text. maxLength is exclusive: the longest accepted text has
// maxLength - 1 UTF-16 units.

// The maximum length property the name and address validators share.
class MaxLengthValidator : public UserInputValidatorBase {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength NOTIFY maxLengthChanged)

public:
    using UserInputValidatorBase::UserInputValidatorBase;

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { assign(this, m_maxLength, maxLength, &MaxLengthValidator::maxLengthChanged); }

signals:
    void maxLengthChanged();

protected:
    // Hides the base's function of the same name, so the call must name the base; unqualified, it
    // would find only this one-argument version and not compile.
    bool isTooLong(const QString& text) const { return UserInputValidatorBase::isTooLong(text, m_maxLength); }

private:
    // With 256 the longest accepted text has 255 units.
    int m_maxLength = 256;
};

// Takes letters a to z and digits, at least 4 of them; in the log-in state any text passes.
class UserNameValidator : public MaxLengthValidator {
    Q_OBJECT
    Q_PROPERTY(bool isLoginState READ isLoginState WRITE setIsLoginState NOTIFY isLoginStateChanged)

public:
    using MaxLengthValidator::MaxLengthValidator;

    bool isLoginState() const { return m_isLoginState; }
    void setIsLoginState(bool isLoginState) {
        assign(this, m_isLoginState, isLoginState, &UserNameValidator::isLoginStateChanged);
    }
    // The log-in name error flag that all instances share.
    Q_INVOKABLE bool loginUserNameInputError() const;

    bool validateInput(QString& input, int& pos, QStringList& errors) const override;

signals:
    void isLoginStateChanged();

private:
    bool m_isLoginState = false;
};

// Any characters, at least 4 units, with single whitespace between words: "Jo L" is just long
// enough.
class CompleteNameValidator : public MaxLengthValidator {
    Q_OBJECT

public:
    using MaxLengthValidator::MaxLengthValidator;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};

// At least 4 units of unaccented letters and single spaces, so "Level 2" is refused for its digit.
class RoleNameValidator : public MaxLengthValidator {
    Q_OBJECT

public:
    using MaxLengthValidator::MaxLengthValidator;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};

// Free choice of characters from 3 units on, with no double whitespace and no space at either end.
class BufferNameValidator : public MaxLengthValidator {
    Q_OBJECT

public:
    using MaxLengthValidator::MaxLengthValidator;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};

// The name may be empty and has no minimum length.
class SensorNameValidator : public MaxLengthValidator {
    Q_OBJECT

public:
    using MaxLengthValidator::MaxLengthValidator;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};

// An empty text is valid, so a view that needs an address must ask for one itself.
class EmailValidator : public MaxLengthValidator {
    Q_OBJECT

public:
    using MaxLengthValidator::MaxLengthValidator;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};

// Two switches choose the rules; with both off only the length is tested.
class EmptyTextFieldValidator : public MaxLengthValidator {
    Q_OBJECT
    Q_PROPERTY(bool isCheckEmptyField READ isCheckEmptyField WRITE setIsCheckEmptyField NOTIFY isCheckEmptyFieldChanged)
    Q_PROPERTY(bool isCheckWhiteSpaceAtStartEnd READ isCheckWhiteSpaceAtStartEnd WRITE setIsCheckWhiteSpaceAtStartEnd NOTIFY isCheckWhiteSpaceAtStartEndChanged)

public:
    using MaxLengthValidator::MaxLengthValidator;

    bool isCheckEmptyField() const { return m_isCheckEmptyField; }
    void setIsCheckEmptyField(bool check) {
        assign(this, m_isCheckEmptyField, check, &EmptyTextFieldValidator::isCheckEmptyFieldChanged);
    }
    bool isCheckWhiteSpaceAtStartEnd() const { return m_isCheckWhiteSpaceAtStartEnd; }
    void setIsCheckWhiteSpaceAtStartEnd(bool check) {
        assign(this, m_isCheckWhiteSpaceAtStartEnd, check, &EmptyTextFieldValidator::isCheckWhiteSpaceAtStartEndChanged);
    }

    bool validateInput(QString& input, int& pos, QStringList& errors) const override;

signals:
    void isCheckEmptyFieldChanged();
    void isCheckWhiteSpaceAtStartEndChanged();

private:
    bool m_isCheckEmptyField = false;
    // Wins over m_isCheckEmptyField when both are on, and lets an empty text pass.
    bool m_isCheckWhiteSpaceAtStartEnd = false;
};
