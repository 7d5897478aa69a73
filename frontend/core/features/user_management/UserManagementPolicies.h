/*
 * Holds the two rule sets as protobuf messages and offers their choices to QML as list models. The
 * controller feeds it: the apply methods take policies read from the backend, while
 * setFailedAttempts, setUserBlocked and resetFailedAttemtsCounter take the state of the user whose
 * login is being judged. Answers such as checkPassword, checkNumberOfFailedAttempts and the
 * contains getters then come from that stored state, so they are as fresh as the last feed.
 */
#pragma once

#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QElapsedTimer>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <string>
#include <vector>

namespace korvane::clients {
// A forward declaration is enough here, since a shared_ptr member may point to an incomplete type;
// a source file that calls the client has to include its interface.
class IUsermanagementServiceClient;
}

// The registration and local password rules as selection models for the views; writes changed
// rules back, judges candidate passwords and turns failed logins into attempts left, a pause or
// a block.
class UserManagementPolicies : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool autoLogin READ autoLogin NOTIFY autoLoginChanged)
    Q_PROPERTY(GenericListModel* autoLogoutOnInactivitySelectionModel READ autoLogoutOnInactivitySelectionModel CONSTANT)
    Q_PROPERTY(GenericListModel* failedAttemtsSelectionModel READ failedAttemtsSelectionModel CONSTANT)
    Q_PROPERTY(GenericListModel* afterMaxFailedAttemtsSelectionModel READ afterMaxFailedAttemtsSelectionModel CONSTANT)
    Q_PROPERTY(GenericListModel* passwordPropertyModel READ passwordPropertyModel NOTIFY passwordPropertyModelChanged)
    Q_PROPERTY(GenericListModel* minLengthSelectionModel READ minLengthSelectionModel CONSTANT)
    Q_PROPERTY(GenericListModel* maxLengthSelectionModel READ maxLengthSelectionModel CONSTANT)
    Q_PROPERTY(GenericListModel* passwordValiditySelectionModel READ passwordValiditySelectionModel CONSTANT)
    Q_PROPERTY(GenericListModel* repetionSelectionModel READ repetionSelectionModel CONSTANT)

public:
    using RegistrationRulesPolicy = proto::korvane::ds::usermanagement::RegistrationRulesPolicy;
    using LocalPasswordRulesPolicy = proto::korvane::ds::usermanagement::LocalPasswordRulesPolicy;

    UserManagementPolicies(QObject* parent, std::shared_ptr<korvane::clients::IUsermanagementServiceClient> client);

    bool autoLogin() const { return m_autoLogin; }
    // Apart from passwordPropertyModel, the model properties are CONSTANT, so a QML binding never
    // hears of a new pointer. Refill the model objects in place instead of replacing them.
    GenericListModel* autoLogoutOnInactivitySelectionModel() const { return autoLogoutModel; }
    GenericListModel* failedAttemtsSelectionModel() const { return failedAttemptsModel; }
    GenericListModel* afterMaxFailedAttemtsSelectionModel() const { return afterMaxModel; }
    GenericListModel* passwordPropertyModel() const { return propertyModel; }
    GenericListModel* minLengthSelectionModel() const { return minLengthModel; }
    GenericListModel* maxLengthSelectionModel() const { return maxLengthModel; }
    GenericListModel* passwordValiditySelectionModel() const { return validityModel; }
    GenericListModel* repetionSelectionModel() const { return repetitionModel; }

    Q_INVOKABLE QVariantMap updateRegistrationRules(const QString& user_uuid, bool autoLogin,
                                                    const QString& autoLogoutOnInactivitySelectedIndex,
                                                    const QString& failedAttemptsSelectedIndex,
                                                    const QString& afterMaxFailedAttemptsSelectedIndex);
    Q_INVOKABLE QVariantMap updatePasswordRules(const QString& user_uuid, const QVariantList& passwordPropertyModel,
                                                int minLengthSelectedIndex, int maxLengthSelectedIndex,
                                                const QString& passwordValiditySelectedIndex,
                                                const QString& repetitionSelectedIndex);
    Q_INVOKABLE void resetFailedAttemtsCounter();
    Q_INVOKABLE QVariantMap checkNumberOfFailedAttempts();

    void applyRegistrationRules(const RegistrationRulesPolicy& policy);
    void applyLocalPasswordRules(const LocalPasswordRulesPolicy& policy);
    // Returns a copy of the message, so changing the result leaves the rules held here as they
    // are.
    LocalPasswordRulesPolicy localPasswordRules() const { return passwordRules; }
    RegistrationRulesPolicy registrationRules() const { return registration; }
    // The controller's passwordHint takes the presence of an "error" key in this map as the
    // refusal of the password, so that key must stay absent for an acceptable one.
    QVariantMap checkPassword(const QString& password) const;
    // Takes the count and the time text as the backend stores them, both after a refused login and
    // when the controller asks for a user's state on its own.
    void setFailedAttempts(int count, const QString& lastAttempt);
    // The user asked about is stored blocked: the next check answers a block.
    void setUserBlocked();
    // These four read the stored message directly, and an unset protobuf flag reads as false, so a
    // rule that was not delivered does not count as demanded.
    bool containsLowerCaseLetter() const { return passwordRules.password_property_lowercase(); }
    bool containsCapitalLetter() const { return passwordRules.password_property_uppercase(); }
    bool containsNumbers() const { return passwordRules.password_property_numeric(); }
    bool containsSpecialChar() const { return passwordRules.password_property_special_char(); }
    int minLength() const { return passwordRules.min_length(); }
    // Unlike minLength, this answer comes from the fixed limit and not from the stored rules, so
    // applying another policy does not move it.
    int maxLength() const { return kMaxPasswordLength; }

    // Public because the controller's passwordPoliciesMaxlength reads it straight from the class.
    static constexpr int kMaxPasswordLength = 56;

