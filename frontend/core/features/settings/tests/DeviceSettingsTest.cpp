/*
 * Runs the settings, network and manual controllers in process against fake service clients, with
 * no real services behind them. A test sets the answers of a fake, drives the controller through
 * its public calls, then checks three places: the controller's own state, the requests the fake
 * recorded, and the session timers or list models that hang on it. The flags readOk, writeOk,
 * backlightOk and layoutWriteOk make a fake refuse, which is how the failure paths are reached.
 * Fakes are shared pointers, so a test can change an answer while the controller is alive. Tests
 * ending in _data supply the rows for the test of the same name.
 */
#include "DeviceSettingsTests.h"
#include "Fixture.h"

#include "frontend/core/features/communication/NetworkAdapterController.h"
#include "frontend/core/features/product_manual/ProductManualController.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/settings/DisplaySettingsController.h"
#include "frontend/core/features/settings/KeyboardController.h"
#include "frontend/core/features/settings/LanguageController.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A display controller wired to fakes and to a settings file in a temporary folder, so that no
// test touches the machine's own settings. It starts in the off-instrument mode; a test that needs
// the other one calls setPlatformForTests(true, ...) itself.
struct Display {
    Display() {
        settings = std::make_shared<settingsfakes::SettingsClient>();
        system = std::make_shared<settingsfakes::SystemClient>();
        session = std::make_unique<SessionManagerController>(nullptr, user.controller.get(), nullptr);
        // The controller gets the session as a raw pointer, so the session has to exist before
        // this line.
        controller = std::make_unique<DisplaySettingsController>(nullptr, session.get(), system, settings);
        controller->setPlatformForTests(false, dir.filePath(QStringLiteral("local-settings")));
        controller->onLanguageChanged();
    }
    // Member order matters: destruction runs from the bottom up, so the controller goes before the
    // session it points to, and the session before the user side whose controller it was given.
    UserSide user;
    QTemporaryDir dir;
    std::shared_ptr<settingsfakes::SettingsClient> settings;
    std::shared_ptr<settingsfakes::SystemClient> system;
    std::unique_ptr<SessionManagerController> session;
    std::unique_ptr<DisplaySettingsController> controller;
};

// A language controller over catalogue files made from the English one.
struct Languages {
    // Each name receives a copy of the same English catalogue, so a switch between these languages
    // changes the code but not the texts. A test that needs real German text has to copy that
    // catalogue itself.
    explicit Languages(const QStringList& files) {
        for (const QString& name : files) QFile::copy(QStringLiteral(KORVANE_ENGLISH_CATALOGUE), dir.filePath(name));
        settings = std::make_shared<settingsfakes::SettingsClient>();
    }
    // Builds a new controller on each call over the same folder and the same fake. Two controllers
    // made in one test therefore share the stored language and the call counts.
    std::unique_ptr<LanguageController> make() {
        // The four codes are the languages offered by default; a code also needs its .qm file in
        // the folder to appear in the list.
        return std::make_unique<LanguageController>(nullptr, user.controller.get(), nullptr, settings, nullptr,
                                                    QStringList{"en_US", "de_DE", "fr_FR", "es_ES"}, dir.path());
    }
    UserSide user;
    QTemporaryDir dir;
    std::shared_ptr<settingsfakes::SettingsClient> settings;
};

// Turns the variants into plain strings so that QCOMPARE can compare the codes, order included,
// and name the first one that differs.
QStringList codesOf(const QVariantList& list) {
    QStringList codes;
    for (const QVariant& code : list) codes.append(code.toString());
    return codes;
}

}  // namespace

void DeviceSettingsTests::screenTimes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("status");
    QTest::addColumn<int>("value");
    QTest::newRow("ONE_MIN") << "ONE_MIN" << true << 1;
    QTest::newRow("TWENTY_MIN") << "TWENTY_MIN" << true << 20;
    QTest::newRow("SIXTY_MIN") << "SIXTY_MIN" << true << 60;
    // NEVER is a value the backend may store, yet it has no number of minutes, so it gives the
    // same result as an unknown name: status false and value -1.
    QTest::newRow("NEVER") << "NEVER" << false << -1;
    QTest::newRow("empty") << "" << false << -1;
    QTest::newRow("lower case") << "two_min" << false << -1;
    // Names are matched whole and with their case; two valid names joined by a bar are not one.
    QTest::newRow("combined") << "ONE_MIN|TWO_MIN" << false << -1;
}

