/*
 * Finds the translation catalogues in a directory, offers their codes as a list and installs one
 * of them in the application. The constructor only builds the list; a language becomes active
 * through fetchBackendData, updateLanguageSettings or setLanguage. If the backend does not answer
 * the first read, the default is shown and the read is repeated in the background. Two flags steer
 * that repetition: one keeps it to a single chain, the other ends it once the user has chosen.
 * Both are touched on the controller's thread, and the worker only carries the request.
 */
#include "frontend/core/features/settings/LanguageController.h"

#include "frontend/constants/LocalizationDir.h"
#include "frontend/core/features/settings/DevelopmentMode.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"
#include "utils/TargetHardware.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

#include <set>

using korvane::logging::logCritical;
using korvane::logging::logDebug;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

// Used when the stored language cannot be taken, and then only if its catalogue is among the
// offered ones.
const QString& LanguageController::defaultLanguage() {
    static const QString code = QStringLiteral("en_US");
    return code;
}

QString LanguageController::translationDirectory() {
    return korvane::utils::isTargetHardware() ? korvane::frontend::constants::LOCALIZATION_DIR
                                              : QCoreApplication::applicationDirPath();
}

LanguageController::LanguageController(QObject* parent, UserMangementController* userManagement,
                                       std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                       std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                                       QObject*, const QStringList& productionLanguages, const QString& directory)
    : BaseController(QStringLiteral("LanguageController"), parent, std::move(auditTrailClient)),
      userManagement(userManagement),
      settingsClient(std::move(settingsClient)),
      directory(directory.isEmpty() ? translationDirectory() : directory) {
    // Here this-> is needed, because the parameter of the same name may be empty while the member
    // already holds the fallback.
    const QStringList files = QDir(this->directory).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::NoSort);
    logDebug() << "LanguageController: Found translation files:" << files.join(QLatin1Char(',')).toStdString();
    // The code is the file name up to its first dot, so "de_DE.qm" and "de_DE.extra.qm" both give
    // "de_DE"; the set keeps it once. It also makes the unsorted directory listing harmless.
    std::set<QString> codes;
    for (const QString& file : files) {
        const QString code = file.section(QLatin1Char('.'), 0, 0);
        if (code.isEmpty() || code.contains(QLatin1Char(' '))) continue;
        codes.insert(code);
    }
    QStringList kept;
    if (korvane::frontend::isDevelopmentMode()) {
        logInformation() << "LanguageController: Development mode: Loading all available languages";
        for (const QString& code : codes) kept.append(code);
    } else {
        for (const QString& code : codes) {
            // The two en_US variants stay out of production even if the list passed in names them.
            if (productionLanguages.contains(code) && code != QLatin1String("en_US_develop") &&
                code != QLatin1String("en_US_untranslated"))
                kept.append(code);
        }
        logInformation() << "LanguageController: Production mode: Loading only the production languages"
                         << productionLanguages.join(QLatin1Char(',')).toStdString();
    }
    kept.sort();
    for (const QString& code : kept) {
        // The sorted order fixes the meaning of selectedIndex, which is a position in this list.
        m_languages.append(code);
        logInformation() << "LanguageController: Available language:" << code.toStdString();
    }
}

// The application holds a plain pointer to the translator inside catalogue, so it is taken out
// before the members are destroyed.
LanguageController::~LanguageController() { QCoreApplication::removeTranslator(&catalogue.translator()); }

void LanguageController::setLanguage(const QString& code) {
    // Loading comes first so that a missing or unreadable catalogue leaves m_language and the
    // display locale unchanged and emits nothing.
    if (!catalogue.load(directory + QLatin1Char('/') + code + QStringLiteral(".qm"))) {
        logCritical() << "Failed to load translation for" << code.toStdString();
        return;
    }
    // It is the same translator object each time, so it is removed before being installed again,
    // or the application would list it twice. On the first call there is nothing to remove, which
    // Qt answers with false and no harm.
    QCoreApplication::removeTranslator(&catalogue.translator());
    QCoreApplication::installTranslator(&catalogue.translator());
    m_language = code;
    // Set before the signal, like m_language, so that slots which format dates or read language()
    // already get the new values.
    korvane::utils::setDisplayLocale(QLocale(code));
    logDebug() << "LanguageController: Language set to " << code.toStdString();
    emit languageChanged(code);
}

