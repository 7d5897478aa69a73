/*
 * Holds the registration and password policies, offers their choices as list models, and judges
 * passwords and failed logins by them. An update reads the policy in force from the backend,
 * changes a copy and sends it, then applies that copy or, on refusal, the policy just read, so the
 * selections match the outcome. Applying a policy first refills the option lists through
 * onLanguageChanged and then selects by id, which keeps stored values apart from translated text.
 * The password and login checks work on the policies held here without asking the backend.
 */
#include "frontend/core/features/user_management/UserManagementPolicies.h"
#include "utils/DateTimeUtils.h"

#include "backend/clients/IUsermanagementServiceClient.h"
#include "frontend/core/features/user_management/StatusInfo.h"
#include "frontend/core/qmlutils/CoreConstants.h"

#include <QDateTime>
#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;

namespace {

namespace core = korvane::frontend::core;

struct PasswordPatterns {
    QRegularExpression lower{QStringLiteral("[a-z]")};
    QRegularExpression upper{QStringLiteral("[A-Z]")};
    QRegularExpression digit{QStringLiteral("\\d")};
    // The letter classes are ASCII only, so an accented letter counts as special and not as lower
    // or upper case. A space counts as nothing.
    QRegularExpression special{QStringLiteral("[^a-zA-Z0-9 ]")};
    QRegularExpression days{QStringLiteral("^(\\d+) days$")};
};

const PasswordPatterns& patterns() {
    // Compiled at the first call and shared afterwards, so a password check does not build the
    // expressions again.
    static const PasswordPatterns compiled;
    return compiled;
}

// The leading decimal number of a text, 0 when it has none ("OFF").
int leadingNumber(const QString& text) {
    int end = 0;
    while (end < text.size() && text.at(end).isDigit()) ++end;
    // toInt also gives 0 for a number too large for int, so such a text reads like one without
    // digits.
    return text.left(end).toInt();
}

}  // namespace

UserManagementPolicies::UserManagementPolicies(QObject* parent,
                                               std::shared_ptr<korvane::clients::IUsermanagementServiceClient> client)
    : QObject(parent),
      autoLogoutModel(new GenericListModel(this)),
      failedAttemptsModel(new GenericListModel(this)),
      afterMaxModel(new GenericListModel(this)),
      propertyModel(new GenericListModel(this)),
      validityModel(new GenericListModel(this)),
      repetitionModel(new GenericListModel(this)),
      client(std::move(client)) {
    // Gives 17 entries, in which the index is the length minus 4: index 4 stands for length 8.
    // updatePasswordRules turns a selected index back into a length through this list.
    for (int length = 4; length <= 20; ++length) minLengthOptions.push_back(std::to_string(length));
    maxLengthOptions.push_back(std::to_string(kMaxPasswordLength));
    // Created in the body and not in the initializer list because the options have to be filled
    // first.
    minLengthModel = new GenericListModel(minLengthOptions, 0, this);
    maxLengthModel = new GenericListModel(maxLengthOptions, 0, this);
}

void UserManagementPolicies::rebuild(IdValueList& options, GenericListModel& model, int defaultIndex) {
    model.setList(options.list());
    // The default applies only when the model reports no selection after the new list is set; an
    // existing choice is not overruled.
    if (model.selectedIndex() == -1) model.setSelectedIndex(defaultIndex);
}

void UserManagementPolicies::select(const IdValueList& options, GenericListModel& model, const QString& id) {
    // An id that is not among the options leaves the selection unchanged.
    const int index = options.indexOfId(id);
    if (index >= 0) model.setSelectedIndex(index);
}

QVariantList UserManagementPolicies::propertyEntries() const {
    const auto entry = [](const QString& id, const QString& text, bool value) {
        // Nests id and text under "name" and puts the flag beside it. The id identifies the
        // property whatever language the text is in.
        return QVariantMap{{"name", QVariantMap{{"id", id}, {"text", text}}}, {"value", value}};
    };
    return {entry(lowerCaseId, tr("T_Lower_case_letter", "Lower case letter"), passwordRules.password_property_lowercase()),
            entry(capitalId, tr("T_Capital_letter", "Capital letter"), passwordRules.password_property_uppercase()),
            entry(numbersId, tr("T_Numbers", "Numbers"), passwordRules.password_property_numeric()),
            entry(specialId, tr("T_Special_Characters", "Special Characters"),
                  passwordRules.password_property_special_char())};
}