void DeviceSettingsTests::screenTimes() {
    Display display;
    QFETCH(QString, name);
    const QVariantMap result = display.controller->isScreenTimeValid(name);
    // QTEST compares with the column of that name in the current row, which is why status and
    // value are not fetched first.
    QTEST(result.value("status").toBool(), "status");
    QTEST(result.value("value").toInt(), "value");
}

// Covers the two conversions between percent and the hardware's levels 0 to 7, then the write and
// the status read in both platform modes.
void DeviceSettingsTests::backlightLevels() {
    const int percents[] = {30, 40, 50, 60, 70, 80, 90, 100};
    // Several percents can share a level: 50 and 60 both give 3.
    const int levels[] = {1, 2, 3, 3, 4, 5, 6, 7};
    for (int i = 0; i < 8; ++i) QCOMPARE(DisplaySettingsController::percentToLevel(percents[i]), levels[i]);
    // Reading back does not undo the first table: 60 percent is written as level 3, and level 3
    // reads as 48 percent.
    const int readBack[] = {10, 22, 35, 48, 61, 74, 87, 100};
    for (int level = 0; level < 8; ++level) QCOMPARE(DisplaySettingsController::levelToPercent(level), readBack[level]);

    Display display;
    // Off the instrument the brightness goes to the system service too, and its refusal is told.
    QVERIFY(display.controller->setLCDBacklightBrightness(40).value("status").toBool());
    // The system service is sent the level and not the percent: 40 became 2.
    QCOMPARE(display.system->brightnessWrites, std::vector<int>{2});
    display.system->backlightOk = false;
    QVERIFY(!display.controller->setLCDBacklightBrightness(60).value("status").toBool());
    display.system->backlightOk = true;
    display.controller->setBrightnessLevel(12);
    // Off the instrument the status after setting 12 is 90, the same figure a fresh controller
    // holds, and not a percent converted from the level 2 written above.
    QCOMPARE(display.controller->getLCDBacklightStatus().value("brightness_level").toInt(), 90);

    // From here the controller acts as on the instrument, where the status follows the hardware
    // level: 30 percent is written as level 1, and level 1 reads back as 22 percent.
    display.controller->setPlatformForTests(true, display.dir.filePath(QStringLiteral("local-settings")));
    QVERIFY(display.controller->setLCDBacklightBrightness(30).value("status").toBool());
    QCOMPARE(display.system->brightnessWrites.back(), 1);
    QCOMPARE(display.controller->getLCDBacklightStatus().value("brightness_level").toInt(), 22);
    display.system->backlightOk = false;
    QVERIFY(!display.controller->setLCDBacklightBrightness(50).value("status").toBool());
}

