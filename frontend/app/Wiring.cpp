#include "frontend/app/Wiring.h"

#include "frontend/app/SystemEventThread.h"
#include "frontend/core/features/product_manual/ProductManualController.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/settings/DisplaySettingsController.h"
#include "frontend/core/features/settings/KeyboardController.h"
#include "frontend/core/features/settings/LanguageController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/StorageLocationSelectorController.h"
#include "frontend/core/translation/mytrans.h"
#include "frontend/sensors/SensorListService.h"
#include "frontend/sensors/settings/SensorSettingsController.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>

namespace korvane::frontend::app::wiring {

void connectStopStep(QCoreApplication& application, SystemEventThread& systemEvents) {
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                     [&systemEvents] { systemEvents.stop(); }, Qt::DirectConnection);
}

void connectStartSteps(QQmlApplicationEngine& engine, QCoreApplication& application, SystemEventThread& systemEvents,
                       const QUrl& mainUrl, std::function<void()> startStorageWatcher) {
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &application,
        [mainUrl, startStorageWatcher](QObject* created, const QUrl& url) {
            SystemEventThread::loadCheck(created, url, mainUrl, startStorageWatcher);
        },
        Qt::QueuedConnection);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &application,
        [&systemEvents](QObject* created, const QUrl&) { systemEvents.start(created); }, Qt::QueuedConnection);
}

void applyLoginState(korvane::frontend::sensors::SensorListService& sensors, bool loggedIn) {
    if (loggedIn)
        sensors.start();
    else
        sensors.stop();
}

void connectLanguageSwitch(LanguageController& language, korvane::frontend::sensors::SensorSettingsController& settings) {
    QObject::connect(&language, &LanguageController::languageChanged, &settings,
                     &korvane::frontend::sensors::SensorSettingsController::onLanguageChanged);
}

void connectLanguageSwitch(LanguageController& language, UserMangementController& userManagement,
                           StorageLocationSelectorController& locationPicker) {
    QObject::connect(&language, &LanguageController::languageChanged, &userManagement,
                     &korvane::frontend::BaseController::onLanguageChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &locationPicker,
                     &korvane::frontend::BaseController::onLanguageChanged);
}

void connectLanguageSwitch(LanguageController& language, QQmlEngine& engine, mytrans& translation,
                           DisplaySettingsController& display, KeyboardController& keyboard,
                           ProductManualController& manual) {
    QObject::connect(&language, &LanguageController::languageChanged, &display,
                     &korvane::frontend::BaseController::onLanguageChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &keyboard,
                     &korvane::frontend::BaseController::onLanguageChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &manual,
                     &ProductManualController::onLanguageChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &translation, &mytrans::emptystringChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &engine, &QQmlEngine::retranslate);
}

void connectLoginState(SessionManagerController& session, korvane::frontend::sensors::SensorListService& sensors) {
    QObject::connect(&session, &SessionManagerController::logedInChanged, &sensors,
                     [&session, &sensors] { applyLoginState(sensors, session.logedIn()); });
    applyLoginState(sensors, session.logedIn());
}

}  // namespace korvane::frontend::app::wiring
