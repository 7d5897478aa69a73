// The start-up's connections that need no running service.
#include "frontend/app/Wiring.h"
#include "frontend/clients/DataTransferServiceClient.h"
#include "frontend/core/features/data_transfer/DataTransferController.h"
#include "frontend/core/features/data_transfer/tests/FakeTransferServices.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/StorageLocationSelectorController.h"
#include "frontend/core/features/settings/LanguageController.h"
#include "frontend/sensors/settings/SensorSettingsController.h"

#include "PrefixTranslator.h"

#include <QtTest>

namespace {

// Every text of every context gets "de:".
class GermanEverywhere : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override {
        // The context is ignored, so T_off becomes de:T_off wherever it is looked up, with no
        // catalogue loaded.
        return "de:" + QString::fromLatin1(sourceText);
    }
    // A QTranslator without a loaded catalogue calls itself empty, and installTranslator reports
    // failure for an empty one.
    bool isEmpty() const override { return false; }
};

}  // namespace

// The controllers are built with null services wherever a case needs none. Each case connects them
// through the wiring function and emits the signal itself, so the checks see the effect of the
// connection.
class WiringTest : public QObject {
    Q_OBJECT

private slots:
    void theLanguageSwitchRefreshesTheSettingsLists() {
        LanguageController language(nullptr, nullptr, nullptr, nullptr, nullptr, {});
        korvane::frontend::sensors::SensorSettingsController settings(nullptr, nullptr, nullptr);
        korvane::frontend::app::wiring::connectLanguageSwitch(language, settings);
        fixtures::PrefixTranslator german;
        // Installed only after the controllers are built, so the prefix cannot come from texts
        // made in their constructors.
        QCoreApplication::installTranslator(&german);
        emit language.languageChanged(QStringLiteral("de_DE"));
        // Removed before the checks, so a text with the prefix must have been made and stored
        // while the signal was handled.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(settings.notConnectedString(), QString("de:T_not_connected_"));
        QCOMPARE(settings.salinityAdjustStateModelLyr()->selectedValue().toMap().value("value").toString(),
                 QString("de:T_off"));
    }

    void theLanguageSwitchRebuildsPoliciesAndStorageLabels() {
        LanguageController language(nullptr, nullptr, nullptr, nullptr, nullptr, {});
        UserMangementController users(nullptr, nullptr, nullptr, nullptr);
        StorageLocationSelectorController picker(nullptr, nullptr, nullptr);
        korvane::frontend::app::wiring::connectLanguageSwitch(language, users, picker);
        GermanEverywhere german;
        QCoreApplication::installTranslator(&german);
        emit language.languageChanged(QStringLiteral("de_DE"));
        QCoreApplication::removeTranslator(&german);
        // With network and MTP locations left out, the USB entry is the one at index 0.
        picker.includeNetworkStorageLocations(false);
        picker.includeMtpStorageLocations(false);
        // The translator is already gone at this refresh, so the label must still be the one
        // rebuilt on the language signal.
        picker.refresh();
        QCOMPARE(picker.locations()->at(0)->displayName(), QString("de:T_USB"));
        QCOMPARE(users.policies()->autoLogoutOnInactivitySelectionModel()->selectedValue().toMap().value("value").toString(),
                 QString("de:T_off"));
    }

    void theDataTransferHearsTheLanguageAndTheClock() {
        datatransfertest::FakeTransferService service;
        LanguageController language(nullptr, nullptr, nullptr, nullptr, nullptr, {});
        DateTimeController dateTime(nullptr, nullptr, nullptr, nullptr, nullptr);
        DataTransferController transfer(nullptr, nullptr, nullptr, nullptr, nullptr,
                                        std::make_shared<DataTransferServiceClient>(service.server.target()), nullptr);
        korvane::frontend::app::wiring::connectDataTransfer(language, dateTime, transfer);
        // The interval list is empty until the first language signal, which fills it with six
        // rows.
        QCOMPARE(transfer.systemImportExport()->dataIntervalModel()->rowCount(), 0);
        emit language.languageChanged(QStringLiteral("en_US"));
        QCOMPARE(transfer.systemImportExport()->dataIntervalModel()->rowCount(), 6);
        // The clock text reaches the service with a space for the T and without the Z, the time
        // itself unshifted: 00:50:00 stays 00:50:00. It is checked without waiting, so the call
        // has to be finished when emit returns.
        emit dateTime.dateTimeSettingsChanged(QStringLiteral("2026-12-20T00:50:00Z"));
        // The fake service shares clockTexts under this mutex, so it is held for both checks.
        std::lock_guard<std::mutex> lock(service.mutex);
        // Guards the next line, as back() on an empty container is undefined.
        QVERIFY(!service.clockTexts.empty());
        QCOMPARE(service.clockTexts.back(), std::string("2026-12-20 00:50:00"));
    }
};

// A QCoreApplication is enough here, since no case opens a window.
QTEST_GUILESS_MAIN(WiringTest)
#include "WiringTest.moc"