// Follows the delays from the backend to the lists and the session timers, then a choice in a list
// back to the backend.
void DeviceSettingsTests::displayFetchAndTimers() {
    Display display;
    // The lists are filled before any fetch, with the second row selected in both.
    QCOMPARE(display.controller->dimScreenModel()->rowCount(), 7);
    QCOMPARE(display.controller->turnOffScreenModel()->rowCount(), 5);
    QCOMPARE(display.controller->dimScreenModel()->selectedIndex(), 1);
    QCOMPARE(display.controller->turnOffScreenModel()->selectedIndex(), 1);

    display.settings->display.set_dimscreentime("TWENTY_MIN");
    display.settings->display.set_turnoffscreentime("NEVER");
    QVERIFY(display.controller->fetchBackendData(true));
    // The selection stays put when the stored delay has no row, but the delay itself is still
    // taken: the session below dims after 20 x 60000 = 1200000 ms.
    QCOMPARE(display.controller->dimScreenModel()->selectedIndex(), 1);  // no 20-minute entry
    QCOMPARE(display.controller->turnOffScreenModel()->selectedIndex(), 4);
    QVERIFY(display.session->dimScreenTimerEnabled());
    QCOMPARE(display.session->sessionTimeDimScreen(), 20 * 60000);
    // NEVER selects the last of the five rows and leaves the turn-off timer disabled instead of
    // giving it a length.
    QVERIFY(!display.session->turnOffScreenTimerEnabled());

    display.controller->updateDisplaySetting(QStringLiteral("DIM_SCREEN"), 2);
    QCOMPARE(display.settings->displayWrites.back().dimscreentime(), std::string("FIVE_MIN"));
    // An update sends both delays, so the one that was not touched must go along with its stored
    // value; otherwise choosing a dim time would overwrite the turn-off time.
    QCOMPARE(display.settings->displayWrites.back().turnoffscreentime(), std::string("NEVER"));
    QCOMPARE(display.controller->dimScreenTime(), QStringLiteral("FIVE_MIN"));
    QCOMPARE(display.session->sessionTimeDimScreen(), 5 * 60000);
    // The three calls that follow must not reach the backend: the setting's key is case-sensitive,
    // row 7 is one past the last of seven dim rows, and -1 is no row.
    const int writes = display.settings->count("UpdateDisplaySettings");
    display.controller->updateDisplaySetting(QStringLiteral("dim_screen"), 0);
    display.controller->updateDisplaySetting(QStringLiteral("DIM_SCREEN"), 7);
    display.controller->updateDisplaySetting(QStringLiteral("TURN_OFF_SCREEN"), -1);
    QCOMPARE(display.settings->count("UpdateDisplaySettings"), writes);

    // A refused read leaves everything as the constructor made it.
    Display refused;
    refused.settings->readOk = false;
    QVERIFY(!refused.controller->fetchBackendData(true));
    // After the refused read the brightness is still the default 90 and no dim time is known.
    QCOMPARE(refused.controller->brightnessLevel(), 90);
    QVERIFY(refused.controller->dimScreenTime().isEmpty());
}

// The third column is what the file must hold after the fetch: a usable value stays as it was,
// while one that is no number, out of range or absent is replaced in the file by the default 90.
void DeviceSettingsTests::displayBrightnessFile_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<QString>("fileAfter");
    QTest::newRow("kept") << "50" << 50 << "50";
    QTest::newRow("not a number") << "abc" << 90 << "90";
    QTest::newRow("below") << "25" << 90 << "90";
    QTest::newRow("above") << "110" << 90 << "90";
    QTest::newRow("missing") << "" << 90 << "90";
}

void DeviceSettingsTests::displayBrightnessFile() {
    QFETCH(QString, stored);
    Display display;
    const QString file = display.dir.filePath(QStringLiteral("local-settings"));
    {
        // This block ends before the controller reads, because the QSettings destructor writes the
        // pending values to the file.
        QSettings ini(file, QSettings::IniFormat);
        // An unrelated key, checked at the end, shows that correcting the brightness leaves the
        // rest of the file in place.
        ini.setValue(QStringLiteral("other_key"), QStringLiteral("kept"));
        // The row named missing skips this write, so its file has no brightness key at all.
        if (!stored.isEmpty()) ini.setValue(QStringLiteral("display_setting_brightness"), stored);
    }
    display.settings->display.set_dimscreentime("TWO_MIN");
    display.settings->display.set_turnoffscreentime("TWENTY_MIN");
    QVERIFY(display.controller->fetchBackendData(true));
    QTEST(display.controller->brightnessLevel(), "brightness");
    QSettings ini(file, QSettings::IniFormat);
    QTEST(ini.value(QStringLiteral("display_setting_brightness")).toString(), "fileAfter");
    QCOMPARE(ini.value(QStringLiteral("other_key")).toString(), QStringLiteral("kept"));
}

