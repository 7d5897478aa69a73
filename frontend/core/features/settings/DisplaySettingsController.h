/*
 * Puts the display settings before QML as one object: properties with notify signals for bindings,
 * and invokable methods for actions and reads. The inline getters return members and call neither
 * client, so a binding sees whatever was last assigned here, not the present state of the device.
 * Rows are exposed through two list models, with an index and a text held separately for each of
 * the two delays. Brightness is handled in percent on this side and in small integer levels on the
 * system service's side, with two static helpers converting between them.
 */
#pragma once

#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "backend/clients/ISystemServiceClient.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/core/services/BaseController.h"

#include <QVariantMap>

#include <memory>

class SessionManagerController;
class UserMangementController;

// Backlight brightness (kept in the local settings file), the dim and turn-off delays (stored by
// the backend) and the session manager's display timers that follow them.
class DisplaySettingsController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(GenericListModel* dimScreenModel READ dimScreenModel CONSTANT)
    Q_PROPERTY(GenericListModel* turnOffScreenModel READ turnOffScreenModel CONSTANT)
    Q_PROPERTY(int dimScreenCurrentIndex READ dimScreenCurrentIndex WRITE setDimScreenCurrentIndex NOTIFY dimScreenCurrentIndexChanged)
    Q_PROPERTY(int brightnessLevel READ brightnessLevel WRITE setBrightnessLevel NOTIFY brightnessLevelChanged)
    Q_PROPERTY(int turnOffScreenIndex READ turnOffScreenIndex WRITE setTurnOffScreenIndex NOTIFY turnOffScreenIndexChanged)
    Q_PROPERTY(QString dimScreenTime READ dimScreenTime WRITE setDimScreenTime NOTIFY dimScreenTimeChanged)
    Q_PROPERTY(QString turnOffScreenTime READ turnOffScreenTime WRITE setTurnOffScreenTime NOTIFY turnOffScreenTimeChanged)
    Q_PROPERTY(int brightnessMinimumValue READ brightnessMinimumValue NOTIFY brightnessMinimumValueChanged)
    Q_PROPERTY(bool isTrelliumHardware READ isTrelliumHardware WRITE setIsTrelliumHardware NOTIFY isTrelliumHardwareChanged)

