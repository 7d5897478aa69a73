#pragma once

#include "frontend/core/validators/NameValidators.h"

// Validators of network addresses, storage paths and serial port names.

class IpAddressValidator : public MaxLengthValidator {
    Q_OBJECT

public:
    using MaxLengthValidator::MaxLengthValidator;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};

// A server as an IPv4 address or a host name, at most 253 units.
class NetworkAddressValidator : public UserInputValidatorBase {
    Q_OBJECT

public:
    using UserInputValidatorBase::UserInputValidatorBase;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};

// An IPv4 address, a colon and a port from 1 to 65535. No meta-object of its own: QML and the
// translations see it as its base.
class IpAddressWithPortValidator : public UserInputValidatorBase {
public:
    using UserInputValidatorBase::UserInputValidatorBase;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};

// An absolute path, or a network path with two backslashes before each segment; with
// allowRelativePath a text without a leading slash is judged as if it had one.
class StoragePathValidator : public MaxLengthValidator {
    Q_OBJECT
    Q_PROPERTY(bool allowRelativePath READ allowRelativePath WRITE setAllowRelativePath NOTIFY allowRelativePathChanged)

public:
    using MaxLengthValidator::MaxLengthValidator;

    bool allowRelativePath() const { return m_allowRelativePath; }
    void setAllowRelativePath(bool allow) {
        assign(this, m_allowRelativePath, allow, &StoragePathValidator::allowRelativePathChanged);
    }
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;

signals:
    void allowRelativePathChanged();

private:
    bool m_allowRelativePath = false;
};

class SerialPortNameValidator : public MaxLengthValidator {
    Q_OBJECT

public:
    using MaxLengthValidator::MaxLengthValidator;
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;
};