// When the backend refuses a write, the controller, the list and the session must all stay with
// the stored delay, so that the screen does not act on a value that would be gone after the next
// read.
void DeviceSettingsTests::displayRefusedUpdateKeepsStoredDelays() {
    Display display;
    display.settings->display.set_dimscreentime("TWO_MIN");
    display.settings->display.set_turnoffscreentime("TWENTY_MIN");
    QVERIFY(display.controller->fetchBackendData(true));
    display.settings->writeOk = false;
    display.controller->updateDisplaySetting(QStringLiteral("TURN_OFF_SCREEN"), 3);
    QCOMPARE(display.controller->turnOffScreenTime(), QStringLiteral("TWENTY_MIN"));
    // Row 3 was asked for; the selection is still row 1, the row of the stored 20 minutes.
    QCOMPARE(display.controller->turnOffScreenModel()->selectedIndex(), 1);
    QCOMPARE(display.session->sessionTimeTurnOffScreen(), 20 * 60000);
    display.controller->updateDisplaySetting(QStringLiteral("DIM_SCREEN"), 6);
    QCOMPARE(display.controller->dimScreenTime(), QStringLiteral("TWO_MIN"));
    // The refused choice of the last dim row has not switched the dim timer off either.
    QVERIFY(display.session->dimScreenTimerEnabled());
}

void DeviceSettingsTests::languageList() {
    // The names mix usable catalogues with ones that must be passed over: an inner dot, a space,
    // and a suffix with nothing before it.
    const QStringList files{"de_DE.qm", "en_US.qm", "en_US_develop.qm", "it_IT.qm", "de_DE.old.qm", "a b.qm", ".qm"};
    Languages production(files);
    // Cleared first, since a value inherited from the shell that runs the tests would change the
    // first list.
    qunsetenv("BGSQHKFI_AXXV_UDFBD_BLBJ_YEHBERU");
    // it_IT has a file but is not among the four default codes; fr_FR and es_ES are, but have no
    // file. Only codes that meet both conditions are listed.
    QCOMPARE(codesOf(production.make()->languages()), (QStringList{"de_DE", "en_US"}));
    qputenv("BGSQHKFI_AXXV_UDFBD_BLBJ_YEHBERU", "1");
    // With the variable set, the default codes no longer limit the list, but the names of the
    // files still do. The second controller is made after the variable is set and gives the longer
    // list.
    QCOMPARE(codesOf(production.make()->languages()), (QStringList{"de_DE", "en_US", "en_US_develop", "it_IT"}));
    // The environment belongs to the whole process, so the variable is removed again for the tests
    // that run later.
    qunsetenv("BGSQHKFI_AXXV_UDFBD_BLBJ_YEHBERU");
}

void DeviceSettingsTests::languageFetchAndStore() {
    Languages languages({"de_DE.qm", "en_US.qm"});
    languages.settings->language.set_active_language("fr_FR");  // no file: not offered
    auto controller = languages.make();
    QSignalSpy switched(controller.get(), &LanguageController::languageChanged);
    // A stored language that is not offered makes the fetch return false, yet a language is still
    // installed: en_US, row 1 after de_DE, with one change signal.
    QVERIFY(!controller->fetchBackendData(false));
    QCOMPARE(controller->language(), QStringLiteral("en_US"));
    QCOMPARE(controller->selectedIndex(), 1);
    QCOMPARE(switched.count(), 1);

    languages.settings->language.set_active_language("de_DE");
    QVERIFY(controller->fetchBackendData(false));
    QCOMPARE(controller->language(), QStringLiteral("de_DE"));
    QCOMPARE(controller->selectedIndex(), 0);

    // Choosing the language in use succeeds and choosing an unknown one fails; neither asks the
    // backend again.
    const int reads = languages.settings->count("GetLanguageSettings");
    QVERIFY(controller->updateLanguageSettings(QStringLiteral("de_DE")).value("status").toBool());
    QVERIFY(!controller->updateLanguageSettings(QStringLiteral("xx_XX")).value("status").toBool());
    QCOMPARE(languages.settings->count("GetLanguageSettings"), reads);

    QVERIFY(controller->updateLanguageSettings(QStringLiteral("en_US")).value("status").toBool());
    QCOMPARE(languages.settings->languageWrites.back().active_language(), std::string("en_US"));
    // The write carries the current user's id in its header, which ties the change to a person.
    QCOMPARE(languages.settings->languageWrites.back().header().createdbyuseruuid(),
             languages.user.controller->currentUserUuid().toStdString());
    // A refused store still switches; the page reports the failure.
    languages.settings->writeOk = false;
    QVERIFY(!controller->updateLanguageSettings(QStringLiteral("de_DE")).value("status").toBool());
    QCOMPARE(controller->language(), QStringLiteral("de_DE"));
}

