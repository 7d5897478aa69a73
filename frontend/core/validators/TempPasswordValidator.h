/*
 * Offers the password rules as properties and checks a text against them. Apart from the upper
 * length limit every rule starts switched off, so a view has to set the ones it wants before
 * typing is judged by them. Each setter gives assign the field, the new value and the signal that
 * tells QML of the change.
 */
#pragma once

#include "frontend/core/validators/UserInputValidatorBase.h"

// Checks a password while it is typed against the local password rules the view hands it, and
// names every missing requirement in one message.
class TempPasswordValidator : public UserInputValidatorBase {
    Q_OBJECT
    Q_PROPERTY(bool isLowerCase READ isLowerCase WRITE setIsLowerCase NOTIFY isLowerCaseChanged)
    Q_PROPERTY(bool isCapitalLetter READ isCapitalLetter WRITE setIsCapitalLetter NOTIFY isCapitalLetterChanged)
    Q_PROPERTY(bool isNumbers READ isNumbers WRITE setIsNumbers NOTIFY isNumbersChanged)
    Q_PROPERTY(bool isSpecialChar READ isSpecialChar WRITE setIsSpecialChar NOTIFY isSpecialCharChanged)
    Q_PROPERTY(int passwordMinLength READ passwordMinLength WRITE setPasswordMinLength NOTIFY passwordMinLengthChanged)
    Q_PROPERTY(int passwordMaxlength READ passwordMaxlength WRITE setPasswordMaxlength NOTIFY passwordMaxlengthChanged)
    Q_PROPERTY(bool isEditMode READ isEditMode WRITE setIsEditMode NOTIFY isEditModeChanged)

public:
    explicit TempPasswordValidator(QObject* parent = nullptr) : UserInputValidatorBase(parent) {}

    // Only reads input and leaves pos unused; a failed check reports one message through errors.
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;

    bool isLowerCase() const { return m_isLowerCase; }
    void setIsLowerCase(bool v) { assign(this, m_isLowerCase, v, &TempPasswordValidator::isLowerCaseChanged); }
    bool isCapitalLetter() const { return m_isCapitalLetter; }
    void setIsCapitalLetter(bool v) { assign(this, m_isCapitalLetter, v, &TempPasswordValidator::isCapitalLetterChanged); }
    bool isNumbers() const { return m_isNumbers; }
    void setIsNumbers(bool v) { assign(this, m_isNumbers, v, &TempPasswordValidator::isNumbersChanged); }
    bool isSpecialChar() const { return m_isSpecialChar; }
    void setIsSpecialChar(bool v) { assign(this, m_isSpecialChar, v, &TempPasswordValidator::isSpecialCharChanged); }
    int passwordMinLength() const { return m_passwordMinLength; }
    void setPasswordMinLength(int v) { assign(this, m_passwordMinLength, v, &TempPasswordValidator::passwordMinLengthChanged); }
    int passwordMaxlength() const { return m_passwordMaxlength; }
    void setPasswordMaxlength(int v) { assign(this, m_passwordMaxlength, v, &TempPasswordValidator::passwordMaxlengthChanged); }
    bool isEditMode() const { return m_isEditMode; }
    void setIsEditMode(bool v) { assign(this, m_isEditMode, v, &TempPasswordValidator::isEditModeChanged); }

signals:
    void isLowerCaseChanged();
    void isCapitalLetterChanged();
    void isNumbersChanged();
    void isSpecialCharChanged();
    void passwordMinLengthChanged();
    void passwordMaxlengthChanged();
    void isEditModeChanged();

private:
    // Asks for one letter from a to z; accented letters do not count.
    bool m_isLowerCase = false;
    bool m_isCapitalLetter = false;
    bool m_isNumbers = false;
    bool m_isSpecialChar = false;
    // Negative means no minimum. A minimum has to stay below passwordMaxlength: with both at 57,
    // 56 units are too short and 57 too long.
    int m_passwordMinLength = -1;
    // Exclusive: with 57 the longest accepted password has 56 units. The limit holds in edit mode
    // too.
    int m_passwordMaxlength = 57;
    // Changes only the empty case, which then passes; a text that is not empty meets the same
    // rules either way.
    bool m_isEditMode = false;
};