void UserManagementPolicies::onLanguageChanged() {
    qDebug() << "void UserManagementPolicies::onLanguageChanged()";
    const QString off = tr("T_off", "off");
    // Each option list is cleared before it is filled, as this runs again at every language change
    // and every applied policy. The ids do not depend on the language, so they still match stored
    // policies afterwards.
    autoLogoutOptions.clear();
    autoLogoutOptions.append(core::OFF_POLICY(), off);
    autoLogoutOptions.append(core::POLICY_5_MIN(), tr("T_5_min", "5 min"));
    autoLogoutOptions.append(core::POLICY_10_MIN(), tr("T_10_min", "10 min"));
    autoLogoutOptions.append(core::POLICY_30_MIN(), tr("T_30_min", "30 min"));
    autoLogoutOptions.append(core::POLICY_60_MIN(), tr("T_60_min", "60 min"));
    rebuild(autoLogoutOptions, *autoLogoutModel, defaultAutoLogout);

    failedAttemptsOptions.clear();
    failedAttemptsOptions.append(core::OFF_POLICY(), off);
    // Plain numbers need no translation, so id and text are the same.
    for (const char* count : {"3", "5", "10"}) failedAttemptsOptions.append(count, count);
    rebuild(failedAttemptsOptions, *failedAttemptsModel, defaultFailedAttempts);

    afterMaxOptions.clear();
    afterMaxOptions.append(core::POLICY_10_SEC(), tr("T_10_sec", "10 sec"));
    afterMaxOptions.append(core::POLICY_60_SEC(), tr("T_60_sec", "60 sec"));
    afterMaxOptions.append(core::POLICY_120_SEC(), tr("T_120_sec", "120 sec"));
    afterMaxOptions.append(core::POLICY_300_SEC(), tr("T_300_sec", "300 sec"));
    afterMaxOptions.append(core::POLICY_USER_BLOCKED(), tr("T_user_blocked", "user blocked"));
    rebuild(afterMaxOptions, *afterMaxModel, defaultAfterMax);

    // The values come from passwordRules, so those must be current before this point;
    // applyLocalPasswordRules relies on that order.
    propertyModel->setList(propertyEntries());
    if (propertyModel->selectedIndex() == -1) propertyModel->setSelectedIndex(defaultProperty);

    validityOptions.clear();
    validityOptions.append(core::OFF_POLICY(), off);
    validityOptions.append(core::POLICY_30_DAYS(), tr("T_30_days", "30 days"));
    validityOptions.append(core::POLICY_60_DAYS(), tr("T_60_days", "60 days"));
    validityOptions.append(core::POLICY_90_DAYS(), tr("T_90_days", "90 days"));
    validityOptions.append(core::POLICY_180_DAYS(), tr("T_180_days", "180 days"));
    validityOptions.append(core::POLICY_1_YEAR(), tr("T_1_year", "1 year"));
    rebuild(validityOptions, *validityModel, defaultValidity);

    repetitionOptions.clear();
    repetitionOptions.append(core::OFF_POLICY(), off);
    for (const char* count : {"5", "6", "7", "8", "9", "10"}) repetitionOptions.append(count, count);
    rebuild(repetitionOptions, *repetitionModel, defaultRepetition);
}

void UserManagementPolicies::applyRegistrationRules(const RegistrationRulesPolicy& policy) {
    // Must come before the selects: until it has run once the option lists are empty and no id
    // would be found.
    onLanguageChanged();
    select(autoLogoutOptions, *autoLogoutModel, QString::fromStdString(policy.auto_logout_on_inactivity()));
    select(failedAttemptsOptions, *failedAttemptsModel, QString::fromStdString(policy.max_failed_login_attempts()));
    select(afterMaxOptions, *afterMaxModel, QString::fromStdString(policy.after_max_failed_login_attempts()));
    registration = policy;
}

