/*
 * Declares one QObject whose private slots are the whole run: Qt Test calls initTestCase first,
 * then the other slots in the order they stand here. A slot ending in _data is not a test of its
 * own but fills the rows for the slot of the same name, which then runs once per row. All tests
 * share one object, so the two members last from the first test to the final one.
 */
#pragma once

// The device settings' controllers over in-memory fakes of their clients; the test functions
// are grouped by controller in the source files named after them.
#include <QObject>
#include <QTemporaryDir>
#include <QTranslator>

class DeviceSettingsTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // DateTimeTest.cpp
    void berlinClock_data();
    void berlinClock();
    void firstReadLeftForLater();
    void unansweredSettingsShowNoClockUntilAnswered();
    void dateBefore2024AndPadding();
    void minuteTimerAlignsToFullMinute();
    void settingsChangedCarriesUtcInstant();
    void setDateTimeSendsUtc_data();
    void setDateTimeSendsUtc();
    void dateEditKeepsDeviceTime();
    void dstSwitchAudit();
    void fetchReadsFormats_data();
    void fetchReadsFormats();
    void ntpSwitchOneJobAndFlipBack();
    void ntpAddressCheckAndApplyAnyway();
    void ntpPollAuditsNewSynchronisation();
    void isoToLocalText_data();
    void isoToLocalText();
    void lastLoginText();
    void zoneLabelsAndGroups();
    void zoneChoiceWritesFirstZone();
    void auditTrailTimesInConfiguredZone();

    // DeviceSettingsTest.cpp
    void screenTimes_data();
    void screenTimes();
    void backlightLevels();
    void displayFetchAndTimers();
    void displayBrightnessFile_data();
    void displayBrightnessFile();
    void displayRefusedUpdateKeepsStoredDelays();
    void languageList();
    void languageFetchAndStore();
    void languageAskedUntilTheBackendAnswers();
    void languageSelectedIndex();
    void languageKeptWhileCatalogueRewritten();
    void keyboardAlignment_data();
    void keyboardAlignment();
    void keyboardUpdate();
    void keyboardReadLater();
    void networkReadsAndWrites();
    void networkRefreshTimer();
    void manualFolders_data();
    void manualFolders();

    // ShortcutsTest.cpp
    void shortcutModelShape();
    void shortcutAddRemove();
    void shortcutStoredRecord();
    void shortcutFailuresRollBack();

private:
    // Stands in for the user's home during the run; the directory and its content go when the test
    // object is destroyed.
    QTemporaryDir home;
    // A member because the application keeps only a pointer to an installed translator.
    QTranslator english;
};
