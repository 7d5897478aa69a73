/*
 * Connects the start-up's objects to each other through Qt signals, so that the classes need not
 * know one another. The functions cover the life of the event thread, the language switch, the
 * login state, the active method and the units and temperature settings. Some only react to later
 * changes, while others also push the current value once, because a signal emitted before the
 * connection is lost. Objects are taken by reference and stay with the caller. Direct connections
 * of one signal run in the order they were made, which several functions rely on.
 */
#include "frontend/app/Wiring.h"

#include "frontend/app/SystemEventThread.h"
#include "frontend/core/features/product_manual/ProductManualController.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/settings/DisplaySettingsController.h"
#include "frontend/core/features/settings/KeyboardController.h"
#include "frontend/core/features/settings/LanguageController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/StorageLocationSelectorController.h"
#include "frontend/core/features/data_transfer/DataImportExport.h"
#include "frontend/core/features/data_transfer/DataTransferController.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/translation/mytrans.h"
#include "frontend/calibration/execution/AirPressureController.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/measurement/MethodExecutionHost.h"
#include "frontend/measurement/MethodTypes.h"
#include "frontend/measurement/MiscSettingsManager.h"
#include "frontend/measurement/TessaroSessionManager.h"
#include "frontend/results/ResultsController.h"
#include "frontend/measurement/TranslationLookupLog.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListService.h"
#include "frontend/sensors/settings/SensorSettingsController.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>

namespace korvane::frontend::app::wiring {

// The connection is direct so that stop has finished before the event loop returns; a queued call
// would be posted to a loop that is already ending. The event thread object is captured by
// reference and must still exist when aboutToQuit is emitted.
void connectStopStep(QCoreApplication& application, SystemEventThread& systemEvents) {
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                     [&systemEvents] { systemEvents.stop(); }, Qt::DirectConnection);
}

