#pragma once

#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "frontend/core/services/BaseController.h"
#include "frontend/core/translation/WholeCatalogue.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class UserMangementController;

// The offered interface languages (one ".qm" catalogue each), the installed translator and the
// language stored in the backend's settings.
class LanguageController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languagesChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)

public:
    static const QString& defaultLanguage();
    // "/usr/share/korvane/localization" on the instrument, else the program's directory.
    static QString translationDirectory();

    // `serviceController` is unused: development mode is read from the environment.
    // `directory` overrides the translation directory (tests).
    LanguageController(QObject* parent, UserMangementController* userManagement,
                       std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                       std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                       QObject* serviceController, const QStringList& productionLanguages,
                       const QString& directory = QString());
    ~LanguageController() override;

    QVariantList languages() const { return m_languages; }
    QString language() const { return m_language; }
    int selectedIndex() const { return m_selectedIndex; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE QVariantMap updateLanguageSettings(const QString& language);

public slots:
    void setLanguage(const QString& code);
    void setSelectedIndex(int newIndex);

signals:
    void languagesChanged(QVariantList languages);
    void languageChanged(QString code);
    void selectedIndexChanged();

private:
    int indexOf(const QString& code) const { return m_languages.indexOf(code); }
    // Takes a stored language the backend answered; false when it offers none of ours.
    bool takeStored(const proto::korvane::ds::appsettings::LanguageSettingsResponse& reply);
    // A read the backend did not answer is asked again off the GUI thread until it answers,
    // unless a language was chosen here meanwhile.
    void askAgainLater();
    bool askingAgain = false;
    bool chosenHere = false;

    UserMangementController* userManagement;
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient;
    QString directory;
    WholeCatalogue catalogue;
    QVariantList m_languages;
    QString m_language;
    int m_selectedIndex = 0;
};