public slots:
    void onLanguageChanged();

signals:
    void passwordPropertyModelChanged();
    void autoLoginChanged();
    void registrationRulesResponse(bool successful);

private:
    void rebuild(IdValueList& options, GenericListModel& model, int defaultIndex);
    static void select(const IdValueList& options, GenericListModel& model, const QString& id);
    QVariantList propertyEntries() const;
    // Milliseconds since the newest failed log-in, on the steady clock from when it was first
    // seen; the wall clock only places it then, at most `pauseMs` back and never ahead.
    qint64 msSinceNewestFailure(const QDateTime& stored, qint64 pauseMs);

    bool m_autoLogin = false;
    // None of these pointers has an initializer, so the constructor must set each one before a
    // getter or property read hands it out.
    GenericListModel* autoLogoutModel;
    GenericListModel* failedAttemptsModel;
    GenericListModel* afterMaxModel;
    GenericListModel* propertyModel;
    GenericListModel* minLengthModel;
    GenericListModel* maxLengthModel;
    GenericListModel* validityModel;
    GenericListModel* repetitionModel;
    std::vector<std::string> minLengthOptions;
    std::vector<std::string> maxLengthOptions;
    IdValueList autoLogoutOptions;
    IdValueList failedAttemptsOptions;
    IdValueList afterMaxOptions;
    IdValueList validityOptions;
    IdValueList repetitionOptions;
    int defaultAutoLogout = 0;
    int defaultFailedAttempts = 1;
    int defaultAfterMax = 1;
    int defaultValidity = 0;
    int defaultRepetition = 0;
    int defaultProperty = 0;
    LocalPasswordRulesPolicy passwordRules;
    RegistrationRulesPolicy registration;
    const QString lowerCaseId = QStringLiteral("LOWER_CASE_LETTER");
    const QString capitalId = QStringLiteral("CAPITAL_LETTER");
    const QString numbersId = QStringLiteral("NUMBERS");
    const QString specialId = QStringLiteral("SPECIAL_CHARACTERS");
    int failedAttempts = 0;
    QString lastFailedAttempt;
    // An age is placedMs plus the time sinceSeen has run: a failure placed at 4000 ms and asked
    // about 10 s later is 14000 ms old, even if the wall clock was changed in between.
    struct SeenFailure {
        QString stored;        // its stored time text
        qint64 placedMs = 0;   // its age when first seen
        QElapsedTimer sinceSeen;
    } seenFailure;
    bool userBlocked = false;
    // Shared with the controller, which creates this object even when it was given no client, so
    // the pointer can be null.
    std::shared_ptr<korvane::clients::IUsermanagementServiceClient> client;
};