void UserManagementPolicies::applyLocalPasswordRules(const LocalPasswordRulesPolicy& policy) {
    // Assigned first because onLanguageChanged reads the property flags from it.
    passwordRules = policy;
    onLanguageChanged();
    select(repetitionOptions, *repetitionModel, QString::fromStdString(policy.repetition()));
    QString validity = QString::fromStdString(policy.password_validity());
    // The validity may arrive as display text and is turned into an option id before the lookup:
    // "90 days" captures 90 and becomes "90_DAYS". Text that fits none of the forms is looked up
    // unchanged, so a value that is already an id works too.
    const QRegularExpressionMatch days = patterns().days.match(validity);
    if (validity == QLatin1String("off"))
        validity = core::OFF_POLICY();
    else if (validity == QLatin1String("1 year"))
        validity = core::POLICY_1_YEAR();
    else if (days.hasMatch())
        validity = days.captured(1) + QStringLiteral("_DAYS");
    select(validityOptions, *validityModel, validity);
    // A stored length outside 4 to 20 matches no option, so the selection stays where it was,
    // while passwordRules keeps the real value for checkPassword.
    const std::string minLength = std::to_string(policy.min_length());
    for (size_t i = 0; i < minLengthOptions.size(); ++i) {
        if (minLengthOptions[i] == minLength) {
            minLengthModel->setSelectedIndex(static_cast<int>(i));
            break;
        }
    }
}

QVariantMap UserManagementPolicies::updateRegistrationRules(const QString& user_uuid, bool,
                                                            const QString& autoLogoutOnInactivitySelectedIndex,
                                                            const QString& failedAttemptsSelectedIndex,
                                                            const QString& afterMaxFailedAttemptsSelectedIndex) {
    common::GenericResponse reply;
    RegistrationRulesPolicy current;
    // Without the rules in force nothing is sent: an update built on an empty policy would switch
    // rules off that nobody chose to change.
    if (!client || !client->GetRegistrationRulesPolicy(&reply) || !reply.has_data() || !reply.data().UnpackTo(&current)) {
        // Applies the rules already held once more, so that choices made in the interface but not
        // saved return to them.
        applyRegistrationRules(registration);
        return StatusInfo::failed(um::kErrorDb);
    }
    // Starting from the policy just read carries over the fields that this form does not edit.
    RegistrationRulesPolicy updated = current;
    // Despite their names these arguments carry option ids, not positions; they are stored as
    // given, without a check against the option lists.
    updated.set_auto_logout_on_inactivity(autoLogoutOnInactivitySelectedIndex.toStdString());
    updated.set_max_failed_login_attempts(failedAttemptsSelectedIndex.toStdString());
    updated.set_after_max_failed_login_attempts(afterMaxFailedAttemptsSelectedIndex.toStdString());
    updated.mutable_header()->set_editedbyuseruuid(user_uuid.toStdString());
    um::Policy policy;
    policy.set_type(um::kRegistrationRulesPolicy);
    policy.mutable_policy()->PackFrom(updated);
    common::CreateUpateResponse response;
    client->UpdatePolicy(policy, &response);
    QVariantMap result;
    StatusInfo::insert(result, response.status());
    applyRegistrationRules(result.value("status").toBool() ? updated : current);
    return result;
}