// A start while the backend does not answer comes up in the default language and asks again off
// the GUI thread until the backend answers; then the stored language is taken, unless the user
// chose one here meanwhile.
void DeviceSettingsTests::languageAskedUntilTheBackendAnswers() {
    Languages languages({"de_DE.qm", "en_US.qm"});
    // The fake is also read off the GUI thread in this test, so the flag is changed under the
    // fake's own mutex; without it the two threads would race on readOk.
    const auto answers = [&](bool ok) {
        std::lock_guard<std::mutex> lock(languages.settings->mutexOf());
        languages.settings->readOk = ok;
    };
    languages.settings->language.set_active_language("de_DE");
    answers(false);
    auto controller = languages.make();
    QSignalSpy switched(controller.get(), &LanguageController::languageChanged);
    QVERIFY(!controller->fetchBackendData(false));
    QCOMPARE(controller->language(), QStringLiteral("en_US"));
    // The first read is the fetch above; a count of 2 proves that the controller asked again by
    // itself. QTRY keeps the event loop running, which the controller needs to take in an answer
    // from another thread.
    QTRY_VERIFY_WITH_TIMEOUT(languages.settings->count("GetLanguageSettings") >= 2, 8000);
    QCOMPARE(controller->language(), QStringLiteral("en_US"));
    answers(true);
    QTRY_COMPARE_WITH_TIMEOUT(controller->language(), QStringLiteral("de_DE"), 8000);
    QCOMPARE(switched.last().first().toString(), QStringLiteral("de_DE"));
    QCOMPARE(controller->selectedIndex(), 0);
    QVERIFY(controller->isBackendDataFetched());
    const int reads = languages.settings->count("GetLanguageSettings");
    // Once the backend has answered, the asking must stop: the count stays the same for 3.5
    // seconds.
    QTest::qWait(3500);
    QCOMPARE(languages.settings->count("GetLanguageSettings"), reads);

    // The user's choice made meanwhile stands.
    answers(false);
    auto chosen = languages.make();
    QVERIFY(!chosen->fetchBackendData(false));
    answers(true);
    QVERIFY(chosen->updateLanguageSettings(QStringLiteral("en_US")).value("status").toBool());
    // Leaves 3.5 seconds in which a late answer could still replace the user's choice before the
    // language is checked.
    QTest::qWait(3500);
    QCOMPARE(chosen->language(), QStringLiteral("en_US"));
}

void DeviceSettingsTests::languageSelectedIndex() {
    // With one file the list has one entry, so 0 is the only valid index.
    Languages languages({"en_US.qm"});
    auto controller = languages.make();
    QSignalSpy changed(controller.get(), &LanguageController::selectedIndexChanged);
    controller->setSelectedIndex(2);
    controller->setSelectedIndex(-3);
    QCOMPARE(controller->selectedIndex(), 0);
    // The signal comes once per call. The second -3 below leaves the index at 0 and still raises
    // the count to 3, so the signal must not be taken as proof of a new value.
    QCOMPARE(changed.count(), 2);
    controller->setSelectedIndex(-3);
    QCOMPARE(controller->selectedIndex(), 0);
    QCOMPARE(changed.count(), 3);
}

