#pragma once

#include <QStringList>
#include <QValidator>

// Base of the interface's text validators: runs one rule (validateInput) over the text and
// publishes its verdict as errorMessage and hasError. The first skipFirstNvalidationCalls calls
// of validate are accepted unjudged. A failing rule gives Intermediate, never Invalid, so the
// field takes the keystroke and shows the error.
class UserInputValidatorBase : public QValidator {
    Q_OBJECT
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage RESET resetErrorMessage NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(int skipFirstNvalidationCalls READ skipFirstNvalidationCalls WRITE setSkipFirstNvalidationCalls RESET resetSkipFirstNvalidationCalls NOTIFY skipFirstNvalidationCallsChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError WRITE setHasError RESET resetHasError NOTIFY hasErrorChanged FINAL)

public:
    explicit UserInputValidatorBase(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    Q_INVOKABLE virtual void setError(const QString& errorMessage);
    Q_INVOKABLE virtual void reset();
    // The rule: true when the text is acceptable, otherwise one message appended.
    virtual bool validateInput(QString& input, int& pos, QStringList& errors) const;

    Q_INVOKABLE QValidator::State validate_interface_wrapper(QString& input, int& pos) const;

    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& errorMessage);
    void resetErrorMessage() { setErrorMessage(QString()); }
    QString name() const { return m_name; }
    void setName(const QString& name);
    int skipFirstNvalidationCalls() const { return m_skipFirstNvalidationCalls; }
    void setSkipFirstNvalidationCalls(int count);
    void resetSkipFirstNvalidationCalls() { setSkipFirstNvalidationCalls(1); }
    bool hasError() const { return m_hasError; }
    void setHasError(bool hasError);
    void resetHasError() { setHasError(false); }

signals:
    void errorMessageChanged();
    void setErrorMessageAndHasErrorPropertiesSignal(QString errorMessage, bool hasError) const;
    void nameChanged();
    void skipFirstNvalidationCallsChanged();
    void hasErrorChanged();

protected:
    // Counts and answers true while calls are still to be skipped.
    bool skipCall() const;
    // Appends the message to a rule's errors and fails the rule.
    static bool fail(QStringList& errors, const QString& message) {
        errors.append(message);
        return false;
    }
    // Length in UTF-16 units of maxLength or more.
    static bool isTooLong(const QString& text, int maxLength) { return text.size() >= maxLength; }

    template <typename Owner, typename T>
    static void assign(Owner* owner, T& field, const T& value, void (Owner::*changed)()) {
        if (field == value) {
            return;
        }
        field = value;
        emit(owner->*changed)();
    }

private slots:
    void onSetErrorMessageAndHasErrorPropertiesSignal(QString errorMessage, bool hasError);

private:
    QString m_errorMessage;
    bool m_hasError = false;
    QString m_name;
    int m_skipFirstNvalidationCalls = 1;
    mutable int validationCallCount = 0;
};