QVariantMap UserManagementPolicies::updatePasswordRules(const QString& user_uuid, const QVariantList& properties,
                                                        int minLengthSelectedIndex, int,
                                                        const QString& passwordValiditySelectedIndex,
                                                        const QString& repetitionSelectedIndex) {
    common::GenericResponse reply;
    LocalPasswordRulesPolicy current;
    // The order matters: each test guards the next, from the client pointer to the call, the
    // presence of data and its type.
    if (!client || !client->GetLocalPasswordRules(&reply) || !reply.has_data() || !reply.data().UnpackTo(&current)) {
        applyLocalPasswordRules(passwordRules);
        return StatusInfo::failed(um::kErrorDb);
    }
    LocalPasswordRulesPolicy updated = current;
    // Here the argument is a real position: index 4 reads "8" and sets length 8. Out of range, for
    // example -1 for no selection, the length in force is kept.
    if (minLengthSelectedIndex >= 0 && minLengthSelectedIndex < static_cast<int>(minLengthOptions.size()))
        updated.set_min_length(std::stoi(minLengthOptions[static_cast<size_t>(minLengthSelectedIndex)]));
    updated.set_password_validity(passwordValiditySelectedIndex.toStdString());
    updated.set_repetition(repetitionSelectedIndex.toStdString());
    updated.mutable_header()->set_editedbyuseruuid(user_uuid.toStdString());
    for (const QVariant& element : properties) {
        const QVariantMap entry = element.toMap();
        // Expects "id" and "value" at the top level of each element, not the nested form that
        // propertyEntries builds. An unknown id is ignored, and a property missing from the list
        // keeps its current value.
        const QString id = entry.value("id").toString();
        const bool value = entry.value("value").toBool();
        if (id == lowerCaseId)
            updated.set_password_property_lowercase(value);
        else if (id == capitalId)
            updated.set_password_property_uppercase(value);
        else if (id == numbersId)
            updated.set_password_property_numeric(value);
        else if (id == specialId)
            updated.set_password_property_special_char(value);
    }
    um::Policy policy;
    policy.set_type(um::kLocalPasswordRulesPolicy);
    policy.mutable_policy()->PackFrom(updated);
    common::CreateUpateResponse response;
    client->UpdatePolicy(policy, &response);
    QVariantMap result;
    StatusInfo::insert(result, response.status());
    // On refusal the policy read above is applied and not the older local one, so a change made
    // elsewhere in the meantime shows up.
    applyLocalPasswordRules(result.value("status").toBool() ? updated : current);
    return result;
}

QVariantMap UserManagementPolicies::checkPassword(const QString& password) const {
    const PasswordPatterns& p = patterns();
    QString hint;
    bool ok = true;
    const int minimum = passwordRules.min_length();
    // QString::size counts UTF-16 units, so a character outside the basic plane counts as two. A
    // negative minimum switches the lower limit off and leaves the upper one.
    if (minimum >= 0 && password.size() < minimum) {
        hint = tr("T_min_length", "min length") + ' ' + QString::number(minimum);
        ok = false;
    } else if (password.size() > kMaxPasswordLength) {
        hint = tr("T_max_length", "max length") + ' ' + QString::number(kMaxPasswordLength);
        ok = false;
    }
    // The rules are tested independently and add to the hint, so the user learns everything that
    // is lacking in one go.
    if (passwordRules.password_property_lowercase() && !password.contains(p.lower)) {
        hint += tr("T_lower_case", ", lower case");
        ok = false;
    }
    if (passwordRules.password_property_uppercase() && !password.contains(p.upper)) {
        hint += tr("T_capital_letter", ", capital letter");
        ok = false;
    }
    if (passwordRules.password_property_numeric() && !password.contains(p.digit)) {
        hint += tr("T_number", ", number");
        ok = false;
    }
    if (passwordRules.password_property_special_char() && !password.contains(p.special)) {
        hint += tr("T_special_char", ", special char");
        ok = false;
    }
    // Success returns only "status" and failure only "error", so a caller that reads "status" from
    // a failure gets an invalid value, which converts to false.
    if (ok) return {{"status", true}};
    // Rule texts may start with a comma that joins them to the text before. When no length text
    // comes first that comma is cut off: ", capital letter, number" becomes "capital letter,
    // number".
    int start = 0;
    while (start < hint.size() && (hint.at(start) == ' ' || hint.at(start) == ',')) ++start;
    return {{"error", hint.mid(start) + tr("T_required_", " required.")}};
}