void connectStartSteps(QQmlApplicationEngine& engine, QCoreApplication& application, SystemEventThread& systemEvents,
                       const QUrl& mainUrl, std::function<void()> startStorageWatcher) {
    // Queued, because loadCheck may call QCoreApplication::exit, which has no effect before the
    // event loop runs, and the engine can emit objectCreated during a load that precedes it. Both
    // connections have the same receiver, so their calls arrive in connection order. If the main
    // view fails, loadCheck requests exit code -1 and start then receives null and leaves the
    // thread unstarted.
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

void connectLanguageSwitch(LanguageController& language, ResultsController& results) {
    QObject::connect(&language, &LanguageController::languageChanged, &results, &ResultsController::onLanguageChanged);
}

void connectLanguageSwitch(LanguageController& language, DataImportExport& handler) {
    QObject::connect(&language, &LanguageController::languageChanged, &handler, &DataImportExport::onLanguageChanged);
}

// Takes any controller derived from BaseController. A class with an overload of its own above
// still selects that one, since an exact match beats a conversion to the base class.
void connectLanguageSwitch(LanguageController& language, korvane::frontend::BaseController& controller) {
    QObject::connect(&language, &LanguageController::languageChanged, &controller,
                     &korvane::frontend::BaseController::onLanguageChanged);
}

// Links two sources to the data transfer, the language and the clock settings, and the language to
// the clock as well. No current value is pushed here, so the objects must already hold their
// initial state.
void connectDataTransfer(LanguageController& language, DateTimeController& dateTime, DataTransferController& dataTransfer) {
    QObject::connect(&language, &LanguageController::languageChanged, &dataTransfer,
                     &DataTransferController::onLanguageChanged);
    QObject::connect(&dateTime, &DateTimeController::dateTimeSettingsChanged, &dataTransfer,
                     &DataTransferController::syncDateTimeChange);
    // The month names of the clock follow the language.
    QObject::connect(&language, &LanguageController::languageChanged, &dateTime, &DateTimeController::onLanguageChanged);
}

void connectLanguageSwitch(LanguageController& language, UserMangementController& userManagement,
                           StorageLocationSelectorController& locationPicker) {
    QObject::connect(&language, &LanguageController::languageChanged, &userManagement,
                     &korvane::frontend::BaseController::onLanguageChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &locationPicker,
                     &korvane::frontend::BaseController::onLanguageChanged);
}

// The order of the connections matters: the three controllers are told first, then
// emptystringChanged is emitted, and retranslate comes last, so bindings are evaluated again when
// the controllers have already handled the new language.
void connectLanguageSwitch(LanguageController& language, QQmlEngine& engine, mytrans& translation,
                           DisplaySettingsController& display, KeyboardController& keyboard,
                           ProductManualController& manual) {
    QObject::connect(&language, &LanguageController::languageChanged, &display,
                     &korvane::frontend::BaseController::onLanguageChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &keyboard,
                     &korvane::frontend::BaseController::onLanguageChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &manual,
                     &ProductManualController::onLanguageChanged);
    // Connects a signal to a signal. connectMiscSettings and connectLookupLog hang on
    // emptystringChanged, not on the language controller, so without this line a language change
    // would not reach them.
    QObject::connect(&language, &LanguageController::languageChanged, &translation, &mytrans::emptystringChanged);
    QObject::connect(&language, &LanguageController::languageChanged, &engine, &QQmlEngine::retranslate);
}

void connectLoginState(SessionManagerController& session, korvane::frontend::sensors::SensorListService& sensors) {
    // The state is read from the session when the signal arrives, so the service follows the
    // current value whatever the signal carries.
    QObject::connect(&session, &SessionManagerController::logedInChanged, &sensors,
                     [&session, &sensors] { applyLoginState(sensors, session.logedIn()); });
    // Applies the state already in force. Without it, a session logged in before this call would
    // leave the sensor service unstarted until the next change.
    applyLoginState(sensors, session.logedIn());
}

void applyActiveMethod(TessaroSessionManager& session, korvane::sensor::MethodExecutionHost& host) {
    // A method not read yet is no method: no executor, so the start tile opens nothing.
    const int kind = session.activeMethodKnown()
                         ? korvane::frontend::methods::methodKindFromType(session.activeMethod())
                         : int(korvane::sensor::MethodExecutionHost::Unspecified);
    // The identifier is passed on even while the method is unknown; only the kind falls back to
    // Unspecified.
    host.setActiveMethod(session.activeMethodUuid(), kind);
}

// Keeps the host on the session's active method. The method and its identifier have separate
// signals, so a change of both runs apply twice, each time reading both values afresh.
void coupleActiveMethod(TessaroSessionManager& session, korvane::sensor::MethodExecutionHost& host) {
    const auto apply = [&session, &host] { applyActiveMethod(session, host); };
    // The host is the context object and the session the sender, so the connection ends with
    // whichever goes first and the lambda cannot run with a dangling reference.
    QObject::connect(&session, &TessaroSessionManager::activeMethodChanged, &host, apply);
    QObject::connect(&session, &TessaroSessionManager::activeMethodUuidChanged, &host, apply);
    // Catches up once an activity has ended. If the host still holds method A while the session
    // has moved to B, B is applied now; while the activity runs, or when the identifiers agree,
    // nothing happens.
    QObject::connect(&host, &korvane::sensor::MethodExecutionHost::activityChanged, &session, [&session, &host] {
        if (!host.activityRunning() && host.activeMethodUuid() != session.activeMethodUuid())
            applyActiveMethod(session, host);
    });
    applyActiveMethod(session, host);
}

// The language reaches the settings through the translation object's signal, so this depends on
// the connectLanguageSwitch overload that emits it.
void connectMiscSettings(mytrans& translation, MiscSettingsManager& misc, TemperatureController& temperature,
                         korvane::frontend::sensors::SensorListController& sensors) {
    QObject::connect(&translation, &mytrans::emptystringChanged, &misc, &MiscSettingsManager::onLanguageChanged);
    QObject::connect(&misc, &MiscSettingsManager::temperatureUnitChanged, &temperature,
                     &TemperatureController::onTemperatureConfigUpdated);
    QObject::connect(&misc, &MiscSettingsManager::manualTempInCelsiusChanged, &sensors,
                     [&misc, &sensors] { sensors.setManualTemperature(misc.manualTempInCelsius()); });
    // Both calls bring the receivers to the current state, since the connections above report only
    // later changes.
    misc.onLanguageChanged();
    sensors.setManualTemperature(misc.manualTempInCelsius());
}

// The unit is set once before connecting, so the controller has the configured unit from the
// start; later changes read it again from the settings.
void connectPressureUnit(MiscSettingsManager& misc, korvane::frontend::AirPressureController& airPressure) {
    airPressure.setPressureUnit(misc.barometricPressureUnit());
    QObject::connect(&misc, &MiscSettingsManager::barometricPressureUnitChanged, &airPressure,
                     [&misc, &airPressure] { airPressure.setPressureUnit(misc.barometricPressureUnit()); });
}

// On a language switch reinstall runs inside the emission of emptystringChanged, and so before the
// engine's retranslate, which is connected after it.
void connectLookupLog(mytrans& translation, TranslationLookupLog& log) {
    QObject::connect(&translation, &mytrans::emptystringChanged, &log, &TranslationLookupLog::reinstall);
}

}  // namespace korvane::frontend::app::wiring