// Moves the index only and does not switch the language; takeStored and fetchBackendData therefore
// call setLanguage next to it.
void LanguageController::setSelectedIndex(int newIndex) {
    if (newIndex == m_selectedIndex) return;
    m_selectedIndex = newIndex < 0 ? 0 : newIndex;
    emit selectedIndexChanged();
}

bool LanguageController::takeStored(const proto::korvane::ds::appsettings::LanguageSettingsResponse& reply) {
    const QString stored = QString::fromStdString(reply.languagesettings().active_language());
    // An empty stored language fails here too, because no empty code enters the list. On false
    // nothing has been changed, which lets the caller fall back to the default.
    if (!reply.status().successfull() || indexOf(stored) < 0) return false;
    setLanguage(stored);
    setSelectedIndex(indexOf(stored));
    // Reached only with a stored language; showing the default does not count as fetched data.
    setIsBackendDataFetched(true);
    return true;
}

bool LanguageController::fetchBackendData(bool) {
    proto::korvane::ds::appsettings::LanguageSettingsResponse reply;
    if (settingsClient) settingsClient->GetLanguageSettings(&reply);
    if (takeStored(reply)) return true;
    if (indexOf(defaultLanguage()) >= 0) {
        setLanguage(defaultLanguage());
        setSelectedIndex(indexOf(defaultLanguage()));
    }
    // Until the backend answers, the instrument's language is not known yet.
    if (settingsClient && !reply.status().successfull()) askAgainLater();
    return false;
}

namespace {
// Pause in milliseconds before each repeated read. It starts after the previous reply has been
// handled, so a slow backend never has two of these reads at once.
constexpr int kAskAgainMs = 3000;
}  // namespace

void LanguageController::askAgainLater() {
    // A chain is already waiting or running, and a second fetch must not start another beside it.
    if (askingAgain) return;
    askingAgain = true;
    // With this as context, the timer's call is dropped if the controller is destroyed first; the
    // connection below relies on the same rule.
    QTimer::singleShot(kAskAgainMs, this, [this] {
        using Reply = proto::korvane::ds::appsettings::LanguageSettingsResponse;
        auto* watcher = new QFutureWatcher<Reply>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            // Cleared before the possible askAgainLater below, which would otherwise return at its
            // guard and end the chain after one attempt.
            askingAgain = false;
            const Reply reply = watcher->result();
            // Ends the chain without using the reply, even a successful one: a user who picked
            // German while the read was under way keeps German.
            if (chosenHere) return;
            if (reply.status().successfull()) {
                logInformation() << "LanguageController: The backend answers the stored language at last.";
                takeStored(reply);
                return;
            }
            askAgainLater();
        });
        // The worker gets its own shared pointer to the client and not this, so it can finish even
        // if the controller is gone by then. The future is set after the connection, so that
        // finished cannot be missed.
        watcher->setFuture(QtConcurrent::run([client = settingsClient] {
            Reply reply;
            client->GetLanguageSettings(&reply);
            return reply;
        }));
    });
}

QVariantMap LanguageController::updateLanguageSettings(const QString& language) {
    const auto result = [](bool ok) { return QVariantMap{{QStringLiteral("status"), ok}}; };
    if (language.isEmpty() || indexOf(language) < 0) {
        logWarning() << "LanguageController: Refusing to store unknown language code:" << language.toStdString();
        return result(false);
    }
    // Nothing needs writing, but confirming the current language is still a choice and must stop a
    // late answer from replacing it.
    if (language == m_language) {
        chosenHere = true;
        return result(true);
    }
    proto::korvane::ds::appsettings::LanguageSettingsResponse reply;
    if (settingsClient) settingsClient->GetLanguageSettings(&reply);
    // Without the stored record there is nothing to base the update on, so the method ends before
    // the write and the interface keeps its language. A null client ends here as well.
    if (!reply.status().successfull()) return result(false);
    proto::korvane::ds::appsettings::LanguageSettings record = reply.languagesettings();
    record.set_active_language(language.toStdString());
    record.mutable_header()->set_createdbyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString()
                                                                  : std::string());
    proto::korvane::ds::status::RequestStatus status;
    if (settingsClient) settingsClient->UpdateLanguageSettings(record, &status);
    // The user's choice stands against a late answer of the stored one.
    chosenHere = true;
    // Runs whatever the store answered: if the write is refused the interface still changes, and
    // the false status tells the caller that the choice was not saved.
    setLanguage(language);
    return result(status.successfull());
}