// The backend's count of a user it holds unblocked: a block read before is over.
void UserManagementPolicies::setFailedAttempts(int count, const QString& lastAttempt) {
    failedAttempts = count;
    lastFailedAttempt = lastAttempt;
    userBlocked = false;
}

void UserManagementPolicies::setUserBlocked() {
    // Has to run before the flag is set, as the reset clears the flag too.
    resetFailedAttemtsCounter();
    userBlocked = true;
}

void UserManagementPolicies::resetFailedAttemtsCounter() {
    failedAttempts = 0;
    lastFailedAttempt.clear();
    userBlocked = false;
}

qint64 UserManagementPolicies::msSinceNewestFailure(const QDateTime& stored, qint64 pauseMs) {
    // The clock is compared with the stored time once per stored text; after that the timer
    // measures. Asking again about the same failure therefore continues the measurement and does
    // not restart it.
    if (seenFailure.stored != lastFailedAttempt || !seenFailure.sinceSeen.isValid()) {
        seenFailure.stored = lastFailedAttempt;
        // The clamp covers clocks that disagree: a stored time in the future counts as 0 ms ago,
        // so the wait never exceeds one full pause, and a very old one counts as a pause already
        // served.
        seenFailure.placedMs = std::clamp<qint64>(stored.msecsTo(QDateTime::currentDateTimeUtc()), 0, pauseMs);
        seenFailure.sinceSeen.start();
    }
    // With a 60 s pause and a failure first seen 20 s after it happened, a call 15 s later returns
    // 20000 + 15000 = 35000.
    return seenFailure.placedMs + seenFailure.sinceSeen.elapsed();
}

QVariantMap UserManagementPolicies::checkNumberOfFailedAttempts() {
    const QString maxAttempts = QString::fromStdString(registration.max_failed_login_attempts());
    // With a limit of 5 and 3 failures 2 attempts are left. The result is zero or negative once
    // the limit is reached.
    const int left = leadingNumber(maxAttempts) - failedAttempts;
    QVariantMap result{{"block", false}, {"pause", false}, {"pauseTime", 0}, {"attemptsLeft", left}};
    // The backend blocks at the failure that reaches the limit: a stored block is a block
    // whatever the rules say now.
    if (userBlocked) {
        // The block is reported once: this clears the flag, and a later call judges by the
        // counters again until setUserBlocked is called anew.
        resetFailedAttemtsCounter();
        result["block"] = true;
        result["attemptsLeft"] = 0;
        return result;
    }
    // The switched-off policy is recognised by its id, because its text may have no leading number
    // and the limit of 0 would then look reached at once.
    if (maxAttempts == core::OFF_POLICY() || left > 0) return result;
    const QString afterMax = QString::fromStdString(registration.after_max_failed_login_attempts());
    // This path keeps the counters, so further calls go on answering with a block until they are
    // reset or set again.
    if (afterMax == core::POLICY_USER_BLOCKED()) {
        result["block"] = true;
        return result;
    }
    // Takes the part of the id before the first underscore as seconds: "60_SEC" gives 60000 ms. An
    // id that does not start with a number gives 0 and so no pause.
    const qint64 pauseMs = afterMax.section('_', 0, 0).toLongLong() * 1000;
    const QDateTime last = korvane::utils::storedTimeInstant(lastFailedAttempt);
    // Without a readable time of the last failure there is nothing to measure from, so no pause is
    // reported.
    if (last.isValid()) {
        // Whole seconds, rounded up, as the backend tells them.
        const qint64 remaining = (pauseMs - msSinceNewestFailure(last, pauseMs) + 999) / 1000;
        // Of 60000 ms with 35500 gone, 24500 remain: (24500 + 999) / 1000 gives 25. Even 1 ms left
        // still gives 1, and exactly 0 gives no pause.
        if (remaining > 0) {
            result["pause"] = true;
            result["pauseTime"] = remaining;
        }
    }
    // The next check starts with the full number of attempts. seenFailure is not cleared, so if
    // the same stored failure is set again, its pause goes on from where it was.
    resetFailedAttemtsCounter();
    return result;
}
