#include "frontend/core/features/settings/LanguageController.h"

#include "frontend/constants/LocalizationDir.h"
#include "frontend/core/features/settings/DevelopmentMode.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"
#include "utils/TargetHardware.h"

#include <QCoreApplication>
#include <QDir>

#include <set>

using korvane::logging::logCritical;
using korvane::logging::logDebug;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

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
    const QStringList files = QDir(this->directory).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::NoSort);
    logDebug() << "LanguageController: Found translation files:" << files.join(QLatin1Char(',')).toStdString();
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
            if (productionLanguages.contains(code) && code != QLatin1String("en_US_develop") &&
                code != QLatin1String("en_US_untranslated"))
                kept.append(code);
        }
        logInformation() << "LanguageController: Production mode: Loading only the production languages"
                         << productionLanguages.join(QLatin1Char(',')).toStdString();
    }
    kept.sort();
    for (const QString& code : kept) {
        m_languages.append(code);
        logInformation() << "LanguageController: Available language:" << code.toStdString();
    }
}

LanguageController::~LanguageController() { QCoreApplication::removeTranslator(&catalogue.translator()); }

void LanguageController::setLanguage(const QString& code) {
    if (!catalogue.load(directory + QLatin1Char('/') + code + QStringLiteral(".qm"))) {
        logCritical() << "Failed to load translation for" << code.toStdString();
        return;
    }
    QCoreApplication::removeTranslator(&catalogue.translator());
    QCoreApplication::installTranslator(&catalogue.translator());
    m_language = code;
    korvane::utils::setDisplayLocale(QLocale(code));
    logDebug() << "LanguageController: Language set to " << code.toStdString();
    emit languageChanged(code);
}

void LanguageController::setSelectedIndex(int newIndex) {
    if (newIndex == m_selectedIndex) return;
    m_selectedIndex = newIndex < 0 ? 0 : newIndex;
    emit selectedIndexChanged();
}

bool LanguageController::fetchBackendData(bool) {
    proto::korvane::ds::appsettings::LanguageSettingsResponse reply;
    if (settingsClient) settingsClient->GetLanguageSettings(&reply);
    const QString stored = QString::fromStdString(reply.languagesettings().active_language());
    if (reply.status().successfull() && indexOf(stored) >= 0) {
        setLanguage(stored);
        setSelectedIndex(indexOf(stored));
        setIsBackendDataFetched(true);
        return true;
    }
    if (indexOf(defaultLanguage()) >= 0) {
        setLanguage(defaultLanguage());
        setSelectedIndex(indexOf(defaultLanguage()));
    }
    return false;
}

QVariantMap LanguageController::updateLanguageSettings(const QString& language) {
    const auto result = [](bool ok) { return QVariantMap{{QStringLiteral("status"), ok}}; };
    if (language.isEmpty() || indexOf(language) < 0) {
        logWarning() << "LanguageController: Refusing to store unknown language code:" << language.toStdString();
        return result(false);
    }
    if (language == m_language) return result(true);
    proto::korvane::ds::appsettings::LanguageSettingsResponse reply;
    if (settingsClient) settingsClient->GetLanguageSettings(&reply);
    if (!reply.status().successfull()) return result(false);
    proto::korvane::ds::appsettings::LanguageSettings record = reply.languagesettings();
    record.set_active_language(language.toStdString());
    record.mutable_header()->set_createdbyuseruuid(userManagement ? userManagement->currentUserUuid().toStdString()
                                                                  : std::string());
    proto::korvane::ds::status::RequestStatus status;
    if (settingsClient) settingsClient->UpdateLanguageSettings(record, &status);
    setLanguage(language);
    return result(status.successfull());
}