// A build writes the catalogues again beside the running program: the language in use keeps the
// texts it was switched to, and the rewritten file is read at the next switch.
void DeviceSettingsTests::languageKeptWhileCatalogueRewritten() {
    Languages languages({"en_US.qm"});
    QVERIFY(QFile::copy(QStringLiteral(KORVANE_GERMAN_CATALOGUE), languages.dir.filePath("de_DE.qm")));
    languages.settings->language.set_active_language("de_DE");
    auto controller = languages.make();
    QVERIFY(controller->fetchBackendData(false));
    // The three arguments are context, key and disambiguation; the lookup goes through the
    // translators installed in the application, as it does for the pages.
    const auto back = [] { return QCoreApplication::translate("About", "T_Back", "btnbar#Back"); };
    QCOMPARE(back(), QStringLiteral("Zurück"));

    QFile english(QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
    QVERIFY(english.open(QIODevice::ReadOnly));
    QFile german(languages.dir.filePath("de_DE.qm"));
    // Truncate rewrites the same file in place. Replacing it with a new file would be a weaker
    // check, because a mapping of the old file would keep its contents.
    QVERIFY(german.open(QIODevice::ReadWrite | QIODevice::Truncate));
    QVERIFY(german.write(english.readAll()) > 0);
    // Closing flushes the new contents to disk before the switch further down reads them.
    german.close();
    QCOMPARE(back(), QStringLiteral("Zurück"));

    // Going through en_US makes the return to de_DE a real switch, which loads the file again. It
    // now holds the English texts, hence Back under the German code.
    controller->setLanguage(QStringLiteral("en_US"));
    controller->setLanguage(QStringLiteral("de_DE"));
    QCOMPARE(back(), QStringLiteral("Back"));
}

// The column sent counts how often the system's layout is set. The list order is us, de, fr, so de
// is row 1 and fr row 2.
void DeviceSettingsTests::keyboardAlignment_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("activeAfter");
    QTest::addColumn<int>("selected");
    QTest::newRow("stored de, system us") << "de" << "us" << 1 << "de" << 1;
    QTest::newRow("in step") << "fr" << "fr" << 0 << "fr" << 2;
    // The stored code en is not in the list: nothing is sent, the system keeps de, and the first
    // row stays selected.
    QTest::newRow("factory en") << "en" << "de" << 0 << "de" << 0;
}

void DeviceSettingsTests::keyboardAlignment() {
    UserSide user;
    auto settings = std::make_shared<settingsfakes::SettingsClient>();
    auto system = std::make_shared<settingsfakes::SystemClient>();
    QFETCH(QString, stored);
    settings->keyboard.set_keyboard_layout(stored.toStdString());
    QFETCH(QString, active);
    system->activeLayout = active.toStdString();
    // By default the constructor itself reads and aligns the layouts, so both fakes must be set up
    // before this line.
    KeyboardController controller(nullptr, user.controller.get(), nullptr, settings, system);
    QTEST(system->count("SetSystemKeyboardLayout"), "sent");
    QTEST(QString::fromStdString(system->activeLayout), "activeAfter");
    // The controller reports the stored layout, not the system's: in the last row it says en while
    // the system runs de.
    QCOMPARE(controller.keyboardLayout(), stored);
    QTEST(controller.keyboardLayoutModel()->selectedIndex(), "selected");
}

void DeviceSettingsTests::keyboardUpdate() {
    UserSide user;
    auto settings = std::make_shared<settingsfakes::SettingsClient>();
    auto system = std::make_shared<settingsfakes::SystemClient>();
    settings->keyboard.set_keyboard_layout("us");
    KeyboardController controller(nullptr, user.controller.get(), nullptr, settings, system);
    QCOMPARE(controller.keyboardLayoutModel()->rowCount(), 3);
    QVERIFY(controller.updateKeyboardLayout(2).value("status").toBool());
    QCOMPARE(settings->keyboardWrites.back().keyboard_layout(), std::string("fr"));
    QCOMPARE(settings->keyboardWrites.back().header().createdbyuseruuid(),
             user.controller->currentUserUuid().toStdString());
    QCOMPARE(controller.keyboardLayoutModel()->selectedIndex(), 2);

    // Rows 5 and -1 lie outside the three layouts and must be turned down before the system is
    // touched.
    const int sent = system->count("SetSystemKeyboardLayout");
    QVERIFY(!controller.updateKeyboardLayout(5).value("status").toBool());
    QVERIFY(!controller.updateKeyboardLayout(-1).value("status").toBool());
    QCOMPARE(system->count("SetSystemKeyboardLayout"), sent);

    // Stored refused: the system is set back to the stored layout.
    settings->writeOk = false;
    QVERIFY(!controller.updateKeyboardLayout(1).value("status").toBool());
    // Row 1 is de. The system is set first and the store comes second, so a refused store has to
    // be followed by setting the system back to fr.
    QCOMPARE(system->activeLayout, std::string("fr"));
    system->layoutWriteOk = false;
    // If the system itself refuses the layout, the store is not attempted, so the backend never
    // holds a layout that was not applied.
    const int stores = settings->count("UpdateKeyboardLayoutSettings");
    QVERIFY(!controller.updateKeyboardLayout(0).value("status").toBool());
    QCOMPARE(settings->count("UpdateKeyboardLayoutSettings"), stores);
}

