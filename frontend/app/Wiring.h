#pragma once

#include <functional>

class QCoreApplication;
class QQmlApplicationEngine;
class QUrl;
class SystemEventThread;

class DataImportExport;
class DataTransferController;
class DateTimeController;
class DisplaySettingsController;
class KeyboardController;
class LanguageController;
class ProductManualController;
class QQmlEngine;
class mytrans;
class SessionManagerController;
class ResultsController;
class StorageLocationSelectorController;
class UserMangementController;

class MiscSettingsManager;
class TemperatureController;
class TessaroSessionManager;
class TranslationLookupLog;

namespace korvane::frontend {
class BaseController;
class AirPressureController;
}
namespace korvane::frontend::sensors {
class SensorListController;
class SensorListService;
class SensorSettingsController;
}
namespace korvane::sensor {
class MethodExecutionHost;
}

// The start-up's signal connections, in the order the body makes them.
namespace korvane::frontend::app::wiring {

// Row 4: aboutToQuit runs the system-event thread's stop step, directly.
void connectStopStep(QCoreApplication& application, SystemEventThread& systemEvents);

// Rows 30 and 31: the load check, then the start step, both queued on the engine's objectCreated.
void connectStartSteps(QQmlApplicationEngine& engine, QCoreApplication& application, SystemEventThread& systemEvents,
                       const QUrl& mainUrl, std::function<void()> startStorageWatcher);

// The sensor event stream runs while a user is logged in; called now and on every change of the
// login state.
void applyLoginState(korvane::frontend::sensors::SensorListService& sensors, bool loggedIn);

// The language switch refreshes the sensor settings controller's translated lists.
void connectLanguageSwitch(LanguageController& language, korvane::frontend::sensors::SensorSettingsController& settings);

// The language switch refreshes one controller's translated texts (the session manager's
// active method name).
// The results history rebuilds its selection lists.
void connectLanguageSwitch(LanguageController& language, ResultsController& results);
// A product page's import/export texts follow the language.
void connectLanguageSwitch(LanguageController& language, DataImportExport& handler);
void connectLanguageSwitch(LanguageController& language, korvane::frontend::BaseController& controller);

// Rows 7 and 11: the language switch rebuilds the policies' texts and the storage labels.
void connectLanguageSwitch(LanguageController& language, UserMangementController& userManagement,
                           StorageLocationSelectorController& locationPicker);

// The language switch retranslates the engine, re-evaluates the bindings on mytrans' empty
// text and refills the display, keyboard and manual controllers.
void connectLanguageSwitch(LanguageController& language, QQmlEngine& engine, mytrans& translation,
                           DisplaySettingsController& display, KeyboardController& keyboard,
                           ProductManualController& manual);

// The data-transfer controller hears every language switch and every minute's clock (the
// backend's export scheduler follows it); the clock's texts are read anew at a switch.
void connectDataTransfer(LanguageController& language, DateTimeController& dateTime, DataTransferController& dataTransfer);

// Row 16: the sensor event stream follows the session's login state, applied once at once.
void connectLoginState(SessionManagerController& session, korvane::frontend::sensors::SensorListService& sensors);

// The host takes the session's active method and its kind.
void applyActiveMethod(TessaroSessionManager& session, korvane::sensor::MethodExecutionHost& host);

// The method host follows the session's active method: at once, on every change of the active
// method, and once an activity ends while the host still holds another method (a change refused
// while the activity ran).
void coupleActiveMethod(TessaroSessionManager& session, korvane::sensor::MethodExecutionHost& host);

// The miscellaneous settings: their lists on every language switch, the temperature unit to the
// temperature controller, the manual temperature to the sensor list (now and on every change).
void connectMiscSettings(mytrans& translation, MiscSettingsManager& misc, TemperatureController& temperature,
                         korvane::frontend::sensors::SensorListController& sensors);
// The air-pressure read-out takes the settings' pressure unit now and at every change.
void connectPressureUnit(MiscSettingsManager& misc, korvane::frontend::AirPressureController& airPressure);

// The look-up log stays in front of each newly loaded catalogue.
void connectLookupLog(mytrans& translation, TranslationLookupLog& log);

}  // namespace korvane::frontend::app::wiring