public:
    // The value of a timed entry is its number of minutes, so it can be used directly in a
    // calculation. NEVER is -1 and has to be told apart before any such calculation, since it
    // would otherwise give a negative time.
    enum class ScreenTime {
        ONE_MIN = 1,
        TWO_MIN = 2,
        FIVE_MIN = 5,
        TEN_MIN = 10,
        TWENTY_MIN = 20,
        THIRTY_MIN = 30,
        SIXTY_MIN = 60,
        NEVER = -1
    };
    // Registers the enum with the meta-object system, which lets QML and QMetaEnum use the entries
    // by name.
    Q_ENUM(ScreenTime)

    static constexpr int kBrightnessMinimum = 30;
    // In percent, like the minimum above: percentToLevel(90) is 560 / 90 = 6, and
    // percentToLevel(30) is 140 / 90 = 1, so the lowest percentage still lies above level 0.
    static constexpr int kDefaultBrightness = 90;
    // Backlight levels of the system service against percent, both truncating.
    static int percentToLevel(int percent) { return (7 * (percent - 10)) / 90; }
    // Not an exact inverse of percentToLevel, because both divisions drop the remainder. 90
    // percent becomes level 6, and level 6 becomes 540 / 7 + 10 = 87; level 1 becomes 22, which
    // converts to level 0 again. Keep the percentage itself where it matters, as it cannot be
    // recovered from the level. The ends agree: level 0 is 10 percent and level 7 is 100.
    static int levelToPercent(int level) { return (level * 90) / 7 + 10; }

    // `targetHardware` and `localSettingsFile` come from the start-up; tests give their own. The
    // write of the settings names the logged-in user of users (not owned, may be null).
    DisplaySettingsController(QObject* parent, SessionManagerController* sessionManager,
                              std::shared_ptr<korvane::clients::ISystemServiceClient> systemClient,
                              std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                              UserMangementController* users = nullptr);
    void setPlatformForTests(bool targetHardware, const QString& localSettingsFile);

    // The two model properties are CONSTANT, so QML reads each pointer once and does not expect
    // another; new contents have to go into the same model object.
    GenericListModel* dimScreenModel() const { return dimModel; }
    GenericListModel* turnOffScreenModel() const { return turnOffModel; }
    int dimScreenCurrentIndex() const { return m_dimScreenCurrentIndex; }
    int brightnessLevel() const { return m_brightnessLevel; }
    int turnOffScreenIndex() const { return m_turnOffScreenIndex; }
    QString dimScreenTime() const { return m_dimScreenTime; }
    QString turnOffScreenTime() const { return m_turnOffScreenTime; }
    int brightnessMinimumValue() const { return kBrightnessMinimum; }
    bool isTrelliumHardware() const { return m_isTrelliumHardware; }

    void setDimScreenCurrentIndex(int value);
    void setBrightnessLevel(int value);
    void setTurnOffScreenIndex(int value);
    void setDimScreenTime(const QString& value);
    void setTurnOffScreenTime(const QString& value);
    void setIsTrelliumHardware(bool value);

    // A QVariantMap arrives in QML as a JavaScript object, so callers read the outcome by key.
    Q_INVOKABLE QVariantMap setLCDBacklightBrightness(int brightnessLevel);
    Q_INVOKABLE QVariantMap getLCDBacklightStatus();
    // The default argument is chosen by the static type of the caller's pointer: a call through
    // BaseController uses the default declared there, not this true.
    Q_INVOKABLE bool fetchBackendData(bool force = true) override;
    // The two overloads differ only in their second parameter, so from QML it is the type of that
    // argument, string or number, that picks one.
    Q_INVOKABLE void updateDisplaySetting(const QString& dimScreen, const QString& turnOffScreen);
    Q_INVOKABLE void updateDisplaySetting(const QString& settingType, int selectedIndex);
    Q_INVOKABLE void turnOffLCDBacklight();
    Q_INVOKABLE void turnOnLCDBacklight();
    Q_INVOKABLE void updateSessionManagerDimScreenStatus();
    Q_INVOKABLE void updateSessionManagerTurnOffScreenStatus();
    Q_INVOKABLE QVariantMap isScreenTimeValid(const QString& screenTime) const;
    Q_INVOKABLE bool persistDisplaySettingBrightness(int brightnessLevel);

public slots:
    void onLanguageChanged() override;

signals:
    void dimScreenCurrentIndexChanged();
    void brightnessLevelChanged();
    void turnOffScreenIndexChanged();
    void dimScreenTimeChanged();
    void turnOffScreenTimeChanged();
    void brightnessMinimumValueChanged();
    void isTrelliumHardwareChanged();
    // Carries the value as an argument and is not the notify signal of a property; bindings on
    // brightnessLevel listen to brightnessLevelChanged.
    void brightnessChanged(int brightnessLevel);

private:
    bool storeDisplaySetting(const QString& dimScreen, const QString& turnOffScreen);
    bool restoreDisplaySettingBrightness();
    bool targetHardware() const;
    QString settingsFile() const;

    SessionManagerController* sessionManager;
    UserMangementController* users;
    std::shared_ptr<korvane::clients::ISystemServiceClient> systemClient;
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient;
    IdValueList dimList;
    IdValueList turnOffList;
    GenericListModel* dimModel;
    GenericListModel* turnOffModel;
    // A separate flag, because false in overriddenTarget is itself a possible answer and could not
    // stand for "nothing was overridden".
    bool platformOverridden = false;
    bool overriddenTarget = false;
    QString overriddenFile;

    // -1 stands for no row, as for the turn-off index below, since 0 would already name the first
    // entry.
    int m_dimScreenCurrentIndex = -1;
    int m_brightnessLevel = kDefaultBrightness;
    int m_turnOffScreenIndex = -1;
    QString m_dimScreenTime;
    QString m_turnOffScreenTime;
    bool m_isTrelliumHardware = false;
};