// Left to a later read, the controller asks nothing at first and offers the first layout; the
// read then brings the stored layout to the system and to the selection.
void DeviceSettingsTests::keyboardReadLater() {
    UserSide user;
    auto settings = std::make_shared<settingsfakes::SettingsClient>();
    auto system = std::make_shared<settingsfakes::SystemClient>();
    settings->keyboard.set_keyboard_layout("de");
    system->activeLayout = "us";
    KeyboardController controller(nullptr, user.controller.get(), nullptr, settings, system,
                                  KeyboardController::FirstRead::Later);
    // Counts cannot be negative, so a sum of 0 means that neither service was asked.
    QCOMPARE(settings->count("GetKeyboardLayoutSettings") + system->count("GetSystemKeyboardLayout"), 0);
    QCOMPARE(controller.keyboardLayoutModel()->rowCount(), 3);
    QCOMPARE(controller.keyboardLayoutModel()->selectedIndex(), 0);
    QSignalSpy layoutChanged(&controller, &KeyboardController::keyboardLayoutChanged);
    QVERIFY(controller.fetchBackendData(false));
    QCOMPARE(layoutChanged.count(), 1);
    QCOMPARE(controller.keyboardLayout(), QStringLiteral("de"));
    QCOMPARE(controller.keyboardLayoutModel()->selectedIndex(), 1);
    QCOMPARE(system->activeLayout, std::string("de"));

    // A stored code the list does not offer leaves the selection where it was.
    settings->keyboard.set_keyboard_layout("en");
    QVERIFY(controller.fetchBackendData(false));
    // The layout and the selection may differ: the layout now reads en while the list still shows
    // row 1, de.
    QCOMPARE(controller.keyboardLayout(), QStringLiteral("en"));
    QCOMPARE(controller.keyboardLayoutModel()->selectedIndex(), 1);
}

void DeviceSettingsTests::networkReadsAndWrites() {
    UserSide user;
    auto network = std::make_shared<settingsfakes::NetworkClient>();
    network->stored.set_dhcp_status(false);
    network->stored.set_ip_address("192.168.1.20");
    network->stored.set_mac_address("02:00:00:00:00:01");
    SessionManagerController session(nullptr, user.controller.get(), nullptr);
    NetworkAdapterController controller(nullptr, &session, nullptr, network);
    // The tester checks the model's signals and indexes at each change; it is attached before the
    // first fetch so that it sees both resets.
    QAbstractItemModelTester tester(controller.networksList());
    // Constructing the controller reads nothing; the first address arrives with a fetch.
    QVERIFY(controller.ipAddress().isEmpty());
    QSignalSpy reset(controller.networksList(), &QAbstractItemModel::modelReset);
    QVERIFY(controller.fetchBackendData());
    QVERIFY(controller.fetchBackendData());
    // The second fetch brings the same data and still resets the model, so a view must be ready to
    // lose its state on each refresh.
    QCOMPARE(reset.count(), 2);
    NetworkListModel* model = controller.networksList();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->data(model->index(0), NetworkListModel::NetworkNameRole).toString(), QStringLiteral("eth0"));
    QCOMPARE(model->data(model->index(0), NetworkListModel::IpAddressRole).toString(), QStringLiteral("192.168.1.20"));
    // The row answers to the model's own roles; the display role gives no value.
    QVERIFY(!model->data(model->index(0), Qt::DisplayRole).isValid());
    QCOMPARE(controller.macAddress(), QStringLiteral("02:00:00:00:00:01"));

    QVERIFY(controller.updateNetworkSetting(false, "10.0.0.5", "255.255.255.0", "10.0.0.1", "10.0.0.2"));
    QCOMPARE(network->writes.back().subnetmask(), std::string("255.255.255.0"));
    QCOMPARE(network->writes.back().header().createdbyuseruuid(), user.controller->currentUserUuid().toStdString());
    // The hardware address is left out of the request, since the page has no say in it.
    QVERIFY(!network->writes.back().has_mac_address());
    QCOMPARE(model->data(model->index(0), NetworkListModel::GatewayRole).toString(), QStringLiteral("10.0.0.1"));
    network->writeOk = false;
    QVERIFY(!controller.updateNetworkSetting(true, "", "", "", ""));

    // A failed read keeps the last settings; a successful one without settings empties them.
    network->readOk = false;
    network->omitSettings = true;
    // The fetch returns true although the read was refused, so its result does not tell whether
    // the settings are fresh.
    QVERIFY(controller.fetchBackendData());
    QCOMPARE(controller.ipAddress(), QStringLiteral("10.0.0.5"));
    network->readOk = true;
    QVERIFY(controller.fetchBackendData());
    QVERIFY(controller.ipAddress().isEmpty());
    QCOMPARE(model->data(model->index(0), NetworkListModel::DhcpEnabledRole).toBool(), false);
}

void DeviceSettingsTests::networkRefreshTimer() {
    UserSide user;
    auto network = std::make_shared<settingsfakes::NetworkClient>();
    SessionManagerController session(nullptr, user.controller.get(), nullptr);
    NetworkAdapterController controller(nullptr, &session, nullptr, network);
    QVERIFY(!controller.refreshTimer().isActive());
    controller.startPeriodicRefresh();
    // A second start must leave one running timer, which a single stop ends.
    controller.startPeriodicRefresh();
    QVERIFY(controller.refreshTimer().isActive());
    QCOMPARE(controller.refreshTimer().interval(), 1000);
    // At least one read, not an exact number: how many one-second ticks fit in depends on the
    // machine's load.
    QTRY_VERIFY_WITH_TIMEOUT(network->count("GetNetworkSettings") >= 1, 10000);
    controller.stopPeriodicRefresh();
    QVERIFY(!controller.refreshTimer().isActive());
}

namespace {

// Lets a test put the manual under a temporary folder; the language's folder name takes the
// placeholder's place in the path, as in root/de/pages.
class TemplateManual : public ProductManualController {
public:
    explicit TemplateManual(const QString& root) { setManualPathTemplate(root + QStringLiteral("/<languageCode>/pages")); }
};

}  // namespace

// The folder is the part of the code before the underscore, and en takes over when that folder
// holds no page images.
void DeviceSettingsTests::manualFolders_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("folder");
    QTest::newRow("German pages") << "de_DE" << "de";
    QTest::newRow("no French pages") << "fr_FR" << "en";
    QTest::newRow("upper-case files count") << "es_ES" << "es";
    QTest::newRow("only a PDF") << "it_IT" << "en";
    // No English folder is created in this test, so en is the last resort and is used without
    // looking for pages in it.
    QTest::newRow("English without pages") << "en_US" << "en";
    QTest::newRow("empty code") << "" << "en";
    QTest::newRow("no underscore") << "de" << "de";
}

void DeviceSettingsTests::manualFolders() {
    QTemporaryDir root;
    const auto page = [&root](const QString& language, const QString& name) {
        QDir().mkpath(root.filePath(language + QStringLiteral("/pages")));
        // Opening for writing creates an empty file. The page is recognised by its name, as
        // nothing is ever put into it.
        QFile file(root.filePath(language + QStringLiteral("/pages/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    page(QStringLiteral("de"), QStringLiteral("page-01.svg"));
    page(QStringLiteral("es"), QStringLiteral("PAGE-01.PNG"));
    page(QStringLiteral("it"), QStringLiteral("manual.pdf"));
    // A folder that exists but is empty must count as having no pages; fr_FR therefore gets en.
    QDir().mkpath(root.filePath(QStringLiteral("fr/pages")));
    TemplateManual manual(root.path());
    QVERIFY(manual.manualUrl().isEmpty());
    QSignalSpy changed(&manual, &ProductManualController::manualUrlChanged);
    QFETCH(QString, code);
    manual.onLanguageChanged(code);
    QFETCH(QString, folder);
    QCOMPARE(manual.manualUrl(), root.path() + QLatin1Char('/') + folder + QStringLiteral("/pages"));
    manual.onLanguageChanged(code);
    // The signal also comes for the second call, which leads to the same folder.
    QCOMPARE(changed.count(), 2);
}
